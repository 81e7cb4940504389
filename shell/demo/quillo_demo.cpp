// QuilloDemo: QuilloMDI's own application, run offscreen through its real
// command routing, for machines without a display. Usage: QuilloDemo <folder>
// writes a saved drawing, a printed PDF and a picture of the main window
// there, and keeps the program's profile there too.
#include "shell/demo/demo_steps.h"
#include "shell/mdi/quillo_mdi_app.h"
#include "driver/program_driver.h"
#include "driver/program_home.h"

#include <QDir>
#include <QTimer>

#include <cstdio>

CQuilloMdiApp theApp;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: QuilloDemo <output folder>\n");
        return 2;
    }
    QDir out(QDir::current().absoluteFilePath(argv[1]));
    if (!out.mkpath(".")) {
        std::fprintf(stderr, "QuilloDemo: cannot make %s\n", argv[1]);
        return 2;
    }
    UseHome(out.filePath("home"));
    if (!InitProgram(argv[0], theApp.Resources()) || !StartProgram())
        return 1;
    QTimer::singleShot(0, [&out] { RunDemoSteps(out); });
    const int code = theApp.Run();
    std::printf("QuilloMDI ended with exit code %d\n", code);
    return code;
}
