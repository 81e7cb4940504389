// The engine's interface as the tree includes it: the installed header
// <quillo/txn.h> and the guards (platform/os/seh.h) that every store write
// inside the tree runs under.
#pragma once

#include <quillo/txn.h>

#include "platform/os/seh.h"
