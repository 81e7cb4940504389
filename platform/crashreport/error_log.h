// ERRORLOG.TXT: what a person reads about a crash, written with plain
// system calls from fixed buffers.
#pragma once

#include <sys/types.h>
#include <sys/ucontext.h>

#include "platform/crashreport/machine_state.h"
#include "platform/os/seh.h"

class ProcessMaps;
struct Module;
struct ThrowTrace;

struct LogContent {
    const char* label;
    const EXCEPTION_RECORD* record;
    // Where the faulting thread stood: a signal's context, or the one taken
    // where a C++ exception was offered to the guards.
    const ucontext_t* context;
    bool signalContext;
    // Where a C++ exception was thrown, when that was seen.
    const ThrowTrace* thrown;
    // Set for a signal that another process sent: its description.
    const char* sentBy;
    pid_t thread;
    // The faulting address and the module that holds it (null outside all).
    uintptr_t address;
    const Module* module;
    const ProcessMaps* maps;
    const char* programPath;
    const char* reportFolder;
    // Set when the program's own folder could not take the report.
    const char* refusedFolder;
};

// Writes the report: label, exception code and address, faulting module and
// offset, registers and a symbolised backtrace of the faulting thread (for
// a C++ exception, of its throw first).
// Returns false when a write failed.
bool WriteErrorLog(int fd, const LogContent& content);
