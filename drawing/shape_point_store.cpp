#include "drawing/shape_point_store.h"

// The programs' point store is compiled once, here.
template class BasicShapePointStore<DrawingRoot>;
