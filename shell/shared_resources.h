// Resources that both programs carry unchanged.
#pragma once

#include "platform/framework/resources.h"

// Toolbar 128.
ToolbarResource MainToolbar();
// Accelerator table 128.
AcceleratorResource MainAccelerators();
// The menu of a program with a document open.
std::vector<MenuItem> DocumentMenu();
// Icon 128.
IconResource MainIcon();
