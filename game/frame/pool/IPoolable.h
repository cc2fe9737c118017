#pragma once
// What a pool needs of the objects it hands out.

namespace DravEngine::Pool {

class IPoolable {
public:
    virtual ~IPoolable() = default;

    // Handed out: not free for the next request.
    virtual bool IsInUse() const = 0;
    // Back to the pool.
    virtual void Deactivate() = 0;

protected:
    IPoolable() = default;
    IPoolable(const IPoolable&) = default;
    IPoolable& operator=(const IPoolable&) = default;
};

}  // namespace DravEngine::Pool
