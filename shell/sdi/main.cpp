/*
 * Starts the single-document program by passing control to its application object.
 */
#include "shell/sdi/quillo_sdi_app.h"

CQuilloSdiApp theApp;

int main(int argc, char** argv) {
    return theApp.Main(argc, argv);
}
