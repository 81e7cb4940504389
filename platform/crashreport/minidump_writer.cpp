/*
 * Writes a crash dump front to back through one file descriptor, then returns to the start to fill
 * in the header and directory. WriteMinidump reserves zeros for both, and the stream functions it
 * calls append their data and return the location that goes into the directory. Contexts, stacks
 * and names are written before the lists that refer to them, because a list entry holds the file
 * offset of what it describes. DumpFile tracks that offset and remembers a failure, so the helpers
 * pass no errors on and Ok() is asked once at the end. The tables are static, so two dumps must
 * not be written at once.
 */
#include "platform/crashreport/minidump_writer.h"

#include <sys/utsname.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/crashreport/minidump_format.h"
#include "platform/crashreport/process_maps.h"
#include "platform/crashreport/report_text.h"

namespace {

using namespace minidump;

// Must match the number of directory entries that WriteMinidump fills, since the header announces
// this count and the space reserved for the directory depends on it.
constexpr size_t kStreamCount = 8;
// One slot for the faulting thread and 256 for the others; threads beyond that are left out.
constexpr size_t kThreadRoom = 257;
constexpr size_t kModuleRoom = 512;
// Enough of a stack for a debugger to walk the program's own frames.
constexpr uintptr_t kStackRoom = 256 * 1024;
// The part below the stack pointer that leaf functions may use.
constexpr uintptr_t kRedZone = 128;

// Appends to the file and patches it; the first failure sticks.
class DumpFile {
public:
    // The descriptor must stand at offset 0, because m_pos starts there and is counted here, not
    // asked of the kernel.
    explicit DumpFile(int fd) : m_fd(fd) {}

    uint32_t Pos() const { return m_pos; }
    bool Ok() const { return m_ok; }

    // The location is taken before the write, so it is returned even when the write fails; only
    // Ok() tells the difference.
    LocationDescriptor Append(const void* data, size_t size) {
        LocationDescriptor at = {uint32_t(size), m_pos};
        Put(data, size);
        return at;
    }

    void AppendZeros(size_t size) {
        static const char zeros[4096] = {};
        while (size) {
            size_t n = size < sizeof zeros ? size : sizeof zeros;
            Put(zeros, n);
            size -= n;
        }
    }

    // The outer remainder leaves an aligned position alone: at 13, aligning to 4 adds (4 - 1) % 4
    // = 3 zeros, and at 16 it adds 4 % 4 = 0.
    void Align(uint32_t to) { AppendZeros((to - m_pos % to) % to); }

    // Copies the process's own memory; pages that cannot be read become zeros.
    LocationDescriptor AppendMemory(uintptr_t start, size_t size) {
        LocationDescriptor at = {uint32_t(size), m_pos};
        while (size) {
            // Each piece stays within one 4096-byte page, so an unreadable page costs none of its
            // readable neighbours. From 0x1F80 the first piece is 0x80 bytes, and later ones start
            // on page boundaries.
            size_t n = 4096 - start % 4096;
            n = n < size ? n : size;
            // The kernel reads the memory here and answers EFAULT for a bad page, where reading it
            // directly would raise another fault.
            ssize_t written = write(m_fd, reinterpret_cast<const void*>(start), n);
            if (written == ssize_t(n))
                m_pos += uint32_t(n);
            else if (written < 0 && errno == EFAULT)
                AppendZeros(n);
            else
                Fail();
            start += n;
            size -= n;
        }
        return at;
    }

    void WriteAt(uint32_t offset, const void* data, size_t size) {
        // pwrite leaves the file offset where it is, so appending can go on afterwards. On Linux
        // the descriptor must not be open with O_APPEND, which would send these bytes to the end.
        if (pwrite(m_fd, data, size, off_t(offset)) != ssize_t(size))
            Fail();
    }

private:
    void Put(const void* data, size_t size) {
        const char* at = static_cast<const char*>(data);
        // A write may take only part of the data, so the rest is offered again. After an earlier
        // failure nothing more is written here.
        while (size && m_ok) {
            ssize_t n = write(m_fd, at, size);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                Fail();
                return;
            }
            at += n;
            size -= size_t(n);
            m_pos += uint32_t(n);
        }
    }

    void Fail() { m_ok = false; }

    int m_fd;
    uint32_t m_pos = 0;
    bool m_ok = true;
};

