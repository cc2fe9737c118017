/*
 * Checks a bounded, time-ordered buffer of network states, the lookup that picks the two states to
 * interpolate between, and the ring and record types beneath it. Insertions place each state by
 * its stamp and number it by arrival, and the lookup uses both: the stamps find the latest state
 * already started, and the caller's last id decides what happens when that state is the newest.
 * Fixed tables cover the named cases, and a slow reference model is run beside the real buffer on
 * random input. The remaining tests cover allocation, changes of the ring's limit, and equality
 * and hashing of the record.
 */
#include "game/net/collections/NetworkBuffer.h"

#include "base/Exceptions.h"
#include "protocol/records/NetworkTransformData.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

using DravEngine::Network::Collections::CircularBuffer;
using DravEngine::Network::Collections::NBData;
using DravEngine::Network::Collections::NetworkBuffer;

// The record: the buffers never look inside it.
struct Sample {
    int value = 0;
    friend bool operator==(const Sample&, const Sample&) = default;
};

}  // namespace

// This has to stand outside the unnamed namespace, because a standard template may be specialized
// only from a namespace that encloses it.
template <>
struct std::hash<Sample> {
    std::size_t operator()(const Sample& s) const { return std::hash<int>{}(s.value); }
};

namespace {

// The stamp doubles as the record's value, so a test can tell that data and time travelled
// together. Ids run from 0 in the order of the list, not in the order of the stamps.
NetworkBuffer<Sample> Filled(std::int32_t length, const std::vector<std::int32_t>& stamps) {
    NetworkBuffer<Sample> buffer(length);
    for (const std::int32_t stamp : stamps) buffer.Insert(Sample{stamp}, stamp, false, false);
    return buffer;
}

// Reads the stamps in held order, earliest first. Dereferencing the optional is valid because each
// state here was inserted with a stamp.
std::vector<std::int32_t> Stamps(const NetworkBuffer<Sample>& buffer) {
    std::vector<std::int32_t> stamps;
    for (std::int32_t i = 0; i < buffer.Count(); ++i) stamps.push_back(*buffer[i].time);
    return stamps;
}

std::vector<std::int32_t> Ids(const NetworkBuffer<Sample>& buffer) {
    std::vector<std::int32_t> ids;
    for (std::int32_t i = 0; i < buffer.Count(); ++i) ids.push_back(buffer[i].id);
    return ids;
}

// With stamps 1000, 1100 and 1200, time 1150 lies inside the pair 1100 and 1200. At 1300 the
// newest state has started: if its id is not lastId it is returned as both ends, otherwise the
// pair before it is used again. A lone state that is already lastId has no such pair, so nothing
// is found.
TEST(NetworkBuffer, LookupTable) {
    // lastId: kNewest stands for the id of the newest state; from/to -1: nothing found.
    constexpr std::int32_t kNewest = -100;
    struct Case {
        std::vector<std::int32_t> stamps;
        std::int32_t currTime, lastId, from, to;
    };
    const Case cases[] = {
        {{}, 1000, -1, -1, -1},
        {{1000}, 999, -1, -1, -1},
        {{1000}, 1000, -1, 1000, 1000},
        {{1000}, 5000, kNewest, -1, -1},
        {{1000, 1100, 1200}, 1150, -1, 1100, 1200},
        {{1000, 1100, 1200}, 1100, -1, 1100, 1200},
        {{1000, 1100, 1200}, 1300, -1, 1200, 1200},
        {{1000, 1100, 1200}, 1300, kNewest, 1100, 1200},
        {{1000, 1100, 1200}, 1200, kNewest, 1100, 1200},
        {{1000, 1100, 1200}, 999, -1, -1, -1},
        // An older lastId changes nothing between the newest pair.
        {{1000, 1100, 1200}, 1150, 0, 1100, 1200},
    };
    for (const Case& c : cases) {
        const NetworkBuffer<Sample> buffer = Filled(50, c.stamps);
        // The table's stamps ascend and stay under the limit of 50, so the newest state's id is
        // the count minus one. The value -1 matches no inserted state.
        const std::int32_t lastId = c.lastId == kNewest ? buffer.Count() - 1 : c.lastId;
        // Both outputs start with leftover values in every field, so a lookup that finds nothing
        // must reset them and not merely leave them alone.
        NBData<Sample> from{Sample{7}, 1, 3, true, true};
        NBData<Sample> to = from;
        bool outOfStates = false;
        buffer.GetCurrentInterpolationStates(c.currTime, lastId, from, to, outOfStates);
        const std::string where =
            "at " + std::to_string(c.currTime) + " over " + std::to_string(c.stamps.size()) + " states";
        if (c.from < 0) {
            EXPECT_TRUE(outOfStates) << where;
            EXPECT_EQ(from, NBData<Sample>{}) << where;
            EXPECT_EQ(to, NBData<Sample>{}) << where;
            EXPECT_FALSE(from.time.has_value()) << where;
            EXPECT_EQ(from.id, -1) << where;
        } else {
            EXPECT_FALSE(outOfStates) << where;
            EXPECT_EQ(from.time, c.from) << where;
            EXPECT_EQ(to.time, c.to) << where;
            EXPECT_EQ(from.data.value, c.from) << where;
        }
    }
}

TEST(NetworkBuffer, LateStatesTakeTheirPlaceAndIdsNameInsertions) {
    // 1100 arrives third and gets id 2, but is held between ids 0 and 1. An id therefore can't be
    // used as an index.
    NetworkBuffer<Sample> buffer = Filled(50, {1000, 1200, 1100});
    EXPECT_EQ(Stamps(buffer), (std::vector<std::int32_t>{1000, 1100, 1200}));
    EXPECT_EQ(Ids(buffer), (std::vector<std::int32_t>{0, 2, 1}));

    // Equal stamps keep their insertion order.
    buffer.Insert(Sample{1}, 1100, true, false);
    EXPECT_EQ(Ids(buffer), (std::vector<std::int32_t>{0, 2, 3, 1}));
    // The value 1 marks the new state, since the earlier one with stamp 1100 carries 1100 as its
    // value.
    EXPECT_EQ(buffer[2].data.value, 1);
    EXPECT_TRUE(buffer[2].isImmediately);

    // Clear keeps counting.
    buffer.Clear();
    EXPECT_EQ(buffer.Count(), 0);
    buffer.Insert(Sample{}, 10, false, true);
    // Four insertions used ids 0 to 3. Starting again at 0 would let a lastId remembered from
    // before the clear match a new state.
    EXPECT_EQ(buffer[0].id, 4);
    EXPECT_TRUE(buffer[0].isLast);
}

// The state to drop is chosen among those held before the insertion. If the newcomer were placed
// first, 900 would be the earliest and would remove itself.
TEST(NetworkBuffer, AFullBufferDropsItsEarliestHeldState) {
    EXPECT_EQ(Stamps(Filled(3, {1000, 1100, 1200, 1300})), (std::vector<std::int32_t>{1100, 1200, 1300}));
    // A late state older than all enters at the front; 1000 is the one that leaves.
    EXPECT_EQ(Stamps(Filled(3, {1000, 1100, 1200, 900})), (std::vector<std::int32_t>{900, 1100, 1200}));
}

TEST(NetworkBuffer, OrderAndLookupHoldAcrossTheClockWrap) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    // kMax - 50, then kMin + 49 (100 ms later), then kMax (between them).
    NetworkBuffer<Sample> buffer = Filled(50, {kMax - 50, kMin + 49, kMax});
    // A plain signed comparison would put kMin + 49 at the front. The order must follow the
    // wrapped difference, by which it is 50 later than kMax.
    EXPECT_EQ(Stamps(buffer), (std::vector<std::int32_t>{kMax - 50, kMax, kMin + 49}));
    NBData<Sample> from, to;
    bool outOfStates = true;
    // This time is 11 after kMax and 39 before kMin + 49, so the pair found spans the wrap. The
    // flag starts as true to show that a successful lookup clears it.
    buffer.GetCurrentInterpolationStates(kMin + 10, -1, from, to, outOfStates);
    EXPECT_FALSE(outOfStates);
    EXPECT_EQ(from.time, kMax);
    EXPECT_EQ(to.time, kMin + 49);
}

