// A fresh home for one test process: profile, shell registration and the
// runtime folder go to a scratch folder, and windows stay offscreen.
#pragma once

#include <QString>

// Call first in main(), before any Qt object exists. Returns the folder.
QString UseScratchHome();
