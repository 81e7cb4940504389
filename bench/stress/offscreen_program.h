// QuilloMDI's own application, started offscreen in this process, and the
// means to drive its active document and view as the user does: commands
// routed from the main frame, under the guard every store write needs.
#pragma once

#include "drawing/quillo_doc.h"
#include "platform/os/wintypes.h"
#include "view/quillo_view.h"

#include <QSize>

#include <cstdint>
#include <functional>

// Call first in main(), before any Qt object exists: a scratch home for the
// program's profile and shell registration, and no display. Then runs
// InitInstance, with one new document, and gives its view clientSize.
// False when the program did not start.
bool StartProgram(char* program, QSize clientSize);

CQuilloView* ActiveView();
CQuilloDoc* ActiveDoc();

// Runs body under a guard whose filter is TxnFaultFilter, as the program's
// entry points do, counting the faults the engine resumed: one per page a
// transaction captured.
void Guarded(const std::function<void()>& body);
// Pages captured under Guarded since the process started, and the time
// spent inside TxnFaultFilter for them.
int64_t CapturedPages();
double SecondsInFaultFilter();

// While set, every captured page's before image is handed over, with the
// number of the transaction that captured it (inside the fault's filter).
using CaptureTap = std::function<void(int32_t txn, uintptr_t page)>;
void SetCaptureTap(CaptureTap tap);

// Routes command nID from the main frame, as a menu item, key or toolbar
// button does, under Guarded.
void SendCommand(UINT nID);

// Gives the active document a new empty drawing in a new store, as the
// single-document program's File New does; the old store goes with its
// history.
void NewDrawing();