// A MINIDUMP_STRING: its byte length, then UTF-16LE and a terminator.
uint32_t AppendString(DumpFile& file, const char* utf8) {
    file.Align(4);
    uint16_t units[256];
    size_t unitCount = 0;
    uint32_t byteLength = 0;
    const uint32_t at = file.Pos();
    file.AppendZeros(4); // the length, patched below
    auto flush = [&] {
        file.Append(units, unitCount * 2);
        byteLength += uint32_t(unitCount * 2);
        unitCount = 0;
    };
    const auto* s = reinterpret_cast<const unsigned char*>(utf8);
    while (*s) {
        uint32_t c = *s++;
        // The lead byte tells how many continuation bytes follow, and the mask keeps its payload
        // bits. For C3 A9, more is 1, 0xC3 & 0x1F is 3, and (3 << 6) | 0x29 gives 0xE9.
        int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        if (more)
            c &= 0x3F >> more;
        // Stops at the first byte that is no continuation, the terminator included, so a sequence
        // cut short does not carry the loop past the end of the text.
        for (; more && (*s & 0xC0) == 0x80; --more)
            c = (c << 6) | (*s++ & 0x3F);
        // Keeps room for two units, since one character may need a surrogate pair.
        if (unitCount + 2 > sizeof units / 2)
            flush();
        // U+1F600 becomes 0xF600 after the subtraction, which splits into 0xD800 + 0x3D = 0xD83D
        // and 0xDC00 + 0x200 = 0xDE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            units[unitCount++] = uint16_t(0xD800 + (c >> 10));
            units[unitCount++] = uint16_t(0xDC00 + (c & 0x3FF));
        } else {
            units[unitCount++] = uint16_t(c);
        }
    }
    flush();
    file.AppendZeros(2);
    // The length leaves out the terminator, and is known only now because long text goes out in
    // several pieces.
    file.WriteAt(at, &byteLength, 4);
    return at;
}

// Consumes one number and a dot or dash after it, so repeated calls walk along a release:
// "5.15.0-91" yields 5, 15 and 0. Where no digit stands, the result is 0.
uint32_t ParseNumber(const char*& at) {
    uint32_t value = 0;
    for (; *at >= '0' && *at <= '9'; ++at)
        value = value * 10 + uint32_t(*at - '0');
    if (*at == '.' || *at == '-')
        ++at;
    return value;
}

LocationDescriptor AppendSystemInfo(DumpFile& file) {
    utsname names = {};
    uname(&names);
    char csd[sizeof names * 2];
    ReportText text(csd, sizeof csd);
    text.Add(names.sysname).Add(" ").Add(names.release).Add(" ").Add(names.version);
    text.Add(" ").Add(names.machine);

    SystemInfo info = {};
    info.ProcessorArchitecture = kMinidumpArchitecture;
    long processors = sysconf(_SC_NPROCESSORS_ONLN);
    // The field is one byte wide and sysconf returns -1 on failure, so the count is held between 1
    // and 255.
    info.NumberOfProcessors = uint8_t(processors > 255 ? 255 : processors < 1 ? 1 : processors);
    info.PlatformId = kPlatformLinux;
    const char* release = names.release;
    info.MajorVersion = ParseNumber(release);
    info.MinorVersion = ParseNumber(release);
    info.BuildNumber = ParseNumber(release);
    info.CSDVersionRva = AppendString(file, text.Data());
    file.Align(8);
    return file.Append(&info, sizeof info);
}

// The stack memory of a thread: from just below its stack pointer to the
// end of the mapping that holds it, at most kStackRoom.
MemoryDescriptor AppendStack(DumpFile& file, const ProcessMaps& maps, uintptr_t sp) {
    // Stays empty when the stack pointer lies in no mapping; the thread is still listed, but adds
    // nothing to the memory list.
    MemoryDescriptor stack = {};
    const Mapping* mapping = maps.MappingOf(sp);
    if (!mapping)
        return stack;
    uintptr_t start = sp - kRedZone < mapping->start ? mapping->start : sp - kRedZone;
    // If the mapping ends 0x100000 bytes above start, the copy stops at start + 0x40000; with only
    // 0x8000 bytes left it runs to the mapping's end.
    uintptr_t end = mapping->end - start > kStackRoom ? start + kStackRoom : mapping->end;
    file.Align(16);
    stack.StartOfMemoryRange = start;
    stack.Memory = file.AppendMemory(start, end - start);
    return stack;
}

Thread AppendThread(DumpFile& file, const ProcessMaps& maps, pid_t tid,
                    const MachineState& state) {
    Thread thread = {};
    thread.ThreadId = uint32_t(tid);
    alignas(16) char context[kMinidumpContextSize];
    FillMinidumpContext(state, context);
    file.Align(16);
    thread.ThreadContext = file.Append(context, sizeof context);
    thread.Stack = AppendStack(file, maps, StackPointer(state));
    return thread;
}

// Static storage keeps these tables off the stack of the thread that writes the dump, and needs no
// allocation.
Thread s_threads[kThreadRoom];
MemoryDescriptor s_memory[kThreadRoom];
ModuleRecord s_modules[kModuleRoom];

