// The About box of QuilloMDI.
#pragma once

#include "platform/framework/dialog.h"

class CAboutBox : public CDialog {
public:
    CAboutBox();
};
