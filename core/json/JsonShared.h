#pragma once
// A shared handle to a JSON container, one pointer wide so that a std::any
// holds it in place, without an allocation of its own (a std::shared_ptr is
// two pointers and would not fit). Copies share the container; the last one
// destroys it. The count is atomic: parsed trees may pass between threads.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace Quellix::Ostrel {

template <class T>
class JsonShared {
public:
    using element_type = T;

    JsonShared() noexcept = default;
    JsonShared(std::nullptr_t) noexcept {}  // NOLINT: none converts, as for std::shared_ptr

    // A new container made from the arguments.
    template <class... Args>
    static JsonShared Make(Args&&... args) {
        JsonShared handle;
        handle.m_Block = new Block(std::forward<Args>(args)...);
        return handle;
    }

    JsonShared(const JsonShared& other) noexcept : m_Block(other.m_Block) {
        if (m_Block != nullptr) m_Block->refs.fetch_add(1, std::memory_order_relaxed);
    }
    JsonShared(JsonShared&& other) noexcept : m_Block(std::exchange(other.m_Block, nullptr)) {}
    JsonShared& operator=(JsonShared other) noexcept {
        std::swap(m_Block, other.m_Block);
        return *this;
    }
    ~JsonShared() { Release(); }

    T* get() const noexcept { return m_Block != nullptr ? &m_Block->value : nullptr; }
    T& operator*() const noexcept { return m_Block->value; }
    T* operator->() const noexcept { return &m_Block->value; }
    explicit operator bool() const noexcept { return m_Block != nullptr; }
    int32_t use_count() const noexcept {
        return m_Block != nullptr ? m_Block->refs.load(std::memory_order_relaxed) : 0;
    }
    void reset() noexcept {
        Release();
        m_Block = nullptr;
    }

    friend bool operator==(const JsonShared& a, const JsonShared& b) noexcept { return a.m_Block == b.m_Block; }
    friend bool operator==(const JsonShared& a, std::nullptr_t) noexcept { return a.m_Block == nullptr; }

private:
    struct Block {
        template <class... Args>
        explicit Block(Args&&... args) : value(std::forward<Args>(args)...) {}
        std::atomic<int32_t> refs{1};
        T value;
    };

    void Release() noexcept {
        if (m_Block != nullptr && m_Block->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete m_Block;
    }

    Block* m_Block = nullptr;
};

}  // namespace Quellix::Ostrel
