// The registry is process-wide and never emptied. Each test stands alone
// under ctest (one process per test); run together they go in file order.
#include "drawing/shape_kind_registry.h"

#include <gtest/gtest.h>

namespace {

// Each fake kind's operations answer its number, which tells them apart.
template <int N> int Input(IPointStore*, POINT*, PointIdList*) {
    return N;
}
void Finish(IPointStore*, PointIdList*) {}
template <int N> int Draw(IPointStore*, HDC, PointIdList*) {
    return N;
}

int NumberOf(const ShapeKind* kind) {
    return kind->Draw(nullptr, nullptr, nullptr);
}

TEST(ShapeKindRegistry, KindsTakeTheirRegistrationIndexAndAreFoundByLowByte) {
    ShapeKind kinds[] = {{Input<0>, Finish, Draw<0>},
                         {Input<1>, Finish, Draw<1>},
                         {Input<2>, Finish, Draw<2>},
                         {Input<3>, Finish, Draw<3>},
                         {Input<4>, Finish, Draw<4>}};
    for (int n = 0; n < 5; ++n) {
        EXPECT_EQ(RegisterShapeKind(&kinds[n]), n);
        kinds[n] = {}; // the registry keeps its own copy
    }

    struct Case {
        int32_t kind;
        int expected; // -1: not registered
    } cases[] = {
        {0, 0},    {1, 1},    {2, 2},  {3, 3},    {4, 4},   {0x103, 3},  {0x7FFFFF01, 1},
        {-256, 0}, {-252, 4}, {5, -1}, {255, -1}, {-1, -1}, {0x105, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const ShapeKind* found = FindShapeKind(c.kind);
        EXPECT_EQ(IsShapeKindRegistered(c.kind), c.expected >= 0);
        if (c.expected < 0) {
            EXPECT_EQ(found, nullptr);
            continue;
        }
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(NumberOf(found), c.expected);
        EXPECT_EQ(found->Input(nullptr, nullptr, nullptr), c.expected);
        EXPECT_EQ(found->Finish, &Finish);
    }
}

TEST(ShapeKindRegistry, KeyWrapsAtOneByte) {
    ShapeKind filler{Input<1>, Finish, Draw<1>};
    while (RegisterShapeKind(&filler) < 255) {
    }
    ASSERT_TRUE(IsShapeKindRegistered(255));

    // With 256 kinds registered the next one lands on key 0.
    ShapeKind late{Input<7>, Finish, Draw<7>};
    EXPECT_EQ(RegisterShapeKind(&late), 256);
    EXPECT_EQ(NumberOf(FindShapeKind(0)), 7);
    EXPECT_EQ(NumberOf(FindShapeKind(1)), 1);
}

} // namespace
