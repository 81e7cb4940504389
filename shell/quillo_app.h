// CQuilloApp: start-up, the message loop and exit shared by both programs.
// All of the program's own code runs inside InitInstance or Run, each under
// guards that offer every store write to the transaction engine first. Each
// program is a subclass (shell/mdi, shell/sdi) that supplies what differs:
// its resources, its start-up body, its About box and what becomes of a
// fault the engine passes on.
#pragma once

#include <functional>

#include "platform/framework/app.h"

struct AfxResources;

enum class EntryPoint { InitInstance, Run };

class CQuilloApp : public CWinApp {
public:
    // Hands the framework the program's resources and runs it; the process's
    // exit code.
    int Main(int argc, char** argv);

    BOOL InitInstance() override;
    int Run() override;
    // Shuts the engine down; a store with a transaction open stays as it is.
    int ExitInstance() override;

    // The program's menus, accelerators, toolbar, strings, dialogs and
    // icons; the framework takes them before it starts.
    virtual const AfxResources* Resources() const = 0;
    // The start-up body: TRUE when the program started.
    virtual BOOL DoInitInstance() = 0;
    // Shows the program's About box.
    afx_msg virtual void OnAppAbout() = 0;

    DECLARE_MESSAGE_MAP()

protected:
    // Runs an entry point's call under the program's guards: the value of
    // call(), or 0 when a fault ended it. Here every fault is offered to the
    // engine first and what it passes on goes to the system, which ends the
    // process.
    virtual int GuardEntryPoint(EntryPoint entry, const std::function<int()>& call);
};