LocationDescriptor AppendList(DumpFile& file, const void* entries, uint32_t count, size_t size) {
    file.Align(8);
    LocationDescriptor at = file.Append(&count, 4);
    file.Append(entries, count * size);
    // The count and the entries form one stream, so the location of the count is widened to cover
    // both.
    at.DataSize = uint32_t(4 + count * size);
    return at;
}

LocationDescriptor AppendModules(DumpFile& file, const ProcessMaps& maps) {
    const size_t count = maps.ModuleCount() < kModuleRoom ? maps.ModuleCount() : kModuleRoom;
    for (size_t i = 0; i < count; ++i) {
        const Module& module = maps.ModuleAt(i);
        ModuleRecord& record = s_modules[i];
        // Clears what an earlier dump may have left in the slot, so that a module without a build
        // id gets an empty CvRecord.
        record = {};
        record.BaseOfImage = module.base;
        record.SizeOfImage = uint32_t(module.end - module.base);
        record.ModuleNameRva = AppendString(file, module.path);
        if (module.buildIdSize) {
            file.Align(4);
            record.CvRecord = file.Append(&kElfBuildIdSignature, 4);
            file.Append(module.buildId, module.buildIdSize);
            // Covers the signature and the id behind it: a 20-byte build id gives 24.
            record.CvRecord.DataSize = uint32_t(4 + module.buildIdSize);
        }
    }
    return AppendList(file, s_modules, uint32_t(count), sizeof(ModuleRecord));
}

LocationDescriptor AppendException(DumpFile& file, const DumpContent& content,
                                   LocationDescriptor context) {
    ExceptionStream stream = {};
    stream.ThreadId = uint32_t(content.faultingThread);
    const EXCEPTION_RECORD& record = *content.record;
    stream.Exception.ExceptionCode = content.signal;
    stream.Exception.ExceptionFlags = record.ExceptionFlags;
    stream.Exception.ExceptionAddress = reinterpret_cast<uintptr_t>(record.ExceptionAddress);
    stream.Exception.NumberParameters = record.NumberParameters;
    // Copies at most 15 values, whatever count the record carries.
    for (uint32_t i = 0; i < record.NumberParameters && i < 15; ++i)
        stream.Exception.ExceptionInformation[i] = record.ExceptionInformation[i];
    stream.ThreadContext = context;
    file.Align(8);
    return file.Append(&stream, sizeof stream);
}

} // namespace

bool WriteMinidump(int fd, const DumpContent& content) {
    DumpFile file(fd);
    Header header = {kSignature, kVersion, kStreamCount, sizeof(Header), 0, 0, 0};
    header.TimeDateStamp = uint32_t(time(nullptr));
    Directory directory[kStreamCount] = {};
    file.AppendZeros(sizeof header + sizeof directory);

    directory[0] = {kSystemInfo, AppendSystemInfo(file)};

    const ProcessMaps& maps = *content.maps;
    size_t threadCount = 0;
    // The faulting thread must take slot 0, because the exception stream below reuses the context
    // location stored there.
    s_threads[threadCount++] =
        AppendThread(file, maps, content.faultingThread, *content.faultingState);
    for (size_t i = 0; i < content.otherThreadCount && threadCount < kThreadRoom; ++i) {
        const CapturedThread& other = content.otherThreads[i];
        s_threads[threadCount++] = AppendThread(file, maps, other.tid, other.state);
    }
    size_t memoryCount = 0;
    // The memory list repeats the threads' stack descriptors, so a stack's bytes lie in the file
    // once and are referred to twice.
    for (size_t i = 0; i < threadCount; ++i)
        if (s_threads[i].Stack.Memory.DataSize)
            s_memory[memoryCount++] = s_threads[i].Stack;
    directory[1] = {kThreadList, AppendList(file, s_threads, uint32_t(threadCount), sizeof(Thread))};
    directory[2] = {kMemoryList,
                    AppendList(file, s_memory, uint32_t(memoryCount), sizeof(MemoryDescriptor))};
    directory[3] = {kModuleList, AppendModules(file, maps)};
    directory[4] = {kException, AppendException(file, content, s_threads[0].ThreadContext)};
    directory[5] = {kLinuxProcStatus, file.Append(content.procStatus, content.procStatusSize)};
    directory[6] = {kLinuxMaps, file.Append(maps.Text(), maps.TextSize())};
    MiscInfo misc = {sizeof misc, kMiscProcessId, uint32_t(getpid()), 0, 0, 0};
    // The two texts before this can end at any offset.
    file.Align(4);
    directory[7] = {kMiscInfo, file.Append(&misc, sizeof misc)};

    // Until this point the file starts with zeros, so a dump broken off by the death of the
    // process carries no signature.
    file.WriteAt(0, &header, sizeof header);
    file.WriteAt(sizeof header, directory, sizeof directory);
    return file.Ok();
}
