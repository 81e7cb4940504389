// A thread's registers as a signal or getcontext left them, copied out so
// that they outlive the frame that held them.
#pragma once

#include <sys/ucontext.h>

#include <cstddef>
#include <cstdint>

class ReportText;

#if !defined(__x86_64__)
#error "crash reports know the registers of x86-64 only"
#endif

struct MachineState {
    gregset_t gregs;
    struct _libc_fpstate fp;
    bool hasFp;
    // Taken by getcontext, which saves only some registers: the others are
    // zero and marked as not captured.
    bool partial;
};

// Who filled the context: a signal's handler gets every register,
// getcontext (where a C++ exception was offered) only the callee-saved
// ones, the argument registers, and the stack and instruction pointers.
enum class ContextSource { Signal, GetContext };

void CopyMachineState(const ucontext_t& context, ContextSource source, MachineState* out);
uintptr_t InstructionPointer(const MachineState& state);
uintptr_t StackPointer(const MachineState& state);

// For a frame with nothing to unwind it by (a call to an address in no
// module): the return address that the call left at the top of the stack,
// and the context of the caller, at that address with the stack past it.
uintptr_t StackTopAddress(const ucontext_t& context);
void ReturnTo(ucontext_t* context, uintptr_t returnAddress);

// Three registers a line, named as the debugger names them; those not
// captured say so.
void AddRegisters(ReportText& text, const MachineState& state);

// The minidump thread context of the state; kMinidumpContextSize bytes.
inline constexpr size_t kMinidumpContextSize = 1232;
void FillMinidumpContext(const MachineState& state, void* out);
inline constexpr uint16_t kMinidumpArchitecture = 9; // AMD64
