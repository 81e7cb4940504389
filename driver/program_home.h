// Where a program driven by tests, benchmarks or the demo keeps what a user's
// program keeps in the user's home: its profile, its shell registration and
// its runtime files. Windows stay offscreen.
#pragma once

#include <QString>

// Puts those files under root (config/, data/, runtime/, made here). Call
// first in main(), before any Qt object exists.
void UseHome(const QString& root);

// UseHome on a fresh folder that lives as long as the process and is removed
// at its normal end. Returns the folder.
QString UseScratchHome();
