// The program's real application object, started once per test process
// through the program driver, and what its start-up left.
#pragma once

#include "driver/program_driver.h"
#include "engine/txn.h"
#include "engine/txn_guard.h"
#include "shell/quillo_app.h"

#include <QString>
#include <QStringList>

#include <vector>

class CDocument;

// The program's subclass of it, defined in mdi_app.cpp or sdi_app.cpp.
extern CQuilloApp& theApp;

// Runs StartProgram on the first call of the process; TRUE when it started.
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

// Every open document, in the order of their frames.
std::vector<CDocument*> OpenDocuments();

// The recent-file list as the profile keeps it, newest first.
QStringList RecentFiles();
