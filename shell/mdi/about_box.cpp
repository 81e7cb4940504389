/*
 * Opens a modal dialog from the IDD_ABOUTBOX template and ignores its result.
 */
#include "shell/mdi/about_box.h"

#include "shell/quillo_app.h"
#include "shell/resource_ids.h"

CAboutBox::CAboutBox() : CDialog(IDD_ABOUTBOX) {}

void CQuilloApp::OnAppAbout() {
    CAboutBox aboutBox;
    aboutBox.DoModal();
}
