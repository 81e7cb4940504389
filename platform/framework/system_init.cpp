#include "platform/framework/system_init.h"

// Qt's widgets need no registration of control classes.
void InitCommonControls() {}

// There is no component server to start; documents are plain files.
BOOL AfxOleInit() {
    return TRUE;
}

void AfxEnableControlContainer() {}
