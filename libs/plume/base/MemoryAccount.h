#pragma once
// What a movie's scripts hold. While an account is charged on a thread, every block `allocate` takes
// there is charged to it, and stays so until it is given back, on whatever thread and whenever that
// happens.
#include <atomic>
#include <cstddef>

namespace plume {

class MemoryAccount {
public:
    // Told of each block taken while the charged bytes are past the limit, from inside `allocate`.
    using OverLimit = void (*)();

    // The account lives until its owner closes it and the last block charged to it is back.
    static MemoryAccount* open(size_t limit, OverLimit overLimit);
    void close();

    size_t used() const { return used_.load(std::memory_order_relaxed); }
    size_t limit() const { return limit_; }

    // Whether `bytes` more stay within the limit; the over-limit call is made when they do not.
    bool allows(size_t bytes) const;
    void charge(size_t bytes);
    void release(size_t bytes);

private:
    MemoryAccount(size_t limit, OverLimit overLimit) : limit_(limit), overLimit_(overLimit) {}
    void drop();

    const size_t limit_;
    const OverLimit overLimit_;
    std::atomic<size_t> used_{0};
    std::atomic<size_t> holds_{1}; // the owner's, and one for each block
};

// The account the calling thread's blocks are charged to, or null; `chargeTo` returns the previous one.
MemoryAccount* chargedAccount();
MemoryAccount* chargeTo(MemoryAccount* account);
// Whether the charged account, when there is one, takes `bytes` more. When it does not, its over-limit
// call is made and the caller leaves the growth undone.
bool chargeAllows(size_t bytes);

} // namespace plume
