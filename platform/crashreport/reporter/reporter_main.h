// The reporter program's body, callable from tests: parses the command line,
// refuses a wrong one with a message, else shows the report until closed.
#pragma once

#include <QStringList>

// args excludes the program name. Returns the program's exit code: 0 after
// the window closed, 2 for a refused command line. Needs a QApplication.
int RunReporter(const QStringList& args);
