// The reporter program's body, callable from tests: parses the command line,
// refuses a wrong one with a message, else shows the report until closed.
#pragma once

#include <QStringList>

// args excludes the program name. Returns the program's exit code: 0 after
// the window closed, 2 for a refused command line. Needs a QApplication.
int RunReporter(const QStringList& args);

// Whether anyone can see the reporter's window: not on the offscreen and
// minimal platforms that headless runs and tests use. Needs a QApplication.
bool UserCanSeeWindows();

// For when no one can: writes what the window would show (the summary and
// the report) to standard error and returns at once, 0, or 2 for a refused
// command line, rather than waiting for a Close that never comes.
int ReportToStandardError(const QStringList& args);
