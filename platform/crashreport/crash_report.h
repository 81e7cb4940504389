// The crash-report kit: records a fault or an exception that nothing else in
// the program handles, as a text report and a minidump beside the program,
// and hands both to the reporter program XCrashReport.
//
// Files, in the program's own folder, or in $XDG_CACHE_HOME/<program> (else
// ~/.cache/<program>) when that folder cannot be written:
//   ERRORLOG.TXT  label, exception code and address, faulting module and
//                 offset, registers, symbolised backtrace of the faulting
//                 thread, and the folder the report is in;
//   CRASH.DMP     a minidump: system information, every thread's registers
//                 and stack, the module list with build ids, the exception.
//
// The reporter is the program XCrashReport beside this one, started in the
// report's folder with the arguments
//   /a PROGRAM /m MODULE /o OFFSET /f CRASH.DMP /f ERRORLOG.TXT
// each its own argv entry; MODULE is the file that holds the faulting
// address and OFFSET (decimal) the address's distance from its load base,
// or, for an address in no module (a jump to a bad one), MODULE is empty
// and OFFSET the address itself.
#pragma once

#include "platform/os/seh.h"

/* Recording ****************************************************************/

// A guard's filter: records the exception under label (the entry point it
// happened in, say) and starts the reporter. Returns 1 when the reporter was
// started: the caller unwinds and ends the program itself. Returns 0 when it
// was not (no reporter beside the program, a debugger attached: the report
// is written all the same), and on every call after the first, which records
// nothing: the exception goes on to the system's default handling.
//
// Safe where it runs from a fault's signal handler: it takes no memory from
// the heap, no lock, and writes with plain system calls. The process's other
// threads are held still while the dump reads their stacks.
int RecordExceptionInfo(EXCEPTION_POINTERS* info, const char* label);

/* Signals from other processes *********************************************/

// A SIGSEGV or SIGBUS that another process sends to the calling thread is
// then recorded like a fault of that thread, by the guards open on it at the
// time (crash reporters treat such signals as crashes). Call on the
// user-interface thread before the first guard of the process opens: the
// guards pass sent signals to the disposition that was there before them.
// Returns false, and changes nothing, when a guard or another handler is
// already in place.
bool WatchSentSignals();
