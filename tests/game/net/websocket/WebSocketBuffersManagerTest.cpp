// The receive-buffer pools: the game-server peer's figures, what is kept and
// dropped on return, and takes and returns from two threads.
#include "game/net/websocket/WebSocketBuffersManager.h"

#include "base/Exceptions.h"
#include "tests/support/BrowserBuild.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace DWebSockets {
namespace {

// The pools of the game-server peer: lengths 0 to 256 with 50 arrays each, 257 to 2200 with 10.
WebSocketBuffersManager PeerBuffers() { return WebSocketBuffersManager(0, 256, 50, 257, 2200, 10); }

// Checks both edges of each range, because a request is served only from the list for its exact
// length and never with a longer array. Length 0 is a real pool entry: it lends an empty array,
// which differs from lending nothing.
TEST(WebSocketBuffersManagerTest, ThePeersPoolsLendExactLengthsOfBothRangesOnly) {
    WebSocketBuffersManager buffers = PeerBuffers();
    // Each length counts once per array held: 0 to 256 sum to 32896, times 50; 257 to 2200 sum to
    // 2388204, times 10.
    EXPECT_EQ(buffers.FreeBytes(), 1'644'800 + 23'882'040);
    struct Case {
        std::size_t size;
        bool lent;
        std::int64_t held;
    };
    for (const Case& c : {Case{0, true, 50}, Case{1, true, 50}, Case{256, true, 50}, Case{257, true, 10},
                          Case{300, true, 10}, Case{2200, true, 10}, Case{2201, false, 0}, Case{3000, false, 0}}) {
        SCOPED_TRACE(c.size);
        // Read before the take below, which would lower the count by one.
        EXPECT_EQ(buffers.FreeBuffersCount(c.size), c.held);
        const std::optional<std::vector<std::uint8_t>> buffer = buffers.GetFreeBuffer(c.size);
        ASSERT_EQ(buffer.has_value(), c.lent);
        if (buffer) {
            EXPECT_EQ(buffer->size(), c.size);
        }
    }
}

TEST(WebSocketBuffersManagerTest, AReturnedArrayIsKeptWhileItsListHasRoomAndDroppedAfter) {
    WebSocketBuffersManager buffers = PeerBuffers();
    std::vector<std::vector<std::uint8_t>> taken;
    for (int i = 0; i < 10; ++i) taken.push_back(*buffers.GetFreeBuffer(300));
    EXPECT_FALSE(buffers.GetFreeBuffer(300).has_value());
    // The client allocates an eleventh when the pool has none.
    taken.emplace_back(300);
    // Eleven arrays come back to a list with room for ten, so one is dropped.
    for (std::vector<std::uint8_t>& buffer : taken) buffers.ReleaseBuffer(std::move(buffer));
    EXPECT_EQ(buffers.FreeBuffersCount(300), 10);
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(buffers.GetFreeBuffer(300).has_value()) << i;
    EXPECT_FALSE(buffers.GetFreeBuffer(300).has_value());

    // A returned array is lent again, the same bytes.
    std::vector<std::uint8_t> marked(300, 7);
    // Moving a vector keeps its storage, so the address identifies the array after its trip
    // through the pool. The list for 300 was emptied just above, so no other array can be lent
    // instead.
    const std::uint8_t* const bytes = marked.data();
    buffers.ReleaseBuffer(std::move(marked));
    EXPECT_EQ(buffers.GetFreeBuffer(300)->data(), bytes);

    // Lengths outside both ranges are never kept.
    buffers.ReleaseBuffer(std::vector<std::uint8_t>(3000));
    EXPECT_EQ(buffers.FreeBuffersCount(3000), 0);
    EXPECT_FALSE(buffers.GetFreeBuffer(3000).has_value());
}

TEST(WebSocketBuffersManagerTest, OverlappingRangesHoldBothAmountsAndKeepTheSmallOne) {
    WebSocketBuffersManager buffers(10, 20, 3, 15, 30, 2);
    EXPECT_EQ(buffers.FreeBuffersCount(12), 3);
    // Length 15 lies in both ranges and starts with 3 + 2 arrays. On return the first range's
    // amount is the limit, so only 3 of the 5 are kept.
    EXPECT_EQ(buffers.FreeBuffersCount(15), 5);
    EXPECT_EQ(buffers.FreeBuffersCount(25), 2);
    std::vector<std::vector<std::uint8_t>> taken;
    for (int i = 0; i < 5; ++i) taken.push_back(*buffers.GetFreeBuffer(15));
    for (std::vector<std::uint8_t>& buffer : taken) buffers.ReleaseBuffer(std::move(buffer));
    EXPECT_EQ(buffers.FreeBuffersCount(15), 3);
}

TEST(WebSocketBuffersManagerTest, NegativeLengthsAndAmountsAreRefused) {
    // Each of these four calls makes one argument negative, a start or an amount, so no check can
    // hide behind another. A start of 0 is allowed, as the peer's own pools show.
    EXPECT_THROW(WebSocketBuffersManager(-1, 10, 1, 11, 20, 1), base::ArgumentOutOfRangeException);
    EXPECT_THROW(WebSocketBuffersManager(0, 10, -1, 11, 20, 1), base::ArgumentOutOfRangeException);
    EXPECT_THROW(WebSocketBuffersManager(0, 10, 1, -11, 20, 1), base::ArgumentOutOfRangeException);
    EXPECT_THROW(WebSocketBuffersManager(0, 10, 1, 11, 20, -1), base::ArgumentOutOfRangeException);
    // An empty range is no range.
    EXPECT_EQ(WebSocketBuffersManager(10, 5, 1, 11, 20, 1).FreeBuffersCount(7), 0);
}

// The client's thread takes arrays while the program's thread gives them back.
TEST(WebSocketBuffersManagerTest, TakesAndReturnsFromTwoThreadsKeepEveryList) {
    VORNAK_SKIP_IN_BROWSER_BUILD("a second thread");
    WebSocketBuffersManager buffers(0, 64, 4, 65, 128, 2);
    const std::int64_t bytes = buffers.FreeBytes();
    // Guards the queue and the done flag only. The pool is called without it, so these calls rely
    // on the pool's own locking.
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::vector<std::uint8_t>> handedOver;
    bool done = false;
    std::thread program([&] {
        for (;;) {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return done || !handedOver.empty(); });
            // Reached with an empty queue only once done is set, so everything handed over has
            // been returned before the thread ends.
            if (handedOver.empty()) return;
            std::vector<std::uint8_t> buffer = std::move(handedOver.front());
            handedOver.pop_front();
            // Released first so that returning an array can overlap with a take on the other
            // thread.
            lock.unlock();
            buffers.ReleaseBuffer(std::move(buffer));
        }
    });
    for (int round = 0; round < 200; ++round) {
        // Runs past 128 so that lengths with no pool, 129 and 130, make the same trip and are
        // dropped.
        for (std::size_t size = 0; size <= 130; ++size) {
            // As the client does: its own array when the pool has none.
            std::vector<std::uint8_t> buffer = buffers.GetFreeBuffer(size).value_or(std::vector<std::uint8_t>(size));
            ASSERT_EQ(buffer.size(), size);
            {
                const std::lock_guard lock(mutex);
                handedOver.push_back(std::move(buffer));
            }
            changed.notify_one();
        }
    }
    {
        const std::lock_guard lock(mutex);
        // Changed under the mutex; otherwise the other thread could test the flag, miss the
        // notification and wait forever.
        done = true;
    }
    changed.notify_one();
    program.join();
    // Every list is full again: each take was matched by a return, and surplus arrays found no
    // room.
    EXPECT_EQ(buffers.FreeBytes(), bytes);
    EXPECT_EQ(buffers.FreeBuffersCount(10), 4);
    EXPECT_EQ(buffers.FreeBuffersCount(100), 2);
    EXPECT_EQ(buffers.FreeBuffersCount(130), 0);
}

}  // namespace
}  // namespace DWebSockets