TEST(NetworkBuffer, IndexOutsideTheHeldStatesIsAnArgumentError) {
    const NetworkBuffer<Sample> buffer = Filled(3, {1000, 1100});
    // Index 2 is within the limit of 3 but past the two held states, so the check has to go by the
    // count.
    EXPECT_THROW(buffer[2], base::ArgumentOutOfRangeException);
    EXPECT_THROW(buffer[-1], base::ArgumentOutOfRangeException);
    EXPECT_THROW(Filled(3, {})[0], base::ArgumentOutOfRangeException);
}

// The plain forms: every insertion appends and drops the front past the
// limit, then the whole list is sorted (stable) by the unwrapped stamp; the
// lookup walks the started states by the rule's own words.
struct ReferenceState {
    std::int64_t stamp;
    std::int32_t id;
};

struct ReferenceBuffer {
    std::size_t maxCount;
    std::vector<ReferenceState> states;
    std::int32_t nextId = 0;

    void Insert(std::int64_t stamp) {
        states.push_back({stamp, nextId++});
        // This must come before the sort: the newcomer is still at the back, so the front is the
        // earliest of the older states. With a limit of 1 the old state leaves and the new one
        // stays.
        if (states.size() > maxCount) states.erase(states.begin());
        // The older states are already in order and the new one is last, so a stable sort keeps
        // equal stamps in order of arrival.
        std::stable_sort(states.begin(), states.end(),
                         [](const ReferenceState& a, const ReferenceState& b) { return a.stamp < b.stamp; });
    }

