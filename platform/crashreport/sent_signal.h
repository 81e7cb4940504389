// Between the handler that catches a sent signal and the recording routine:
// the signal is turned into a fault of the watched thread, so that the
// guards open on it see it, and the routine takes the signal's own context.
#pragma once

#include <sys/types.h>
#include <sys/ucontext.h>

#include "platform/os/seh.h"

struct SentSignal {
    int signal;
    pid_t sender;
    uid_t senderUser;
    const ucontext_t* context; // where the watched thread stood when it arrived
    pid_t receiver;            // the thread the kernel gave it to
};

// The sent signal that record stands for, or null when record is a fault
// of the program's own.
const SentSignal* SentSignalOf(const EXCEPTION_RECORD& record);

// Ends the process once a sent signal has been recorded, without going back
// into the code it interrupted (which may hold a lock, or be inside malloc):
// with status 0, as the program ends after its guard took a fault, when
// reported (the reporter was started); otherwise by the signal itself.
[[noreturn]] void EndAfterSentSignal(bool reported);
