/*
 * Copies a thread's registers out of a ucontext_t, then renders the copy as log text or as a
 * minidump context. CopyMachineState must run first: it sets the partial and hasFp flags that the
 * rendering goes by. StackTopAddress and ReturnTo work on the ucontext_t itself, because the
 * backtrace is unwound from that.
 */
#include "platform/crashreport/machine_state.h"

#include <cstring>

#include "platform/crashreport/minidump_format.h"
#include "platform/crashreport/report_text.h"

namespace {

// What glibc's getcontext stores; the x87 environment and MXCSR it keeps
// too are not worth a partial floating-point state.
constexpr int kSavedByGetcontext[] = {REG_RBX, REG_RBP, REG_R12, REG_R13, REG_R14, REG_R15,
                                      REG_RDI, REG_RSI, REG_RDX, REG_RCX, REG_RSP, REG_RIP};

// Keeps a register that really held 0 apart from one that getcontext did not store.
bool Captured(const MachineState& state, int index) {
    if (!state.partial)
        return true;
    for (int saved : kSavedByGetcontext)
        if (saved == index)
            return true;
    return false;
}

} // namespace

void CopyMachineState(const ucontext_t& context, ContextSource source, MachineState* out) {
    out->partial = source == ContextSource::GetContext;
    if (out->partial) {
        // getcontext leaves the other slots as they were in memory, so only the listed ones are
        // copied, over zeros.
        memset(out->gregs, 0, sizeof out->gregs);
        for (int saved : kSavedByGetcontext)
            out->gregs[saved] = context.uc_mcontext.gregs[saved];
    } else {
        memcpy(out->gregs, context.uc_mcontext.gregs, sizeof out->gregs);
    }
    // When hasFp is false, fp stays unset; readers must test the flag first.
    out->hasFp = !out->partial && context.uc_mcontext.fpregs != nullptr;
    if (out->hasFp)
        memcpy(&out->fp, context.uc_mcontext.fpregs, sizeof out->fp);
}

uintptr_t InstructionPointer(const MachineState& state) {
    return uintptr_t(state.gregs[REG_RIP]);
}

uintptr_t StackPointer(const MachineState& state) {
    return uintptr_t(state.gregs[REG_RSP]);
}

uintptr_t StackTopAddress(const ucontext_t& context) {
    return uintptr_t(context.uc_mcontext.gregs[REG_RSP]);
}

// Does what a ret instruction would: with rsp at 0x7ff0, the caller resumes with 0x7ff8.
void ReturnTo(ucontext_t* context, uintptr_t returnAddress) {
    context->uc_mcontext.gregs[REG_RIP] = greg_t(returnAddress);
    context->uc_mcontext.gregs[REG_RSP] += greg_t(sizeof(uintptr_t));
}

void AddRegisters(ReportText& text, const MachineState& state) {
    static constexpr struct {
        const char* name;
        int index;
    } kRegisters[] = {
        {"rax", REG_RAX}, {"rbx", REG_RBX}, {"rcx", REG_RCX}, {"rdx", REG_RDX},
        {"rsi", REG_RSI}, {"rdi", REG_RDI}, {"rbp", REG_RBP}, {"rsp", REG_RSP},
        {"r8", REG_R8},   {"r9", REG_R9},   {"r10", REG_R10}, {"r11", REG_R11},
        {"r12", REG_R12}, {"r13", REG_R13}, {"r14", REG_R14}, {"r15", REG_R15},
        {"rip", REG_RIP}, {"eflags", REG_EFL},
    };
    int column = 0;
    for (const auto& reg : kRegisters) {
        // Names start at columns 2, 32 and 60, values at 10, 38 and 66.
        text.PadTo(column == 0 ? 2 : column * 28 + 4).Add(reg.name).Add(" ").PadTo(column * 28 + 10);
        if (Captured(state, reg.index))
            text.AddHex(uint64_t(state.gregs[reg.index]), 16);
        else
            text.Add("(not captured)");
        if (++column == 3) {
            text.Add("\n");
            column = 0;
        }
    }
    // Eighteen registers fill six lines, so this acts only if the table's length stops being a
    // multiple of three.
    if (column)
        text.Add("\n");
}

// The record is built in an aligned local and copied out as bytes, so out needs 1232 bytes but no
// alignment.
void FillMinidumpContext(const MachineState& state, void* out) {
    minidump::ContextAmd64 c = {};
    const greg_t* g = state.gregs;
    // The flags cover whole groups of registers, so those not captured reach the dump as plain
    // zeros.
    c.ContextFlags = state.partial ? minidump::kContextAmd64Integer : minidump::kContextAmd64All;
    c.Rax = uint64_t(g[REG_RAX]);
    c.Rcx = uint64_t(g[REG_RCX]);
    c.Rdx = uint64_t(g[REG_RDX]);
    c.Rbx = uint64_t(g[REG_RBX]);
    c.Rsp = uint64_t(g[REG_RSP]);
    c.Rbp = uint64_t(g[REG_RBP]);
    c.Rsi = uint64_t(g[REG_RSI]);
    c.Rdi = uint64_t(g[REG_RDI]);
    c.R8 = uint64_t(g[REG_R8]);
    c.R9 = uint64_t(g[REG_R9]);
    c.R10 = uint64_t(g[REG_R10]);
    c.R11 = uint64_t(g[REG_R11]);
    c.R12 = uint64_t(g[REG_R12]);
    c.R13 = uint64_t(g[REG_R13]);
    c.R14 = uint64_t(g[REG_R14]);
    c.R15 = uint64_t(g[REG_R15]);
    c.Rip = uint64_t(g[REG_RIP]);
    c.EFlags = uint32_t(g[REG_EFL]);
    // CSGSFS packs cs, gs and fs in its three low 16-bit fields.
    const uint64_t segments = uint64_t(g[REG_CSGSFS]);
    // A value of 0x00000053002b0033 would give cs 0x33, gs 0x2b and fs 0x53; ds, es and ss stay 0.
    c.SegCs = uint16_t(segments);
    c.SegGs = uint16_t(segments >> 16);
    c.SegFs = uint16_t(segments >> 32);
    if (state.hasFp) {
        // Both sides are the 512-byte FXSAVE image, so a plain copy will do; the mxcsr inside it
        // is repeated in its own field.
        static_assert(sizeof state.fp == sizeof c.FltSave);
        memcpy(c.FltSave, &state.fp, sizeof c.FltSave);
        c.MxCsr = state.fp.mxcsr;
    }
    memcpy(out, &c, sizeof c);
}
