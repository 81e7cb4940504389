// Where a new frame's window opens. What its creation leaves to the system
// (CW_USEDEFAULT) gets the usual defaults: a main frame a large share of the
// screen, a child frame a large share of the MDI client area, each new child
// cascaded down and right from the one opened before it.
#pragma once

#include "platform/framework/wnd.h"

class QMdiArea;
class QMdiSubWindow;

// A top-level frame window, still hidden.
void AfxPlaceFrameWindow(QWidget* window, const CREATESTRUCT& cs);
// A child frame just added to the area, still hidden; the area's open
// children are the ones it cascades from.
void AfxPlaceChildFrame(QMdiSubWindow* child, QMdiArea* area, const CREATESTRUCT& cs);
