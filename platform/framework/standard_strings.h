// The framework's standard strings: prompts of its own commands, the idle
// message, the key-state indicators and its dialog texts.
#pragma once

#include "platform/framework/types.h"

// Null when the framework has no string nID.
LPCTSTR AfxFindStandardString(UINT nID);
