#pragma once
// Counts the heap allocations (operator new, every form but the aligned
// ones) made on one thread while a counter is open:
//
//   engine::testing::AllocationCounter count;
//   h.Step(100);
//   EXPECT_EQ(count.allocations(), 0);
//
// The counting replacements of operator new and delete are defined once per
// test program, by VORNAK_DEFINE_ALLOCATION_COUNTING() in one of its files
// (the operators are the program's own, so only programs that ask count).
// Allocations on other threads (the mixer's) are not counted.

#include <cstddef>
#include <cstdlib>
#include <new>

namespace engine::testing {

namespace allocation_counting {
// Null while no counter is open on this thread.
inline thread_local long* current = nullptr;

inline void* Allocate(std::size_t size) {
    if (long* count = current) ++*count;
    return std::malloc(size == 0 ? 1 : size);
}
}  // namespace allocation_counting

class AllocationCounter {
public:
    AllocationCounter() : previous_(allocation_counting::current) { allocation_counting::current = &count_; }
    ~AllocationCounter() { allocation_counting::current = previous_; }
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    long allocations() const { return count_; }

private:
    long count_ = 0;
    long* previous_;
};

}  // namespace engine::testing

// malloc and free beneath every form, so that the sanitizers see matching pairs
// (and g++, which sees free() under delete, is told so).
#if defined(__GNUC__) && !defined(__clang__)
#define VORNAK_ALLOCATION_COUNTING_PUSH \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wmismatched-new-delete\"")
#define VORNAK_ALLOCATION_COUNTING_POP _Pragma("GCC diagnostic pop")
#else
#define VORNAK_ALLOCATION_COUNTING_PUSH
#define VORNAK_ALLOCATION_COUNTING_POP
#endif
#define VORNAK_DEFINE_ALLOCATION_COUNTING()                                             \
    VORNAK_ALLOCATION_COUNTING_PUSH                                                     \
    void* operator new(std::size_t size) {                                              \
        if (void* p = ::engine::testing::allocation_counting::Allocate(size)) return p; \
        throw std::bad_alloc();                                                         \
    }                                                                                   \
    void* operator new[](std::size_t size) {                                            \
        if (void* p = ::engine::testing::allocation_counting::Allocate(size)) return p; \
        throw std::bad_alloc();                                                         \
    }                                                                                   \
    void* operator new(std::size_t size, const std::nothrow_t&) noexcept {              \
        return ::engine::testing::allocation_counting::Allocate(size);                  \
    }                                                                                   \
    void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {            \
        return ::engine::testing::allocation_counting::Allocate(size);                  \
    }                                                                                   \
    void operator delete(void* p) noexcept { std::free(p); }                            \
    void operator delete[](void* p) noexcept { std::free(p); }                          \
    void operator delete(void* p, std::size_t) noexcept { std::free(p); }               \
    void operator delete[](void* p, std::size_t) noexcept { std::free(p); }             \
    void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }     \
    void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }   \
    VORNAK_ALLOCATION_COUNTING_POP
