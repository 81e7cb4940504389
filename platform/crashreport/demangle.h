// C++ symbol names made readable without allocating, for backtraces
// written after a fault.
#pragma once

class ReportText;

// Adds the demangled form of symbol, or symbol itself when it is no C++ name.
void AddDemangled(ReportText& text, const char* symbol);
