// The application object of a QuilloMDI test program.
#include "shell/mdi/quillo_mdi_app.h"

namespace {
CQuilloMdiApp theProgram;
} // namespace

CQuilloApp& theApp = theProgram;
