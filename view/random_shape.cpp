#include "view/random_shape.h"

#include "drawing/drawing_rand.h"
#include "drawing/shape_driver.h"

void InsertRandomShape(DrawingRoot* root, ChangeJournal* journal) {
    // One statement each: the values must be drawn in this order.
    POINT first;
    first.x = DrawingRand() % 1000;
    first.y = DrawingRand() % 1000;
    POINT second;
    second.x = first.x + DrawingRand() % 100;
    second.y = first.y + DrawingRand() % 100;
    const POINT gesture[] = {first, second};
    InsertFinishedShape(
        root, journal, [] { return DrawingRand() % 5; }, gesture);
}
