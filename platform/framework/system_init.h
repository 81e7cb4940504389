// Start-up calls of Windows programs that have nothing to do here: they
// succeed at once.
#pragma once

#include "platform/framework/types.h"

void InitCommonControls();
BOOL AfxOleInit();
void AfxEnableControlContainer();
