// The built plug-in, loaded and initialised once the way the programs do it.
#pragma once

#include <vector>

#include "shapes/contract.h"

struct ShapesLibrary {
    std::vector<ShapeKind> kinds; // in registration order
    std::vector<int> registered;  // what each registration call returned
    bool initResult = false;
};

const ShapesLibrary& LoadShapesLibrary();

enum KindIndex { kLine, kFreehand, kRectangle, kCircle, kEllipse };
