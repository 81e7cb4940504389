#include "shell/sdi/about_box.h"

#include "shell/sdi/quillo_sdi_app.h"
#include "shell/resource_ids.h"

#include <QFile>
#include <QTextEdit>

namespace {

// The program's About page among its resources; its picture is one of them
// too, named by its resource path, which the text area loads.
const char kAboutPage[] = ":/html/about.html";

} // namespace

CAboutBox::CAboutBox() : CDialog(IDD_ABOUTBOX) {}

void CAboutBox::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ABOUT_TEXT, m_text);
}

// The text area shows the About page in place of the template's
// placeholder; without the page the placeholder stays.
BOOL CAboutBox::OnInitDialog() {
    CDialog::OnInitDialog();
    QFile page(kAboutPage);
    auto* area = qobject_cast<QTextEdit*>(m_text.m_hWnd);
    if (area && page.open(QIODevice::ReadOnly))
        area->setHtml(QString::fromUtf8(page.readAll()));
    return TRUE;
}

void CQuilloSdiApp::OnAppAbout() {
    CAboutBox aboutBox;
    aboutBox.DoModal();
}
