// Binding of the QuilloShapes plug-in, which supplies every shape kind.
#pragma once

#include "platform/os/wintypes.h"

// Loads the library by its file name and lets it register its kinds. Tells
// the user and returns FALSE when the library or its entry is missing; the
// library stays loaded for the life of the process.
BOOL BindShapePlugin();
