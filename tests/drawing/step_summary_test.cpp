/*
 * Checks the exact texts that DescribeStep and DescribeCost produce, using hand-built steps and
 * costs and no store.
 */
#include <gtest/gtest.h>

#include <string>

#include "drawing/step_summary.h"

namespace {

// Gives each shape two point ids of its own: shape 1 has 2 and 3, shape 2 has 4 and 5.
FileShape Shape(uint32_t id, int32_t kind) {
    return {id, kind, {2 * id, 2 * id + 1}};
}

// Adds the shapes together with their points, under the ids Shape gives them. The expected texts
// name only the shapes, so points that arrive with new shapes are not reported separately.
DrawingStep Added(std::vector<int32_t> kinds) {
    DrawingStep step;
    uint32_t id = 1;
    for (int32_t kind : kinds) {
        step.shapesAdded.push_back(Shape(id, kind));
        step.pointsAdded.push_back({2 * id, 0, 0});
        step.pointsAdded.push_back({2 * id + 1, 0, 0});
        ++id;
    }
    return step;
}

TEST(StepSummary, NamesWhatTheStepDid) {
    DrawingStep moved;
    moved.pointsChanged = {{1, 5, 5}, {2, 6, 6}};
    DrawingStep erased;
    erased.shapesErased = {4};
    // These are the two points of shape 4 by the same numbering, and they too go unmentioned in
    // the text.
    erased.pointsErased = {8, 9};
    DrawingStep mixed = Added({2});
    mixed.shapesChanged = {Shape(7, 0)};
    mixed.pointsChanged = {{3, 1, 1}};
    DrawingStep points;
    points.pointsAdded = {{1, 0, 0}};
    points.pointsErased = {{2}, {3}};
    // The low byte names the kind: 258 is a rectangle.
    DrawingStep wide = Added({258});

    // Kinds are listed by number, not in the order added: 4, 0, 1, 0, 3 gives lines first and the
    // ellipse last. A total leads only when kinds are mixed.
    const struct {
        DrawingStep step;
        std::string text;
    } cases[] = {
        {DrawingStep{}, "no change"},
        {Added({2}), "1 rectangle"},
        {Added({0, 0, 0}), "3 lines"},
        {Added({1, 1}), "2 freehand"},
        {Added({4, 0, 1, 0, 3}), "5 shapes: 2 lines, 1 freehand, 1 circle, 1 ellipse"},
        {Added({9}), "1 shape of kind 9"},
        {Added({3, 9, 9}), "3 shapes: 1 circle, 2 shapes of kind 9"},
        {moved, "2 points moved"},
        {erased, "1 shape erased"},
        {mixed, "1 rectangle; 1 shape changed; 1 point moved"},
        {points, "1 point added; 2 points erased"},
        {wide, "1 rectangle"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DescribeStep(c.step), c.text);
}

// The unit is chosen before rounding: one byte short of a megabyte is still in KB and rounds up to
// 1024.0. Likewise 1229 / 1024 is just over 1.2.
TEST(StepSummary, CostInPagesAndBytes) {
    const struct {
        TxnCost cost;
        std::string text;
    } cases[] = {
        {{0, 0}, "0 pages, 0 bytes"},
        {{1, 1}, "1 page, 1 byte"},
        {{2, 1023}, "2 pages, 1023 bytes"},
        {{3, 1024}, "3 pages, 1.0 KB"},
        {{3, 1229}, "3 pages, 1.2 KB"},
        {{40, 1024 * 1024 - 1}, "40 pages, 1024.0 KB"},
        {{300, 5 * 1024 * 1024 + 512 * 1024}, "300 pages, 5.5 MB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DescribeCost(c.cost), c.text);
}

} // namespace
