// The application object of a Quillo test program.
#include "shell/sdi/quillo_sdi_app.h"

namespace {
CQuilloSdiApp theProgram;
} // namespace

CQuilloApp& theApp = theProgram;
