// The resource set of the program being built; main() registers it before
// the framework starts.
#pragma once

#include "platform/framework/resources.h"

const AfxResources* ProgramResources();