    // Indices of (from, to), or nothing.
    std::optional<std::pair<std::size_t, std::size_t>> Lookup(std::int64_t currTime, std::int32_t lastId) const {
        // The states are sorted, so the last match is the latest started one. Among equal stamps
        // that is the one inserted last.
        std::optional<std::size_t> latestStarted;
        for (std::size_t i = 0; i < states.size(); ++i)
            if (states[i].stamp <= currTime) latestStarted = i;
        if (!latestStarted) return std::nullopt;
        const std::size_t k = *latestStarted;
        if (k + 1 < states.size()) return std::pair{k, k + 1};
        // The id matters only once the newest state has started; with a later state waiting, the
        // line above has already returned.
        if (states[k].id != lastId) return std::pair{k, k};
        if (k == 0) return std::nullopt;
        return std::pair{k - 1, k};
    }
};

TEST(NetworkBuffer, RandomInsertionsAndLookupsMatchThePlainForms) {
    // Away from the wrap and across it: the buffer sees the stamps as int32.
    for (const std::int64_t origin : {std::int64_t{1000}, std::int64_t{2147483647} - 20000}) {
        // A fixed seed for each origin makes a failing step repeat on the next run.
        std::mt19937 random(static_cast<std::uint32_t>(origin));
        for (int round = 0; round < 40; ++round) {
            // Limits from 1 to 12 against 200 insertions keep the buffer full for nearly the whole
            // round, and include the case of a single held state.
            const std::size_t maxCount = 1 + random() % 12;
            NetworkBuffer<Sample> buffer(static_cast<std::int32_t>(maxCount));
            ReferenceBuffer reference{maxCount, {}};
            std::int64_t now = origin;
            for (int step = 0; step < 200; ++step) {
                now += random() % 60;
                // Jitter: some states arrive late, some share a stamp.
                const std::int64_t stamp = now - static_cast<std::int64_t>(random() % 150);
                buffer.Insert(Sample{}, static_cast<std::int32_t>(stamp), false, false);
                reference.Insert(stamp);
                ASSERT_EQ(buffer.Count(), static_cast<std::int32_t>(reference.states.size()));
                for (std::size_t i = 0; i < reference.states.size(); ++i) {
                    ASSERT_EQ(buffer[static_cast<std::int32_t>(i)].id, reference.states[i].id) << step;
                    ASSERT_EQ(*buffer[static_cast<std::int32_t>(i)].time,
                              static_cast<std::int32_t>(reference.states[i].stamp));
                }
                // The time asked for ranges from 200 before now to 99 after it, so lookups can
                // fall before the held states, among them or past the newest.
                const std::int64_t currTime = now - 200 + static_cast<std::int64_t>(random() % 300);
                // About half of the lookups pass the newest state's id, so the branch for an
                // already used state is taken often. The others draw from -1 to 298, which may or
                // may not name a held state.
                const std::int32_t lastId =
                    random() % 2 ? reference.states.back().id : static_cast<std::int32_t>(random() % 300) - 1;
                NBData<Sample> from, to;
                bool outOfStates = false;
                buffer.GetCurrentInterpolationStates(static_cast<std::int32_t>(currTime), lastId, from, to,
                                                     outOfStates);
                const auto expected = reference.Lookup(currTime, lastId);
                ASSERT_EQ(outOfStates, !expected.has_value()) << step;
                if (expected) {
                    // Ids are compared, not stamps, because two states with equal stamps would
                    // otherwise pass for each other.
                    ASSERT_EQ(from.id, reference.states[expected->first].id) << step;
                    ASSERT_EQ(to.id, reference.states[expected->second].id) << step;
                }
            }
        }
    }
}

