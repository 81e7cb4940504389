/*
 * Runs ShapePointStore on a real store, where points live in root->points under their ids and a
 * shape holds only a list of such ids. The tests write inside Change or RunOrUnwind, then read
 * back both through the ShapePointStore and straight from root or the shape record, so a view that
 * has fallen behind shows as a difference. Storing a point and naming it in a shape are separate
 * steps, so a test can do either one alone. Appending, adding a point and binding a shape bring
 * the view up to date; resizing the list does not.
 */
#include "drawing/shape_point_store.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "tests/drawing/drawing_fixture.h"
#include "tests/drawing/fresh_thread.h"

namespace {

using ShapePointStoreTest = DrawingTest;

// Copies the ids out, so the result still holds after the array moves. At count 0 the pointer is
// left alone, since it may be null.
std::vector<uint32_t> Ids(const PointIdList& list) {
    return list.count ? std::vector<uint32_t>(list.ids, list.ids + list.count)
                      : std::vector<uint32_t>{};
}

// Each call takes a 4-byte block and does not give it back, so calls belong inside Change and away
// from code that compares free bytes.
bool OwnedByAStore(const void* address) {
    // Only the test's store has a transaction open, so a block near the
    // address can come from nowhere else.
    return TxnAllocNear(address, 4) != nullptr;
}

// With no points stored at the start, each new id is the count plus one. Id 4 comes from i = 3,
// which stored (30, -3).
TEST_F(ShapePointStoreTest, AddPointNumbersPointsInTurnAndStoresThem) {
    ShapePointStore ps(root, nullptr, NewShape(1));
    std::vector<uint32_t> ids;
    Change([&] {
        for (int i = 0; i < 5; ++i) {
            POINT p{10 * i, -i};
            ids.push_back(ps.AddPoint(&p));
        }
    });
    EXPECT_EQ(ids, (std::vector<uint32_t>{1, 2, 3, 4, 5}));
    ASSERT_NE(ps.GetPoint(4), nullptr);
    EXPECT_EQ(ps.GetPoint(4)->x, 30);
    EXPECT_EQ(ps.GetPoint(4)->y, -3);
    EXPECT_TRUE(ps.View()->count == 0) << "AddPoint leaves the shape's list alone";
}

// Lays down points with the given ids, then erases some.
void Prepare(ShapePointStore& ps, std::set<uint32_t> ids, std::set<uint32_t> erased) {
    POINT origin{0, 0};
    // SetPoint takes the id from the caller, which lets a case leave gaps in the numbering.
    for (uint32_t id : ids)
        ps.SetPoint(id, &origin);
    for (uint32_t id : erased)
        ps.ErasePoint(id);
}

// The fresh id is the number of stored points plus one if that is free, otherwise a value from the
// generator. Ids 1, 2 and 5 are three points, so 4 is tried and is free; with 1, 2 and 4 the same
// try finds 4 taken.
TEST_F(ShapePointStoreTest, AddPointFollowsTheFreshIdRule) {
    struct Case {
        std::set<uint32_t> ids, erased;
        uint32_t expected;
    } cases[] = {
        {{1, 2, 5}, {}, 4},
        {{1, 2, 4}, {}, 41},  // 4 taken: the generator's first value
        {{1, 2, 3}, {2}, 41}, // count 2, 3 taken: a value that is neither 1 nor 3
    };
    ShapePointStore ps(root, nullptr, nullptr);
    for (const Case& c : cases) {
        Change([&] { root->points.clear(); });
        // Stays 0 if the body is unwound: the ASSERT below leaves only the lambda, and the
        // comparison after it then fails as well.
        uint32_t id = 0;
        // A new thread for each case restarts the generator, so both cases that need it expect 41
        // whatever ran before them.
        InFreshThread([&] {
            ASSERT_TRUE(RunOrUnwind([&] {
                Prepare(ps, c.ids, c.erased);
                POINT p{7, 8};
                id = ps.AddPoint(&p);
            }));
        });
        EXPECT_EQ(id, c.expected);
        EXPECT_EQ(root->points.size(), c.ids.size() - c.erased.size() + 1);
    }
}

TEST_F(ShapePointStoreTest, MissingIdsReadNullEraseNothingAndSetAdds) {
    ShapeRecord* shape = NewShape(1);
    ShapePointStore ps(root, nullptr, shape);
    Change([&] {
        POINT a{1, 1};
        ps.AddPoint(&a);
        ps.AppendPointId(1);
    });
    EXPECT_EQ(ps.GetPoint(9), nullptr);

    Change([&] { ps.ErasePoint(9); });
    EXPECT_EQ(root->points.size(), 1u);

    Change([&] {
        POINT b{-5, 6};
        ps.SetPoint(9, &b);
    });
    ASSERT_NE(ps.GetPoint(9), nullptr);
    EXPECT_EQ(ps.GetPoint(9)->x, -5);
    EXPECT_EQ(ps.GetPoint(9)->y, 6);
    EXPECT_EQ(root->points.size(), 2u);
    EXPECT_EQ(std::vector<uint32_t>(shape->pointIds.begin(), shape->pointIds.end()),
              std::vector<uint32_t>{1})
        << "SetPoint does not add the id to the shape";
}

// Erasing removes the point from root->points but does not search the shape's list. Code that
// walks a list must therefore expect GetPoint to return null for an id in it.
TEST_F(ShapePointStoreTest, ErasedPointStaysNamedByTheShape) {
    ShapeRecord* shape = NewShape(1);
    ShapePointStore ps(root, nullptr, shape);
    Change([&] {
        POINT a{1, 1};
        ps.AppendPointId(ps.AddPoint(&a));
        ps.ErasePoint(1);
    });
    EXPECT_EQ(ps.GetPoint(1), nullptr);
    EXPECT_EQ(Ids(*ps.View()), std::vector<uint32_t>{1});
}

// GetPoint hands out the stored point itself, not a copy, so assigning through it is a store write
// and has to happen inside Change. No shape is bound, as points can be used without one.
TEST_F(ShapePointStoreTest, WritesThroughGetPointChangeTheStoredPoint) {
    ShapePointStore ps(root, nullptr, nullptr);
    Change([&] {
        POINT a{1, 2};
        ps.AddPoint(&a);
        ps.GetPoint(1)->x = 40;
    });
    EXPECT_EQ(root->points.at(1).x, 40);
}

TEST_F(ShapePointStoreTest, AppendPointIdOnEmptyListRefreshesTheView) {
    ShapePointStore ps(root, nullptr, NewShape(1));
    EXPECT_EQ(ps.View()->ids, nullptr);
    EXPECT_EQ(ps.View()->count, 0u);
    int position = -1;
    Change([&] { position = ps.AppendPointId(17); });
    EXPECT_EQ(position, 0);
    ASSERT_NE(ps.View()->ids, nullptr);
    EXPECT_EQ(Ids(*ps.View()), std::vector<uint32_t>{17});

    Change([&] { position = ps.AppendPointId(18); });
    EXPECT_EQ(position, 1);
    EXPECT_EQ(Ids(*ps.View()), (std::vector<uint32_t>{17, 18}));
}

TEST_F(ShapePointStoreTest, ViewFollowsTheArrayWhenItMoves) {
    ShapeRecord* shape = NewShape(1);
    ShapePointStore ps(root, nullptr, shape);
    Change([&] {
        // Checking after each append catches a stale address at the very append that moved the
        // array. The ids equal the running count, so id also serves as the expected count.
        for (uint32_t id = 1; id <= 40; ++id) {
            ps.AppendPointId(id);
            ASSERT_EQ(ps.View()->ids, shape->pointIds.data());
            ASSERT_EQ(ps.View()->count, id);
        }
    });
}

TEST_F(ShapePointStoreTest, ResizePointIdsCutsOrPadsWithZerosAndLeavesTheView) {
    ShapeRecord* shape = NewShape(1);
    ShapePointStore ps(root, nullptr, shape);
    Change([&] {
        for (uint32_t id : {5, 6, 7})
            ps.AppendPointId(id);
    });
    // Reads the record directly, because after a resize the view may still hold the old address
    // and count.
    auto list = [&] {
        return std::vector<uint32_t>(shape->pointIds.begin(), shape->pointIds.end());
    };

    Change([&] { ps.ResizePointIds(5); });
    EXPECT_EQ(list(), (std::vector<uint32_t>{5, 6, 7, 0, 0}));
    EXPECT_EQ(ps.View()->count, 3u) << "ResizePointIds does not refresh";
    EXPECT_EQ(ps.GetPoint(0), nullptr) << "a padding id names no point";

    Change([&] { ps.ResizePointIds(2); });
    EXPECT_EQ(list(), (std::vector<uint32_t>{5, 6}));

    Change([&] { ps.ResizePointIds(0); });
    EXPECT_TRUE(list().empty());

    // The next AddPoint refreshes the view, which now shows the empty list.
    Change([&] {
        POINT p{0, 0};
        ps.AddPoint(&p);
    });
    // An emptied list differs from one that never had an id: the view keeps a non-null array with
    // count 0, while DrawList turns both into null.
    EXPECT_EQ(ps.View()->count, 0u);
    EXPECT_NE(ps.View()->ids, nullptr) << "the array is kept";
    EXPECT_EQ(ps.DrawList().ids, nullptr) << "a draw list of no entries has no ids";
}

TEST_F(ShapePointStoreTest, SetPointIdOverwritesOnePosition) {
    ShapeRecord* shape = NewShape(1);
    ShapePointStore ps(root, nullptr, shape);
    Change([&] {
        for (uint32_t id : {5, 6, 7})
            ps.AppendPointId(id);
        // Positions count from 0, so this replaces the 6. The length and the array stay the same.
        ps.SetPointId(1, 60);
    });
    EXPECT_EQ(Ids(*ps.View()), (std::vector<uint32_t>{5, 60, 7}));
}

TEST_F(ShapePointStoreTest, BindingAnotherShapeRefreshesTheView) {
    ShapeRecord* first = NewShape(1);
    ShapeRecord* second = NewShape(2);
    Change([&] {
        first->pointIds.push_back(3);
        first->pointIds.push_back(4);
    });
    ShapePointStore ps(root, nullptr, nullptr);
    EXPECT_EQ(ps.View()->ids, nullptr);
    EXPECT_EQ(ps.View()->count, 0u);

    ps.SetShape(first);
    EXPECT_EQ(Ids(*ps.View()), (std::vector<uint32_t>{3, 4}));
    PointIdList draw = ps.DrawList();
    EXPECT_EQ(draw.ids, first->pointIds.data());
    EXPECT_EQ(draw.count, 2u);

    ps.SetShape(second);
    EXPECT_EQ(ps.View()->ids, nullptr);
    EXPECT_EQ(ps.DrawList().ids, nullptr);
    EXPECT_EQ(ps.DrawList().count, 0u);
}

TEST_F(ShapePointStoreTest, EveryNodeAndArrayLiesInTheStore) {
    Change([&] {
        for (uint32_t s = 1; s <= 20; ++s) {
            // Indexing creates the shape record on first use. The points are shared by all shapes,
            // so 20 shapes of 5 points fill ids 1 to 100.
            ShapePointStore ps(root, nullptr, &root->shapes[s]);
            for (int i = 0; i < 5; ++i) {
                POINT p{i, i};
                ps.AppendPointId(ps.AddPoint(&p));
            }
        }
    });
    // The probes allocate too, so the checks run inside Change like any other write.
    Change([&] {
        ASSERT_TRUE(OwnedByAStore(root));
        for (auto& [id, point] : root->points)
            ASSERT_TRUE(OwnedByAStore(&point)) << "point " << id;
        for (auto& [id, shape] : root->shapes) {
            ASSERT_TRUE(OwnedByAStore(&shape)) << "shape " << id;
            ASSERT_TRUE(OwnedByAStore(shape.pointIds.data())) << "ids of shape " << id;
        }
    });
}

TEST_F(ShapePointStoreTest, CancelGivesBackEveryBlock) {
    // Committing first limits the later cancel to this test's own writes; root must outlive it, as
    // it is read afterwards. Both measurements are then taken with no transaction open.
    ASSERT_TRUE(TxnSucceeded(TxnCommit(store)));
    int32_t bytes = TxnFreeBytes(store), chunks = TxnFreeChunks(store);
    ASSERT_TRUE(TxnSucceeded(TxnBegin(store)));
    Change([&] {
        ShapePointStore ps(root, nullptr, &root->shapes[1]);
        for (int i = 0; i < 100; ++i) {
            POINT p{i, i};
            ps.AppendPointId(ps.AddPoint(&p));
        }
    });
    // Proves that the body took memory, without which the equal figures after the cancel would
    // mean nothing.
    EXPECT_LT(TxnFreeBytes(store), bytes);
    ASSERT_TRUE(TxnSucceeded(TxnCancel(store)));
    EXPECT_TRUE(root->points.empty());
    EXPECT_TRUE(root->shapes.empty());
    EXPECT_EQ(TxnFreeBytes(store), bytes);
    EXPECT_EQ(TxnFreeChunks(store), chunks);
    ASSERT_TRUE(TxnSucceeded(TxnBegin(store))); // for TearDown's cancel
}

} // namespace
