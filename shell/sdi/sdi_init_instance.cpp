#include "shell/sdi/quillo_sdi_app.h"

#include "drawing/quillo_doc.h"
#include "platform/framework/command_line.h"
#include "platform/framework/doc_template.h"
#include "shell/recovery_offer.h"
#include "shell/resource_ids.h"
#include "shell/sdi/main_frame.h"
#include "shell/shape_plugin.h"
#include "view/quillo_view.h"

BOOL CQuilloSdiApp::DoInitInstance() {
    SetRegistryKey(_T("Quillo"));
    LoadStdProfileSettings(5);

    // Every document and view must see the complete set of shape kinds.
    if (!BindShapePlugin())
        return FALSE;

    auto* pTemplate = new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CQuilloDoc),
                                             RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CQuilloView));
    AddDocTemplate(pTemplate);

    // Creates the main frame, the view and the first document.
    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    if (!ProcessShellCommand(cmdInfo))
        return FALSE;

    m_pMainWnd->ShowWindow(SW_SHOW);
    m_pMainWnd->UpdateWindow();
    OfferRecovery(pTemplate);
    return TRUE;
}
