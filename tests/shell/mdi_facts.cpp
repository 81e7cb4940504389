/*
 * Holds the values expected of QuilloMDI; the extern declaration in the header gives this const
 * object external linkage, so the tests can use it.
 */
#include "tests/shell/program_facts.h"

const ProgramFacts kProgram{
    .multiDocument = true,
    .registryKey = "Local AppWizard-Generated Applications",
    .appName = "QuilloMDI",
    .recentFiles = 6,
    .firstTitle = "Quillo1",
    .mainTitle = "QuilloMDI - Quillo1",
    .linePrompt = "",
    .lineTooltip = "",
    .aboutCaption = "About QuilloMDI",
    .registersFileType = true,
    .fileFilter = "QuilloMDI Files (*.qlo)",
    .fileExtension = ".qlo",
};
