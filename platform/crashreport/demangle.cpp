// libiberty's callback demangler takes no memory from the heap, unlike
// __cxa_demangle. Its header must come before any that declares basename.
#include <libiberty/demangle.h>

#include "platform/crashreport/demangle.h"
#include "platform/crashreport/report_text.h"

namespace {

void AddPiece(const char* piece, size_t length, void* text) {
    static_cast<ReportText*>(text)->Add(piece, length);
}

} // namespace

void AddDemangled(ReportText& text, const char* symbol) {
    const size_t before = text.Size();
    if (cplus_demangle_v3_callback(symbol, DMGL_PARAMS | DMGL_ANSI, AddPiece, &text))
        return;
    // A failed demangling may have added part of a name.
    text.Truncate(before);
    text.Add(symbol);
}
