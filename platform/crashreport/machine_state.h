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
};

void CopyMachineState(const ucontext_t& context, MachineState* out);
uintptr_t InstructionPointer(const MachineState& state);
uintptr_t StackPointer(const MachineState& state);

// For a frame with nothing to unwind it by (a call to an address in no
// module): the return address that the call left at the top of the stack,
// and the context of the caller, at that address with the stack past it.
uintptr_t StackTopAddress(const ucontext_t& context);
void ReturnTo(ucontext_t* context, uintptr_t returnAddress);

// One register a line pair, named as the debugger names them.
void AddRegisters(ReportText& text, const MachineState& state);

// The minidump thread context of the state; kMinidumpContextSize bytes.
inline constexpr size_t kMinidumpContextSize = 1232;
void FillMinidumpContext(const MachineState& state, void* out);
inline constexpr uint16_t kMinidumpArchitecture = 9; // AMD64
