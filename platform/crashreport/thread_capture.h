// Holds the process's other threads still, each inside a signal handler
// that copied its registers, while a dump reads their stacks. Plain system
// calls and fixed tables only: made for the aftermath of a fault.
#pragma once

#include <sys/types.h>

#include <cstddef>

#include "platform/crashreport/machine_state.h"

struct CapturedThread {
    pid_t tid;
    MachineState state;
};

// Stops every thread of the process but the caller and returns how many
// answered; their registers are in threads()[0..n). A thread that does not
// answer within a short wait (one that blocks the signal, say) is left out.
// At most one capture at a time per process.
size_t StopOtherThreads(const CapturedThread** threads);

// Lets the stopped threads go on.
void ReleaseOtherThreads();
