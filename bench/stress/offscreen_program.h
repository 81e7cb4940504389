// QuilloMDI's own application, started offscreen in this process through the
// program driver, with the view at the size the benchmarks draw at.
#pragma once

#include "drawing/quillo_doc.h"
#include "driver/program_driver.h"
#include "engine/txn_guard.h"
#include "view/quillo_view.h"

#include <QSize>

// Call first in main(), before any Qt object exists: a scratch home, then
// start-up with one new document, whose view gets clientSize. False when the
// program did not start or the view cannot have that size.
bool StartWithViewSize(char* program, QSize clientSize);

// Gives the active document a new empty drawing in a new store, as the
// single-document program's File New does; the old store goes with its
// history.
void NewDrawing();
