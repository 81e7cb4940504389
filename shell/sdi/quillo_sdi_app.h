// Quillo: one drawing in the main frame, its document reused by New and
// Open; nothing outside the engine's filter guards it.
#pragma once

#include "shell/quillo_app.h"

class CQuilloSdiApp : public CQuilloApp {
public:
    const AfxResources* Resources() const override; // sdi_resources.cpp
    BOOL DoInitInstance() override;                 // sdi_init_instance.cpp
    void OnAppAbout() override;                     // about_box.cpp
};
