// Between the handler that catches a sent signal and the recording routine:
// the signal is turned into a fault of the receiving thread, so that the
// guards open on it see it, and the routine takes the signal's own context.
#pragma once

#include <sys/types.h>
#include <sys/ucontext.h>

#include "platform/os/seh.h"

struct SentSignal {
    int signal;
    pid_t sender;
    uid_t senderUser;
    const ucontext_t* context; // where the thread stood when it arrived
};

// The sent signal that record stands for, or null when record is a fault
// of the program's own.
const SentSignal* SentSignalOf(const EXCEPTION_RECORD& record);
