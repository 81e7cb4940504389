/*
 * Pins the values DrawingRand gives and shows that its state belongs to the thread. InFreshThread
 * runs a body on a new thread and joins it, so what the body wrote is complete when it is
 * compared, and draws made by other tests can't shift the sequence.
 */
#include "drawing/drawing_rand.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/drawing/fresh_thread.h"

namespace {

std::vector<int> FirstValues(int n) {
    std::vector<int> values;
    for (int i = 0; i < n; ++i)
        values.push_back(DrawingRand());
    return values;
}

TEST(DrawingRand, NeverSeededSequenceStartsAsTheRuntimeLibrarys) {
    std::vector<int> values;
    InFreshThread([&] { values = FirstValues(6); });
    EXPECT_EQ(values, (std::vector<int>{41, 18467, 6334, 26500, 19169, 15724}));
}

TEST(DrawingRand, EachThreadHasItsOwnState) {
    // Moves this thread's state on. The inner thread starts after the outer one has drawn three
    // values and must still begin at the first.
    DrawingRand();
    std::vector<int> first, second;
    InFreshThread([&] {
        first = FirstValues(3);
        InFreshThread([&] { second = FirstValues(3); });
    });
    EXPECT_EQ(first, second);
}

TEST(DrawingRand, LaterValuesGiveTheKnownStressShapes) {
    // The stress commands draw x1, y1, dx, dy and the kind per shape; their
    // first three shapes are known, which pins values 1 to 15.
    struct Shape {
        int x1, y1, x2, y2, kind;
    };
    std::vector<Shape> shapes;
    InFreshThread([&] {
        for (int i = 0; i < 3; ++i) {
            Shape s;
            // One draw per statement fixes the order: 41, 18467, 6334, 26500 and 19169 make the
            // first shape, with x2 = 41 + 34 = 75, y2 = 467 + 0 and kind = 19169 % 5 = 4.
            s.x1 = DrawingRand() % 1000;
            s.y1 = DrawingRand() % 1000;
            s.x2 = s.x1 + DrawingRand() % 100;
            s.y2 = s.y1 + DrawingRand() % 100;
            s.kind = DrawingRand() % 5;
            shapes.push_back(s);
        }
    });
    const Shape expected[] = {
        {41, 467, 75, 467, 4}, {724, 478, 782, 540, 4}, {705, 145, 786, 172, 1}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shapes[i].x1, expected[i].x1);
        EXPECT_EQ(shapes[i].y1, expected[i].y1);
        EXPECT_EQ(shapes[i].x2, expected[i].x2);
        EXPECT_EQ(shapes[i].y2, expected[i].y2);
        EXPECT_EQ(shapes[i].kind, expected[i].kind);
    }
}

} // namespace
