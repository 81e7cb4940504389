// The About box of Quillo: a text area and a copyright line.
#pragma once

#include "platform/framework/dialog.h"
#include "platform/framework/rich_edit_ctrl.h"

class CAboutBox : public CDialog {
public:
    CAboutBox();

    BOOL OnInitDialog() override;

protected:
    CRichEditCtrl m_text;

    void DoDataExchange(CDataExchange* pDX) override;
};
