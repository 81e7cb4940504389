/*
 * Runs the About box modally when the application's About command arrives.
 */
#include "shell/mdi/about_box.h"

#include "shell/mdi/quillo_mdi_app.h"
#include "shell/resource_ids.h"

CAboutBox::CAboutBox() : CDialog(IDD_ABOUTBOX) {}

void CQuilloMdiApp::OnAppAbout() {
    CAboutBox aboutBox;
    aboutBox.DoModal();
}