TEST(NetworkBuffer, NothingIsAllocatedOnceItHasItsCapacity) {
    using Vornak::Common::Input::NetworkTransformData;
    NetworkBuffer<NetworkTransformData> buffer(50);
    const NetworkTransformData record;
    NBData<NetworkTransformData> from, to;
    bool outOfStates = false;
    // Declared after the buffer, so the storage set up by its constructor is not counted.
    engine::testing::AllocationCounter count;
    for (std::int32_t i = 0; i < 500; ++i) {
        // Every seventh state is 300 late, about thirty places back, so states are moved within
        // the full buffer as well as appended.
        buffer.Insert(record, i % 7 == 0 ? i * 10 - 300 : i * 10, false, false);
        buffer.GetCurrentInterpolationStates(i * 10 - 100, i - 1, from, to, outOfStates);
    }
    // Clearing must keep the storage, or the insertion after it would allocate.
    buffer.Clear();
    buffer.Insert(record, 0, false, false);
    EXPECT_EQ(count.allocations(), 0);
    EXPECT_EQ(buffer.Count(), 1);
}

TEST(CircularBuffer, AnInsertionDropsAtMostOneElement) {
    CircularBuffer<int> buffer(4);
    for (int i = 0; i < 4; ++i) buffer.Insert(i);
    // Lowered below the count: each insertion still removes one, so the count holds.
    buffer.SetMaxCount(2);
    EXPECT_EQ(buffer.Count(), 4);
    // Inserting 4 and 5 pushes out 0 and 1, which leaves 2, 3, 4 and 5.
    buffer.Insert(4);
    buffer.Insert(5);
    EXPECT_EQ(buffer.Count(), 4);
    EXPECT_EQ(buffer[0], 2);
    EXPECT_EQ(buffer[3], 5);

    // Raised past its ring: it grows and keeps the order.
    buffer.SetMaxCount(6);
    // The first two insertions fill the raised limit of 6, and the next four push out 2 to 5, so
    // only the values added here remain.
    for (int i = 7; i < 13; ++i) buffer.Insert(i);
    std::vector<int> held;
    for (int i = 0; i < buffer.Count(); ++i) held.push_back(buffer[i]);
    EXPECT_EQ(held, (std::vector<int>{7, 8, 9, 10, 11, 12}));
    buffer.Clear();
    EXPECT_EQ(buffer.Count(), 0);
    EXPECT_EQ(buffer.MaxCount(), 6);

    // With a limit of 0 an insertion is accepted without error, but nothing is held afterwards.
    CircularBuffer<int> none(0);
    none.Insert(1);
    EXPECT_EQ(none.Count(), 0);
}

// Each variant differs from the base in a single field, so a field left out of equality or of the
// hash would show up. An absent time counts as different from a set one.
TEST(NBData, EqualityAndHashCoverEveryField) {
    const NBData<Sample> base{Sample{1}, 100, 2, false, false};
    const NBData<Sample> variants[] = {
        {Sample{2}, 100, 2, false, false},          {Sample{1}, 101, 2, false, false},
        {Sample{1}, std::nullopt, 2, false, false}, {Sample{1}, 100, 3, false, false},
        {Sample{1}, 100, 2, true, false},           {Sample{1}, 100, 2, false, true},
    };
    std::unordered_set<std::size_t> hashes{std::hash<NBData<Sample>>{}(base)};
    for (const NBData<Sample>& other : variants) {
        EXPECT_NE(other, base);
        hashes.insert(std::hash<NBData<Sample>>{}(other));
    }
    // The set merges equal hashes, so a size of 7 means the base and its six variants all hash
    // differently.
    EXPECT_EQ(hashes.size(), 7u);
    EXPECT_EQ(base, (NBData<Sample>{Sample{1}, 100, 2, false, false}));
}

}  // namespace
