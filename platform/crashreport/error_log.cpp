/*
 * Builds the readable crash text in one static buffer and writes it to the descriptor at the end.
 * WriteErrorLog and its helpers append to the same ReportText, so the order of calls is the order
 * on the page. The throw's backtrace and the unwound stack both go through AddFrame, which
 * resolves an address to module and function. The ProcessMaps in LogContent must have been read
 * beforehand, since the unwinding also checks stack and code addresses against them.
 */
#include "platform/crashreport/error_log.h"

#define UNW_LOCAL_ONLY
#include <libunwind.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "platform/crashreport/demangle.h"
#include "platform/crashreport/elf_symbols.h"
#include "platform/crashreport/process_maps.h"
#include "platform/crashreport/report_text.h"
#include "platform/crashreport/throw_trace.h"

namespace {

constexpr int kFrameRoom = 64;

// Static because a signal stack may be far smaller than this; one buffer is enough, as
// RecordExceptionInfo lets a single call through per process.
char s_log[64 * 1024];

const char* AccessName(uintptr_t kind) {
    switch (kind) {
    case 0:
        return "read";
    case 8:
        return "execute";
    default:
        return "write";
    }
}

// The sent case is tested first: DescribeFault has zeroed the access kind and address of such a
// record, which would otherwise print as a read at 0.
void AddException(ReportText& text, const EXCEPTION_RECORD& record, bool sent) {
    text.Add("Exception:  ").AddHex(record.ExceptionCode, 8);
    if (sent) {
        text.Add(" (access violation: a signal from another process)");
    } else if (record.ExceptionCode == EXCEPTION_ACCESS_VIOLATION && record.NumberParameters >= 2) {
        text.Add(" (access violation: ").Add(AccessName(record.ExceptionInformation[0]));
        text.Add(" at ").AddHex(record.ExceptionInformation[1]).Add(")");
    } else if (record.ExceptionCode == EXCEPTION_CPLUSPLUS && record.NumberParameters >= 1) {
        text.Add(" (C++ exception: ");
        text.Add(reinterpret_cast<const char*>(record.ExceptionInformation[0])).Add(")");
    }
    text.Add("\n");
}

// "/path/libX.so+0x1234", or the bare address outside every module.
void AddModuleOffset(ReportText& text, const ProcessMaps& maps, uintptr_t address) {
    if (const Module* module = maps.ModuleOf(address)) {
        const char* path = module->path;
        const char* name = path;
        for (const char* c = path; *c; ++c)
            if (*c == '/')
                name = c + 1;
        text.Add(name).Add("+").AddHex(address - module->base);
    } else {
        text.AddHex(address);
    }
}

void AddTime(ReportText& text) {
    const int64_t seconds = time(nullptr);
    // Days to a civil date (proleptic Gregorian), without the C library's
    // time zone machinery.
    int64_t days = seconds / 86400 + 719468;
    // Adding 719468 makes the count start on 1 March of year 0, so that a leap day ends its year.
    // For 29 February 2000, 11016 days after the epoch, days is 730484: era 4, dayOfEra 146096,
    // yearOfEra 399, dayOfYear 365.
    const int64_t era = days / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months run from March as 0, five of them spanning 153 days. Day 365 gives mp 11, then 365 -
    // 337 + 1 = day 29 of month 2. January and February belong to the next civil year, hence 399 +
    // 1600 + 1 = 2000.
    const int64_t mp = (5 * dayOfYear + 2) / 153;
    const int64_t day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const int64_t month = mp < 10 ? mp + 3 : mp - 9;
    const int64_t year = yearOfEra + era * 400 + (month <= 2);
    const int64_t inDay = seconds % 86400;
    auto two = [&](int64_t v) {
        if (v < 10)
            text.Add("0");
        text.AddDecimal(uint64_t(v));
    };
    text.Add("Time:       ").AddDecimal(uint64_t(year)).Add("-");
    two(month);
    text.Add("-");
    two(day);
    text.Add(" ");
    two(inDay / 3600);
    text.Add(":");
    two(inDay / 60 % 60);
    text.Add(":");
    two(inDay % 60);
    text.Add(" UTC\n");
}

// Runs inside FindFunction, which unmaps the file holding name before it returns, so the name has
// to go into the text here.
void AddFunction(const char* name, uintptr_t offset, void* arg) {
    auto& text = *static_cast<ReportText*>(arg);
    text.Add("  ");
    AddDemangled(text, name);
    text.Add(" + ").AddDecimal(offset);
}

bool IsCode(const ProcessMaps& maps, uintptr_t address) {
    const Mapping* mapping = maps.MappingOf(address);
    return mapping && mapping->executable && maps.ModuleOf(address);
}

// The printed address and module offset are those of ip itself, while the function's offset comes
// from the looked-up address: a return address 0x1050 in a function at 0x1000 shows + 79, not +
// 80.
void AddFrame(ReportText& text, int frame, uintptr_t ip, bool interrupted,
              const ProcessMaps& maps) {
    text.Add("  #").AddDecimal(uint64_t(frame)).PadTo(6).AddHex(ip, 16).Add("  ");
    AddModuleOffset(text, maps, ip);
    if (!maps.ModuleOf(ip))
        text.Add(" (no module)");
    // A return address may be just past its call, at the next function:
    // look up the call itself, except in the interrupted frame.
    const uintptr_t lookup = interrupted ? ip : ip - 1;
    if (const Module* module = maps.ModuleOf(lookup))
        FindFunction(*module, lookup, AddFunction, &text);
    text.Add("\n");
}

// A call or jump to an address that holds no code leaves a frame with no
// unwind information; the address at the stack's top leads on to its caller
// when it is a return address into code.
bool StepPastStrayAddress(ucontext_t* context, const ProcessMaps& maps) {
    const uintptr_t top = StackTopAddress(*context);
    // The stack pointer may itself be bad, and reading through it would fault again, so all eight
    // bytes must lie in a readable mapping: with an end of 0x7000, 0x6ff8 passes and 0x6ffc does
    // not.
    const Mapping* stack = maps.MappingOf(top);
    if (!stack || !stack->readable || top + sizeof(uintptr_t) > stack->end)
        return false;
    const uintptr_t returnAddress = *reinterpret_cast<const uintptr_t*>(top);
    if (!IsCode(maps, returnAddress))
        return false;
    ReturnTo(context, returnAddress);
    return true;
}

void AddBacktrace(ReportText& text, const LogContent& content) {
    text.Add("\nBacktrace of the faulting thread:\n");
    const ProcessMaps& maps = *content.maps;
    // A copy, because stepping past a stray address rewrites it and the minidump later reads the
    // original.
    ucontext_t context = *content.context;
    bool signalFrame = content.signalContext;
    int frame = 0;
    if (signalFrame) {
        MachineState state;
        CopyMachineState(context, ContextSource::Signal, &state);
        const uintptr_t ip = InstructionPointer(state);
        if (!IsCode(maps, ip)) {
            AddFrame(text, frame++, ip, true, maps);
            if (!StepPastStrayAddress(&context, maps))
                return;
            // The context now stands at a return address, so neither libunwind nor AddFrame may
            // treat it as an interrupted instruction.
            signalFrame = false;
        }
    }
    unw_cursor_t cursor;
    if (unw_init_local2(&cursor, &context, signalFrame ? UNW_INIT_SIGNAL_FRAME : 0) != 0) {
        text.Add("  (cannot be unwound)\n");
        return;
    }
    // Numbering goes on from the stray frame, if one was printed. A frame is added before the
    // step, so the last one is kept when unw_step returns 0 at the stack's end or a negative
    // error.
    for (; frame < kFrameRoom; ++frame) {
        unw_word_t ip = 0;
        unw_get_reg(&cursor, UNW_REG_IP, &ip);
        AddFrame(text, frame, uintptr_t(ip), frame == 0 && signalFrame, maps);
        if (unw_step(&cursor) <= 0)
            break;
    }
}

void AddThrow(ReportText& text, const ThrowTrace& thrown, const ProcessMaps& maps) {
    text.Add("\nBacktrace of the throw:\n");
    for (size_t frame = 0; frame < thrown.frameCount; ++frame)
        AddFrame(text, int(frame), thrown.frames[frame], false, maps);
}

// write may take only part of the data or be interrupted by a signal; a result of 0 counts as
// failure, so the loop cannot spin on it.
bool WriteAll(int fd, const char* data, size_t size) {
    while (size) {
        ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

} // namespace

bool WriteErrorLog(int fd, const LogContent& content) {
    ReportText text(s_log, sizeof s_log);
    const EXCEPTION_RECORD& record = *content.record;
    MachineState state;
    CopyMachineState(*content.context,
                     content.signalContext ? ContextSource::Signal : ContextSource::GetContext,
                     &state);
    const uintptr_t address = content.address;
    const Module* module = content.module;

    text.Add("Crash report: ").Add(content.label).Add("\n\n");
    text.Add("Program:    ").Add(content.programPath).Add("\n");
    text.Add("Process:    ").AddDecimal(uint64_t(getpid()));
    text.Add(", thread ").AddDecimal(uint64_t(content.thread)).Add("\n");
    AddTime(text);
    AddException(text, record, content.sentBy != nullptr);
    if (content.sentBy)
        text.Add("Signal:     ").Add(content.sentBy).Add("\n");
    text.Add("Address:    ").AddHex(address, 16).Add("\n");
    text.Add("Module:     ").Add(module ? module->path : "(none)").Add("\n");
    text.Add("Offset:     ");
    if (module)
        text.AddDecimal(address - module->base).Add(" (").AddHex(address - module->base).Add(")");
    else
        text.Add("(none)");
    text.Add("\n");
    text.Add("Report in:  ").Add(content.reportFolder).Add("\n");
    if (content.refusedFolder)
        text.Add("            (the program's folder ").Add(content.refusedFolder)
            .Add(" could not be written)\n");

    text.Add("\nRegisters:\n");
    AddRegisters(text, state);
    // The throw needs its own trace, since the stack below it shows only where the exception was
    // offered to the guards.
    if (content.thrown)
        AddThrow(text, *content.thrown, *content.maps);
    AddBacktrace(text, content);
    return WriteAll(fd, text.Data(), text.Size());
}
