// CRASH.DMP: a minidump of the process as a fault left it, written with
// plain system calls from fixed tables.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>

#include "platform/crashreport/machine_state.h"
#include "platform/crashreport/thread_capture.h"
#include "platform/os/seh.h"

class ProcessMaps;

struct DumpContent {
    // The exception as the guards saw it, and the signal that Linux readers
    // expect as its code (SIGSEGV for an access violation, SIGABRT for a
    // C++ exception that nothing caught).
    const EXCEPTION_RECORD* record;
    uint32_t signal;
    pid_t faultingThread;
    const MachineState* faultingState;
    const CapturedThread* otherThreads;
    size_t otherThreadCount;
    const ProcessMaps* maps;
    const char* procStatus; // the text of /proc/self/status
    size_t procStatusSize;
};

// Writes the dump to fd from its start: system information, every thread's
// context and stack memory (the faulting thread first), the module list with
// build ids, the exception record, the process id and the process's status
// and memory map.
// Returns false when a write failed; what was written may then be cut short.
bool WriteMinidump(int fd, const DumpContent& content);
