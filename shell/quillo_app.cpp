#include "shell/quillo_app.h"

#include "engine/txn.h"
#include "engine/txn_guard.h"
#include "platform/framework/resources.h"
#include "platform/framework/standard_ids.h"

BEGIN_MESSAGE_MAP(CQuilloApp, CWinApp)
ON_COMMAND(ID_APP_ABOUT, &CQuilloApp::OnAppAbout)
ON_COMMAND(ID_FILE_NEW, &CWinApp::OnFileNew)
ON_COMMAND(ID_FILE_OPEN, &CWinApp::OnFileOpen)
ON_COMMAND(ID_FILE_PRINT_SETUP, &CWinApp::OnFilePrintSetup)
END_MESSAGE_MAP()

int CQuilloApp::Main(int argc, char** argv) {
    AfxSetResources(Resources());
    return AfxWinMain(argc, argv);
}

BOOL CQuilloApp::InitInstance() {
    // When a fault ends the body, the guard yields 0, which is FALSE here and so counts as failed
    // start-up.
    return GuardEntryPoint(EntryPoint::InitInstance, [this] { return int(DoInitInstance()); });
}

int CQuilloApp::Run() {
    return GuardEntryPoint(EntryPoint::Run, [this] { return CWinApp::Run(); });
}

int CQuilloApp::ExitInstance() {
    // Refused while a store has a transaction open: nothing is released then,
    // and the program ends all the same, its memory going with the process.
    (void)TxnShutdown();
    return CWinApp::ExitInstance();
}

int CQuilloApp::GuardEntryPoint(EntryPoint, const std::function<int()>& call) {
    int result = 0;
    RunOrDie([&] { result = call(); });
    return result;
}
