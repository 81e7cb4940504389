/*
 * Starts the multi-document program by passing control to its application object.
 */
#include "shell/mdi/quillo_mdi_app.h"

CQuilloMdiApp theApp;

int main(int argc, char** argv) {
    return theApp.Main(argc, argv);
}
