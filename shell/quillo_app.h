// CQuilloApp: start-up, the message loop and exit of either program. All of
// the program's own code runs inside InitInstance or Run, each under guards
// that offer every store write to the transaction engine first.
#pragma once

#include "platform/framework/app.h"

class CQuilloApp : public CWinApp {
public:
    BOOL InitInstance() override;
    int Run() override;
    // Shuts the engine down; a store with a transaction open stays as it is.
    int ExitInstance() override;

    // The start-up body, which differs between the programs.
    virtual BOOL DoInitInstance();

    afx_msg void OnAppAbout();

    DECLARE_MESSAGE_MAP()
};
