// The frame of one QuilloMDI document.
#pragma once

#include "platform/framework/mdi.h"

class CChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CChildFrame)

public:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
};
