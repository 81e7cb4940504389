// The state of the lock keys and modifiers, as GetKeyState reports it: bit
// 0 set while a lock key is toggled on, bit 15 while a key is held.
#pragma once

#include "platform/framework/types.h"

class QKeyEvent;

SHORT GetKeyState(int nVirtKey);

// Every key event from the window system passes through here once, since
// Qt has no query for the lock keys' state.
void AfxTrackKeyEvent(const QKeyEvent* event);
