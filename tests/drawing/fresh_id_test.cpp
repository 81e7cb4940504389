/*
 * Checks how FreshId picks a key that a map doesn't hold yet: the map's count plus one if that is
 * free, otherwise values from DrawingRand until one is. Tests that expect particular random values
 * run in a fresh thread, where the generator begins with 41.
 */
#include "drawing/fresh_id.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>

#include "tests/drawing/fresh_thread.h"

namespace {

using IdMap = std::map<uint32_t, int>;

IdMap WithKeys(std::set<uint32_t> keys) {
    IdMap map;
    for (uint32_t k : keys)
        map[k] = 0;
    return map;
}

// Only the count matters, not gaps or the highest key: {7, 8} gives 2 + 1 = 3, and key 0 counts
// like the others.
TEST(FreshId, FirstCandidateIsCountPlusOne) {
    struct Case {
        std::set<uint32_t> keys;
        uint32_t expected;
    } cases[] = {
        {{}, 1}, {{1}, 2}, {{1, 2, 3}, 4}, {{1, 2, 5}, 4}, {{7, 8}, 3}, {{0}, 2},
    };
    for (const Case& c : cases) {
        uint32_t id;
        InFreshThread([&] { id = FreshId(WithKeys(c.keys)); });
        EXPECT_EQ(id, c.expected) << "keys " << c.keys.size();
    }
}

TEST(FreshId, TakenCandidateDrawsRandomValuesUntilOneIsFree) {
    struct Case {
        std::set<uint32_t> keys;
        uint32_t expected;
    } cases[] = {
        {{1, 2, 4}, 41},           // count + 1 taken: the generator's first value
        {{1, 3}, 41},              // {1, 2, 3} with 2 erased
        {{1, 2, 5, 41}, 18467},    // the first random value is taken as well
        {{1, 5, 41, 18467}, 6334}, // and the second
    };
    for (const Case& c : cases) {
        uint32_t id;
        InFreshThread([&] { id = FreshId(WithKeys(c.keys)); });
        EXPECT_EQ(id, c.expected) << "keys " << c.keys.size();
    }
}

// The next draw after FreshId must still be the thread's first value, so a free candidate leaves
// the sequence where it was.
TEST(FreshId, FreeFirstCandidateDrawsNothing) {
    int next, expected;
    InFreshThread([&] {
        FreshId(WithKeys({1, 2}));
        next = DrawingRand();
    });
    InFreshThread([&] { expected = DrawingRand(); });
    EXPECT_EQ(next, expected);
}

TEST(FreshId, NoFreeValueLeftThrowsInsteadOfDrawingForever) {
    IdMap map;
    for (uint32_t k = 0; k <= 32767; ++k)
        map[k] = 0;
    map[uint32_t(map.size()) + 2] = 0; // makes count + 1 taken
    EXPECT_THROW(FreshId(map), std::length_error);
    // Leaves 12345 as the one free value from 0 to 32767. The erase lowers the count to 32768 and
    // the next line raises it to 32769, so count plus one is 32770, the key added earlier, and
    // FreshId has to draw until it meets 12345.
    map.erase(12345);
    map[uint32_t(map.size()) + 1] = 0;
    EXPECT_EQ(FreshId(map), 12345u);
}

} // namespace
