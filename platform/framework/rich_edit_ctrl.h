// CRichEditCtrl: a multi-line text control, usually bound to a dialog's
// control with DDX_Control. Its text is the window text.
#pragma once

#include "platform/framework/wnd.h"

class CRichEditCtrl : public CWnd {
    DECLARE_DYNAMIC(CRichEditCtrl)

public:
    long GetTextLength() const;
};
