/*
 * Checks how a shape's array of point ids grows, shrinks, moves and gives memory back to the store
 * its shape lives in. The tests edit arrays inside Change and then look at size, capacity and
 * array address, which show when an array was replaced and when it was kept. The last test uses
 * the allocator alone, with no store around it.
 */
#include "drawing/point_id_array.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include <quillo/store_allocator.h>
#include "tests/drawing/drawing_fixture.h"

namespace {

using PointIdArrayTest = DrawingTest;

TEST_F(PointIdArrayTest, AppendsGrowByHalfTheCapacity) {
    PointIdArray& ids = NewShape(1)->pointIds;
    std::vector<uint32_t> capacities;
    Change([&] {
        for (uint32_t i = 0; i < 63; ++i) {
            uint32_t before = ids.capacity();
            ids.push_back(i);
            if (ids.capacity() != before)
                capacities.push_back(ids.capacity());
        }
    });
    // Each growth takes the old capacity plus half of it, rounded down, or the needed length if
    // that is more: 1 + 0 is too short for two entries, so 2; then 2 + 1 = 3, 9 + 4 = 13 and 42 +
    // 21 = 63.
    EXPECT_EQ(capacities, (std::vector<uint32_t>{1, 2, 3, 4, 6, 9, 13, 19, 28, 42, 63}));
    for (uint32_t i = 0; i < 63; ++i)
        ASSERT_EQ(ids[i], i) << "entries survive each move";
}

TEST_F(PointIdArrayTest, ResizeTakesTheRequiredLengthWhenThatIsMore) {
    PointIdArray& ids = NewShape(1)->pointIds;
    // The steps build on each other. From capacity 4, half more is 6, too short for 10, so 10 is
    // taken exactly; from 10, a length of 11 gets 10 + 5 = 15, and from 15, a length of 16 gets 15
    // + 7 = 22. Shorter lengths leave the capacity alone.
    struct Step {
        uint32_t resize, capacity;
    } steps[] = {
        {4, 4}, {10, 10}, {11, 15}, {2, 15}, {15, 15}, {16, 22}, {0, 22},
    };
    for (const Step& step : steps) {
        Change([&] { ids.resize(step.resize); });
        EXPECT_EQ(ids.size(), step.resize);
        EXPECT_EQ(ids.capacity(), step.capacity) << "after resize to " << step.resize;
    }
}

TEST_F(PointIdArrayTest, ShrinkingKeepsTheArray) {
    PointIdArray& ids = NewShape(1)->pointIds;
    Change([&] {
        for (uint32_t i = 1; i <= 6; ++i)
            ids.push_back(i);
    });
    // Six appends end at capacity 6, so the later resize to 3 fits in this same array, where 1, 2
    // and 3 were stored.
    uint32_t* array = ids.data();
    Change([&] { ids.resize(0); });
    EXPECT_EQ(ids.data(), array);
    EXPECT_EQ(ids.capacity(), 6u);
    Change([&] { ids.resize(3); });
    EXPECT_EQ(std::vector<uint32_t>(ids.begin(), ids.end()), (std::vector<uint32_t>{0, 0, 0}))
        << "growing again pads with zeros, not the old entries";
}

TEST_F(PointIdArrayTest, ReplacedArraysGoBackToTheStoreHeap) {
    // Taken before the shape exists, so its record has to be given back as well as its arrays for
    // the numbers to match.
    int32_t bytes = TxnFreeBytes(store), chunks = TxnFreeChunks(store);
    Change([&] {
        PointIdArray& ids = root->shapes[1].pointIds;
        for (uint32_t i = 0; i < 2000; ++i)
            ids.push_back(i);
        // ids refers into this shape and must not be used after the erase.
        root->shapes.erase(1);
    });
    // Every array but the last was freed on growth, the last with the shape;
    // all of them merge back into the chunk they were cut from.
    EXPECT_EQ(TxnFreeBytes(store), bytes);
    EXPECT_EQ(TxnFreeChunks(store), chunks);
}

TEST_F(PointIdArrayTest, TooLongForTheHeapThrowsAndChangesNothing) {
    PointIdArray& ids = NewShape(1)->pointIds;
    Change([&] {
        ids.push_back(9);
        // Caught inside the body, so the change still ends normally and the entry appended before
        // the failure is kept.
        try {
            ids.resize(0x40000000); // 4 GiB of ids: no 32-bit block size
            ADD_FAILURE() << "no exception";
        } catch (const std::length_error& e) {
            EXPECT_STREQ(e.what(), "vector<T> too long");
        }
    });
    EXPECT_EQ(ids.size(), 1u);
    EXPECT_EQ(ids[0], 9u);
}

TEST_F(PointIdArrayTest, MoveHandsTheArrayOver) {
    ShapeRecord* from = NewShape(1);
    ShapeRecord* to = NewShape(2);
    Change([&] {
        from->pointIds.push_back(4);
        to->pointIds.push_back(5);
        // Read before the move, which leaves the source with a null array and size 0. The same
        // address in the target shows that the entries were not copied.
        uint32_t* array = from->pointIds.data();
        to->pointIds = std::move(from->pointIds);
        EXPECT_EQ(to->pointIds.data(), array);
    });
    EXPECT_EQ(std::vector<uint32_t>(to->pointIds.begin(), to->pointIds.end()),
              std::vector<uint32_t>{4});
    EXPECT_EQ(from->pointIds.data(), nullptr);
    EXPECT_EQ(from->pointIds.size(), 0u);
}

TEST(StoreAllocator, OutsideEveryStoreYieldsNullAndIgnoresNullFrees) {
    // A plain local lies in no store, so there is no heap to allocate from. The result is null and
    // not an exception, which callers have to check for.
    StoreAllocator<uint32_t> onTheStack;
    EXPECT_EQ(onTheStack.allocate(4), nullptr);
    onTheStack.deallocate(nullptr, 4);
}

} // namespace
