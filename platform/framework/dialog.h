// CDialog: a modal dialog built from a dialog template. Enter runs the
// default button (IDOK without one), Esc and the close button IDCANCEL.
#pragma once

#include "platform/framework/wnd.h"

class CDataExchange {
public:
    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
};

// Binds rControl to the dialog's control nIDC.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)

public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

    // The value passed to EndDialog, or -1 when the dialog could not be made.
    virtual INT_PTR DoModal();
    void EndDialog(int nResult);
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    // Runs DoDataExchange to fill the controls; TRUE lets the framework
    // choose the focus.
    virtual BOOL OnInitDialog();

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    afx_msg virtual void OnOK();
    afx_msg virtual void OnCancel();

    DECLARE_MESSAGE_MAP()

    UINT m_nIDHelp;

private:
    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;
    int m_nModalResult = -1;
    BOOL m_bEnded = FALSE;
};
