#include "shell/sdi/about_box.h"

#include "shell/quillo_app.h"
#include "shell/resource_ids.h"

CAboutBox::CAboutBox() : CDialog(IDD_ABOUTBOX) {}

void CAboutBox::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ABOUT_TEXT, m_text);
}

BOOL CAboutBox::OnInitDialog() {
    CDialog::OnInitDialog();
    return TRUE;
}

void CQuilloApp::OnAppAbout() {
    CAboutBox aboutBox;
    aboutBox.DoModal();
}
