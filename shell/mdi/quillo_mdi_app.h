// QuilloMDI: several drawings, each in a frame of its own inside the main
// frame; faults the engine passes on go to the crash-report kit.
#pragma once

#include "shell/quillo_app.h"

class CQuilloMdiApp : public CQuilloApp {
public:
    const AfxResources* Resources() const override; // mdi_resources.cpp
    BOOL DoInitInstance() override;                 // mdi_init_instance.cpp
    void OnAppAbout() override;                     // about_box.cpp

protected:
    // Every fault the engine passes on, and every exception that escapes,
    // goes to the crash-report kit under the entry point's label. Once the
    // kit has started the reporter the entry point returns 0 at once;
    // otherwise the fault goes on to the system, which ends the process.
    int GuardEntryPoint(EntryPoint entry, const std::function<int()>& call) override;
};
