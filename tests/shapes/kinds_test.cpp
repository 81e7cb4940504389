/*
 * Runs each shape kind's Input, Finish and Draw on an in-memory point store and a recording device
 * context, then compares the points left or the calls made with literal expectations. Drawing
 * tests go through Drawn, which fills a store and hands Draw a fresh id view. Gesture tests feed
 * positions to Input and close with Finish, which works on the store's own list because appends
 * refresh that view.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include <ostream>
#include <vector>

#include "platform/gdi/recording_dc.h"
#include "tests/shapes/map_point_store.h"
#include "tests/shapes/shapes_library.h"

// Stays outside the unnamed namespace: GoogleTest finds PrintTo by argument-dependent lookup,
// which searches the namespace of POINT.
void PrintTo(const POINT& p, std::ostream* out) {
    *out << '(' << p.x << ", " << p.y << ')';
}

namespace {

using Calls = std::vector<GdiCall>;
using Points = std::vector<POINT>;

const ShapeKind& Kind(KindIndex index) {
    return LoadShapesLibrary().kinds.at(index);
}

Calls Drawn(KindIndex index, const Points& shape) {
    MapPointStore store;
    store.AddShape(shape);
    // The view holds a raw pointer into the store's ids, so it is taken only after the shape is
    // complete; an empty shape gives a null pointer and count 0.
    PointIdList list = store.DrawList();
    RecordingDc dc;
    Kind(index).Draw(&store, &dc, &list);
    return dc.Calls();
}

// The shape a gesture leaves: Input at each position, then Finish.
MapPointStore Entered(KindIndex index, const Points& positions) {
    MapPointStore store;
    for (POINT p : positions)
        Kind(index).Input(&store, &p, &store.list);
    Kind(index).Finish(&store, &store.list);
    return store;
}

GdiCall Move(int x, int y) {
    return {"MoveToEx", {double(x), double(y)}};
}
GdiCall Line(int x, int y) {
    return {"LineTo", {double(x), double(y)}};
}
GdiCall Box(int l, int t, int r, int b) {
    return {"Ellipse", {double(l), double(t), double(r), double(b)}};
}

} // namespace

TEST(ShapeKinds, RegisteredInIndexOrderThroughDrawDllInit) {
    const ShapesLibrary& library = LoadShapesLibrary();
    EXPECT_TRUE(library.initResult);
    EXPECT_EQ(library.registered, (std::vector<int>{0, 1, 2, 3, 4}));
    // Each index answers with its own kind's drawing.
    Points two = {{0, 0}, {10, 4}};
    EXPECT_EQ(Drawn(kLine, two), (Calls{Move(0, 0), Line(10, 4)}));
    EXPECT_EQ(Drawn(kRectangle, two)[0].name, "GradientFill");
    EXPECT_EQ(Drawn(kCircle, two), (Calls{Box(0, -3, 10, 7)}));
    EXPECT_EQ(Drawn(kEllipse, two), (Calls{Box(0, 0, 10, 4)}));
    // Two calls for the segment, four for the cross and one to move back make 7.
    EXPECT_EQ(Drawn(kFreehand, two).size(), 7u); // segment, cross, move back
}

TEST(ShapeKinds, TwoPointInputFollowsTheGesture) {
    for (KindIndex kind : {kLine, kRectangle, kCircle, kEllipse}) {
        SCOPED_TRACE(kind);
        MapPointStore store;
        POINT press{10, 10};
        Kind(kind).Input(&store, &press, &store.list);
        EXPECT_EQ(store.ShapePoints(), (Points{{10, 10}, {10, 10}}));
        // With a shared id, moving the end point would drag the start along with it.
        EXPECT_NE(store.ids[0], store.ids[1]);
        for (POINT move : {POINT{15, 12}, POINT{20, 10}})
            Kind(kind).Input(&store, &move, &store.list);
        Kind(kind).Finish(&store, &store.list);
        EXPECT_EQ(store.ShapePoints(), (Points{{10, 10}, {20, 10}}));
        // Later positions overwrite the second point instead of adding more, so (15, 12) leaves
        // nothing behind.
        EXPECT_EQ(store.points.size(), 2u);
    }
}

TEST(ShapeKinds, TwoPointInputLeavesOtherCountsAlone) {
    for (const Points& shape : {Points{{1, 1}}, Points{{1, 1}, {2, 2}, {3, 3}}}) {
        MapPointStore store;
        store.AddShape(shape);
        POINT p{50, 50};
        Kind(kLine).Input(&store, &p, &store.list);
        EXPECT_EQ(store.ShapePoints(), shape);
        // AddShape clears the log, so an entry here could only come from Input changing the store.
        EXPECT_TRUE(store.log.empty());
    }
}

TEST(ShapeKinds, LineDrawsItsSegment) {
    EXPECT_EQ(Drawn(kLine, {{10, 10}, {20, 10}}), (Calls{Move(10, 10), Line(20, 10)}));
}

TEST(ShapeKinds, PolylinesDrawPixelOrNothingForShortLists) {
    for (KindIndex kind : {kLine, kFreehand}) {
        EXPECT_EQ(Drawn(kind, {}), Calls{});
        EXPECT_EQ(Drawn(kind, {{7, 8}}), (Calls{{"SetPixel", {7, 8, 0}}}));
    }
}

TEST(ShapeKinds, MarkedPolylineCrossesEveryVertexButTheFirst) {
    // Each cross reaches 4 units from its vertex along both diagonals. The closing move returns to
    // the vertex, which is why the next segment below needs a LineTo but no MoveToEx of its own.
    Calls cross10 = {Move(14, 14), Line(6, 6), Move(14, 6), Line(6, 14), Move(10, 10)};
    Calls cross20 = {Move(24, 4), Line(16, -4), Move(24, -4), Line(16, 4), Move(20, 0)};
    Calls expected = {Move(0, 0), Line(10, 10)};
    expected.insert(expected.end(), cross10.begin(), cross10.end());
    expected.push_back(Line(20, 0));
    expected.insert(expected.end(), cross20.begin(), cross20.end());
    EXPECT_EQ(Drawn(kFreehand, {{0, 0}, {10, 10}, {20, 0}}), expected);
}

TEST(ShapeKinds, CircleBoxesHaveTheSegmentAsDiameter) {
    struct Case {
        Points shape;
        GdiCall box;
    };
    // Centre and radius are each cut to integers before the box is formed. For (0, 0) to (3, 4)
    // the centre (1.5, 2) becomes (1, 2) and the radius 2.5 becomes 2, giving -1, 0, 3, 4; keeping
    // the fraction of the centre would put the right edge at 4.
    const Case cases[] = {
        {{{0, 0}, {10, 0}}, Box(0, -5, 10, 5)},
        {{{0, 0}, {3, 4}}, Box(-1, 0, 3, 4)},   // radius 2.5 truncated
        {{{6, 6}, {6, 6}}, Box(6, 6, 6, 6)},    // a click: radius 0
        {{{-7, 0}, {0, 0}}, Box(-6, -3, 0, 3)}, // centre truncated toward zero
    };
    for (const Case& c : cases)
        EXPECT_EQ(Drawn(kCircle, c.shape), Calls{c.box});
}

TEST(ShapeKinds, GradientRectBlendsRedIntoYellow) {
    Calls expected = {{"GradientFill",
                       {30, 40, 0xFFFF, 0x8080, 0x8080, 0xFFFF, // vertex 0 at point 0
                        5, 8, 0xFFFF, 0xFFFF, 0x8080, 0xFFFF,   // vertex 1 at point 1
                        0, 1, GRADIENT_FILL_RECT_V}}};
    // The first point lies below and to the right of the second, which shows that vertices keep
    // list order and are not sorted into corners.
    EXPECT_EQ(Drawn(kRectangle, {{30, 40}, {5, 8}}), expected);
}

TEST(ShapeKinds, BoxKindsDrawNothingUnlessTwoPoints) {
    for (KindIndex kind : {kRectangle, kCircle, kEllipse})
        for (const Points& shape : {Points{}, Points{{1, 1}}, Points{{1, 1}, {2, 2}, {3, 3}}})
            EXPECT_EQ(Drawn(kind, shape), Calls{});
}

TEST(ShapeKinds, FreehandInputAddsEveryPosition) {
    MapPointStore store;
    for (POINT p : {POINT{1, 1}, POINT{1, 1}, POINT{4, 2}}) {
        Kind(kFreehand).Input(&store, &p, &store.list);
    }
    EXPECT_EQ(store.ShapePoints(), (Points{{1, 1}, {1, 1}, {4, 2}}));
}

TEST(ShapeKinds, FreehandFinishReducesTheStroke) {
    struct Case {
        Points stroke;
        Points kept;
    };
    Points collinear;
    for (int k = 0; k < 500; ++k)
        collinear.push_back({2 * k, 100 - k});
    // Near the plane's corner: 6.7 units off the chord stays, under one goes.
    const int far = INT32_MAX;
    // Products of such coordinates come near 2^62, beyond what a double holds exactly, so rounding
    // could flip the decision. The chord is (12, -40), about 41.8 long; off gives a cross product
    // of 280, hence 6.7, and the dropped vertex gives 40, hence 0.96.
    const POINT from{far - 34, far - 119}, off{far - 35, far - 139}, to{far - 22, far - 159};
    // The last stroke depends on the split order. The vertex farthest from its end-to-end chord is
    // (14, -8); splitting there and then at (7, 2) would make (12, -1) the farthest between them,
    // and (13, -5) could not survive. The reference's hulls leave (14, -8) out, so (13, -5) splits
    // first and (14, -8) is kept later.
    const Case cases[] = {
        {{from, off, to}, {from, off, to}},
        {{from, {far - 29, far - 139}, to}, {from, to}},
        {{{0, 0}, {5, 2}, {10, 0}}, {{0, 0}, {10, 0}}},
        {{{0, 0}, {5, 3}, {10, 0}}, {{0, 0}, {5, 3}, {10, 0}}},
        {{{3, 3}, {9, 1}}, {{3, 3}, {9, 1}}},
        {{{3, 3}}, {{3, 3}}},
        {collinear, {collinear.front(), collinear.back()}},
        {{{0, 0},
          {1, -6},
          {3, -4},
          {4, -2},
          {7, 2},
          {9, -2},
          {12, -1},
          {13, -5},
          {14, -8},
          {15, -7},
          {17, -1}},
         {{0, 0}, {1, -6}, {7, 2}, {13, -5}, {14, -8}, {17, -1}}},
    };
    for (const Case& c : cases) {
        MapPointStore store;
        store.AddShape(c.stroke);
        Kind(kFreehand).Finish(&store, &store.list);
        EXPECT_EQ(store.ShapePoints(), c.kept);
        // Dropped vertices leave the point map as well as the list.
        EXPECT_EQ(store.points.size(), c.kept.size());
        // The list view goes stale at the resize, so nothing may follow it;
        // a one-point stroke is left untouched.
        if (c.stroke.size() == 1) {
            EXPECT_TRUE(store.log.empty());
        } else {
            // This holds for the two-point stroke too: the list is resized even when no vertex is
            // dropped.
            EXPECT_EQ(store.log.back(), "ResizePointIds");
        }
    }
}

TEST(ShapeKinds, FreehandFinishKeepsTheSurvivorsUnderTheFirstIds) {
    MapPointStore store;
    store.AddShape({{0, 0}, {5, 1}, {10, 0}, {10, 10}});
    // Copied first, because Finish shrinks the store's own list.
    std::vector<uint32_t> ids = store.ids;
    Kind(kFreehand).Finish(&store, &store.list);
    // Survivors move down into the leading ids: (10, 0) replaces the dropped (5, 1) under the
    // second id, (10, 10) goes under the third, and the fourth is erased.
    EXPECT_EQ(store.ids, (std::vector<uint32_t>{ids[0], ids[1], ids[2]}));
    EXPECT_EQ(store.ShapePoints(), (Points{{0, 0}, {10, 0}, {10, 10}}));
    EXPECT_FALSE(store.GetPoint(ids[3]));
}

// The stress commands call Input twice with generated points, then Finish.
TEST(ShapeKinds, StressSequenceLeavesTwoPointsForEveryKind) {
    for (KindIndex kind : {kLine, kFreehand, kRectangle, kCircle, kEllipse}) {
        MapPointStore store = Entered(kind, {{100, 200}, {300, 50}});
        // Freehand appends one point per call, while the other kinds add both at the first call
        // and move the end at the second; both routes must end alike.
        EXPECT_EQ(store.ShapePoints(), (Points{{100, 200}, {300, 50}})) << "kind " << kind;
    }
}
