#include "view/random_shape.h"

#include "drawing/drawing_rand.h"
#include "drawing/fresh_id.h"
#include "drawing/shape_kind_registry.h"
#include "drawing/shape_point_store.h"

void InsertRandomShape(DrawingRoot* root) {
    // One statement each: the values must be drawn in this order.
    POINT first;
    first.x = DrawingRand() % 1000;
    first.y = DrawingRand() % 1000;
    POINT second;
    second.x = first.x + DrawingRand() % 100;
    second.y = first.y + DrawingRand() % 100;

    const uint32_t id = FreshId(root->shapes);
    ShapeRecord& shape = root->shapes[id];
    shape.kind = DrawingRand() % 5;

    ShapePointStore store(root, &shape);
    if (const ShapeKind* kind = FindShapeKind(shape.kind)) {
        kind->Input(&store, &first, store.View());
        kind->Input(&store, &second, store.View());
        kind->Finish(&store, store.View());
    }
}
