/*
 * Holds the expected values for the single-document program, which the shared tests compare with
 * and branch on through kProgram.
 */
#include "tests/shell/program_facts.h"

const ProgramFacts kProgram{
    .multiDocument = false,
    .registryKey = "Quillo",
    .appName = "Quillo",
    .recentFiles = 5,
    .firstTitle = "Untitled",
    .mainTitle = "Untitled - Quillo",
    .linePrompt = "Insert a line using mouse input",
    .lineTooltip = "Line",
    .aboutCaption = "About Quillo",
    .registersFileType = false,
    .fileFilter = "",
    .fileExtension = "",
};
