#include "shapes/kinds.h"

namespace {

// Registration order is the kind index the programs rely on.
ShapeKind kKinds[] = {
    {TwoPointInput, NoFinish, DrawPolyline},             // line
    {FreehandInput, FreehandFinish, DrawMarkedPolyline}, // freehand
    {TwoPointInput, NoFinish, DrawGradientRect},         // rectangle
    {TwoPointInput, NoFinish, DrawCircle},               // circle
    {TwoPointInput, NoFinish, DrawEllipse},              // ellipse
};

} // namespace

extern "C" __attribute__((visibility("default"))) bool
DrawDllInit(int (*registerShapeKind)(ShapeKind* kind)) {
    for (ShapeKind& kind : kKinds)
        registerShapeKind(&kind);
    return true;
}
