/*
 * Brings the program up, from libraries and settings through the document template and main frame
 * to the first command and the recovery offer. Each step relies on earlier ones, and returning
 * FALSE tells the framework that start-up failed.
 */
#include "shell/mdi/quillo_mdi_app.h"

#include "drawing/quillo_doc.h"
#include "platform/framework/command_line.h"
#include "platform/framework/doc_template.h"
#include "platform/framework/message_box.h"
#include "platform/framework/system_init.h"
#include "shell/mdi/child_frame.h"
#include "shell/mdi/main_frame.h"
#include "shell/recovery_offer.h"
#include "shell/resource_ids.h"
#include "shell/shape_plugin.h"
#include "view/quillo_view.h"

BOOL CQuilloMdiApp::DoInitInstance() {
    InitCommonControls();
    CWinApp::InitInstance();
    if (!AfxOleInit()) {
        AfxMessageBox(IDP_OLE_INIT_FAILED);
        return FALSE;
    }
    AfxEnableControlContainer();

    SetRegistryKey(_T("Local AppWizard-Generated Applications"));
    LoadStdProfileSettings(6);

    // Every document and view must see the complete set of shape kinds.
    if (!BindShapePlugin())
        return FALSE;

    auto* pTemplate = new CMultiDocTemplate(IDR_QUILLOTYPE, RUNTIME_CLASS(CQuilloDoc),
                                            RUNTIME_CLASS(CChildFrame), RUNTIME_CLASS(CQuilloView));
    // The template must be registered before ProcessShellCommand, which looks among the registered
    // templates for one to make or open a document with.
    AddDocTemplate(pTemplate);

    auto* pMainFrame = new CMainFrame;
    if (!pMainFrame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
        delete pMainFrame;
        return FALSE;
    }
    m_pMainWnd = pMainFrame;

    m_pMainWnd->DragAcceptFiles(TRUE);
    EnableShellOpen();
    RegisterShellFileTypes(TRUE);

    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    if (!ProcessShellCommand(cmdInfo))
        return FALSE;

    pMainFrame->ShowWindow(m_nCmdShow);
    pMainFrame->UpdateWindow();
    // Last, because recovered drawings open through the template inside the main frame, which also
    // owns the question box.
    OfferRecovery(pTemplate);
    return TRUE;
}
