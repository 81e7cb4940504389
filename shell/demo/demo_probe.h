// What the demo reads off QuilloMDI's main frame after each step, as a user
// would read it, and how it answers the program's modal windows.
#pragma once

#include <QString>

#include <functional>

class CFrameWnd;
class CQuilloDoc;
class CQuilloView;
class QWidget;

CFrameWnd* MainFrame();
CQuilloView* ActiveView();
CQuilloDoc* ActiveDoc();

// Lets the event loop wait once, which runs idle processing: the frame's
// title, its toolbar and with it the status text are updated then.
void WaitIdle();
// The message pane after idle processing (which sends the status text),
// and the Undo and Redo items as the opened Edit menu shows them.
QString StateLine();

// Runs open, which waits in a modal window, and offers that window to answer
// from inside its event loop until answer returns true (it has closed it).
void AnswerModal(const std::function<void()>& open,
                 const std::function<bool(QWidget*)>& answer);
