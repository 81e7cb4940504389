/*
 * Lets the framework create CChildFrame at run time through its class.
 */
#include "shell/mdi/child_frame.h"

IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)

BOOL CChildFrame::PreCreateWindow(CREATESTRUCT& cs) {
    return CMDIChildWnd::PreCreateWindow(cs) ? TRUE : FALSE;
}
