// The program's real application object, started the way the framework
// starts it, and the means to drive it as its user would.
#pragma once

#include "engine/txn.h"
#include "shell/quillo_app.h"

#include <QString>

#include <functional>
#include <vector>

class CDocument;
class CFrameWnd;
class QMainWindow;

extern CQuilloApp theApp;

// Runs InitInstance on the first call of the process; TRUE when it started.
BOOL StartApp();

// What start-up left, seen before any test acted.
struct StartUpState {
    size_t documents;
    QString documentTitle;
    QString windowTitle;
    StoreId store;
    bool emptyDrawing;
    int32_t undoNumber;
};
const StartUpState& StartUpSeen();

// Runs body under the guard of the program's entry points, as everything the
// program does runs, so that the store writes of commands are captured.
void Guarded(const std::function<void()>& body);

// Routes command nID from the main frame, as a menu item or key does.
void SendCommand(UINT nID);

CFrameWnd* MainFrame();
QMainWindow* MainWindow();

// Every open document, in the order of their frames.
std::vector<CDocument*> OpenDocuments();
