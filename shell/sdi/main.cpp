/*
 * Hands the program's resources to the framework, then gives it control.
 */
#include "platform/framework/app.h"
#include "shell/program_resources.h"
#include "shell/quillo_app.h"

// Global, so that the application object exists before AfxWinMain looks for it.
CQuilloApp theApp;

int main(int argc, char** argv) {
    AfxSetResources(ProgramResources());
    return AfxWinMain(argc, argv);
}
