// The guard stack shared by the fault handler and SehTry: one frame per open
// guard, living in SehTry's own stack frame, linked innermost first.
#pragma once

#include <csetjmp>

#include "platform/os/seh.h"

struct SehFrame {
    sigjmp_buf unwind;
    SehFilter filter;
    void* filterArg;
    SehFrame* outer;
};

// Initial-exec so that the fault handler reaches it without calling into the
// dynamic loader.
extern thread_local constinit SehFrame* t_sehTop __attribute__((tls_model("initial-exec")));

// Asks the filter of `from` and then those of the guards outside it. Returns
// the guard whose filter chose to handle the exception, or null when all
// passed it on or (resumable only) one chose to resume; *resumed tells which.
// A filter that throws ends the process: the guard stack would be left wrong.
SehFrame* SehSearch(SehFrame* from, EXCEPTION_POINTERS* info, bool resumable,
                    bool* resumed) noexcept;

// Installs the fault handlers once per process and gives the calling thread
// its alternate signal stack.
void SehPrepareThread();
