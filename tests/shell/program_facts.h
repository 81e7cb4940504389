// What the two programs' shells are expected to do differently; each test
// executable defines the facts of its own program.
#pragma once

#include <QString>

struct ProgramFacts {
    bool multiDocument;
    QString registryKey;
    QString appName;
    int recentFiles;
    QString firstTitle; // the first document's title
    QString mainTitle;  // the main window's, with that document open
    QString linePrompt; // the Line button's status-bar prompt
    QString lineTooltip;
    QString aboutCaption;
    bool registersFileType; // and accepts files dropped on its main window
    QString fileFilter;     // the file dialogs' filter for drawings, empty for none
    QString fileExtension;  // of the drawings' file type, empty for none
};

extern const ProgramFacts kProgram;
