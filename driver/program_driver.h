// One of the drawing programs, running in this process the way the framework
// runs it, driven as its user drives it: tests, benchmarks and the demo share
// this. Start it (after UseHome or UseScratchHome, program_home.h), find its
// main frame, active view and document, send it commands under the guard of
// engine/txn_guard.h, and let it go idle; modal_answer.h answers its modal boxes.
#pragma once

#include "platform/os/wintypes.h"

class CFrameWnd;
class CQuilloDoc;
class CQuilloView;
class QAction;
class QMainWindow;
class QMenu;
class QString;
struct AfxResources;

// Hands the framework the program's resources and starts its application
// object's Qt side, with the program's name as the only argument, so that
// the program starts with one new document. FALSE when the framework
// refused.
BOOL InitProgram(char* program, const AfxResources* resources);
// Runs the application's InitInstance, the program's start-up; TRUE when
// the program started.
BOOL StartProgram();

// The application's main window; null before start-up made one or after it
// was destroyed.
CFrameWnd* MainFrame();
QMainWindow* MainWindow();
// The view of the active document frame and its document; null when no
// drawing view is active.
CQuilloView* ActiveView();
CQuilloDoc* ActiveDoc();

// Routes command nID from the main frame, as a menu item, key or toolbar
// button does, under RunOrDie.
void SendCommand(UINT nID);

// The main window's menu-bar popup titled title ("&Edit"); null when none is
// shown.
QMenu* MenuBarPopup(const QString& title);
// Opens popup as a click on its title does, so that its items are updated,
// and closes it again.
void OpenPopup(QMenu* popup);
// The item of popup that carries command nID; null when none does.
QAction* MenuAction(QMenu* popup, UINT nID);

// Lets the event loop wait once, which runs idle processing: the frames'
// titles, menus, toolbars and the status text are updated then.
void WaitIdle();
