// Accelerator tables: each entry becomes a key of the frame's window that
// sends its command to the frame.
#pragma once

#include "platform/framework/resources.h"

#include <QKeySequence>

class CFrameWnd;

void AfxInstallAccelerators(const AcceleratorResource& table, CFrameWnd* pFrame);

// The key sequence of one entry; empty for a key the table cannot name.
QKeySequence AfxAccelKeySequence(const ACCEL& accel);
