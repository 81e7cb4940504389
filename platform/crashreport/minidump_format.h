// The records of the minidump file format, as its readers (debuggers,
// symbolisers) expect them byte for byte: little-endian, packed to 4 bytes.
#pragma once

#include <cstdint>

namespace minidump {

// Little-endian storage puts the low byte first: 4d 44 4d 50 in the file.
inline constexpr uint32_t kSignature = 0x504d444d; // "MDMP"
inline constexpr uint32_t kVersion = 0xa793;

// The format fixes these numbers; in Directory::StreamType they tell a reader how to take a
// stream's bytes.
enum StreamType : uint32_t {
    kThreadList = 3,
    kModuleList = 4,
    kMemoryList = 5,
    kException = 6,
    kSystemInfo = 7,
    kMiscInfo = 15,
    // The Linux streams, text as the kernel shows it in /proc.
    kLinuxProcStatus = 0x47670003,
    kLinuxMaps = 0x47670009,
};

inline constexpr uint16_t kArchitectureAmd64 = 9;
inline constexpr uint32_t kPlatformLinux = 0x8201;
// The CodeView record of an ELF module: this signature, then its build id.
inline constexpr uint32_t kElfBuildIdSignature = 0x4270454c; // "BpEL"

#pragma pack(push, 4)

// Rva counts bytes from the start of the file, so its 32 bits keep whatever it locates starting
// below 4 GiB.
struct LocationDescriptor {
    uint32_t DataSize;
    uint32_t Rva;
};

struct MemoryDescriptor {
    uint64_t StartOfMemoryRange;
    LocationDescriptor Memory;
};

// StreamDirectoryRva leads to NumberOfStreams consecutive Directory entries of 12 bytes each.
struct Header {
    uint32_t Signature;
    uint32_t Version;
    uint32_t NumberOfStreams;
    uint32_t StreamDirectoryRva;
    uint32_t CheckSum;
    uint32_t TimeDateStamp;
    uint64_t Flags;
};

struct Directory {
    uint32_t StreamType;
    LocationDescriptor Location;
};

struct Thread {
    uint32_t ThreadId;
    uint32_t SuspendCount;
    uint32_t PriorityClass;
    uint32_t Priority;
    uint64_t Teb;
    MemoryDescriptor Stack;
    LocationDescriptor ThreadContext;
};

struct FixedFileInfo {
    uint32_t fields[13];
};

// Depends on the packing: Reserved0 falls at offset 92, and natural alignment would move it to 96
// and make the record 112 bytes instead of 108.
struct ModuleRecord {
    uint64_t BaseOfImage;
    uint32_t SizeOfImage;
    uint32_t CheckSum;
    uint32_t TimeDateStamp;
    uint32_t ModuleNameRva;
    FixedFileInfo VersionInfo;
    LocationDescriptor CvRecord;
    LocationDescriptor MiscRecord;
    uint64_t Reserved0;
    uint64_t Reserved1;
};

struct ExceptionRecord {
    uint32_t ExceptionCode;
    uint32_t ExceptionFlags;
    uint64_t ExceptionRecord;
    uint64_t ExceptionAddress;
    uint32_t NumberParameters;
    // Has to be spelled out, as 4-byte packing adds no padding here: without it the array would
    // start at offset 28 instead of 32.
    uint32_t unusedAlignment;
    uint64_t ExceptionInformation[15];
};

struct ExceptionStream {
    uint32_t ThreadId;
    uint32_t alignment;
    ExceptionRecord Exception;
    LocationDescriptor ThreadContext;
};

struct SystemInfo {
    uint16_t ProcessorArchitecture;
    uint16_t ProcessorLevel;
    uint16_t ProcessorRevision;
    uint8_t NumberOfProcessors;
    uint8_t ProductType;
    uint32_t MajorVersion;
    uint32_t MinorVersion;
    uint32_t BuildNumber;
    uint32_t PlatformId;
    uint32_t CSDVersionRva;
    uint16_t SuiteMask;
    uint16_t Reserved2;
    uint32_t Cpu[6];
};

struct MiscInfo {
    uint32_t SizeOfInfo;
    // Says which of the fields below hold values; kMiscProcessId vouches for ProcessId alone.
    uint32_t Flags1;
    uint32_t ProcessId;
    uint32_t ProcessCreateTime;
    uint32_t ProcessUserTime;
    uint32_t ProcessKernelTime;
};
inline constexpr uint32_t kMiscProcessId = 1;

#pragma pack(pop)

// The x86-64 thread context; its floating-point area is the FXSAVE image.
struct alignas(16) ContextAmd64 {
    uint64_t P1Home, P2Home, P3Home, P4Home, P5Home, P6Home;
    uint32_t ContextFlags;
    uint32_t MxCsr;
    uint16_t SegCs, SegDs, SegEs, SegFs, SegGs, SegSs;
    uint32_t EFlags;
    uint64_t Dr0, Dr1, Dr2, Dr3, Dr6, Dr7;
    // This order differs from that of gregs, so FillMinidumpContext assigns register by register
    // instead of copying a block.
    uint64_t Rax, Rcx, Rdx, Rbx, Rsp, Rbp, Rsi, Rdi;
    uint64_t R8, R9, R10, R11, R12, R13, R14, R15;
    uint64_t Rip;
    // Begins at offset 256, which keeps the image on the 16-byte boundary that FXSAVE data has.
    uint8_t FltSave[512];
    uint8_t VectorRegister[26 * 16];
    uint64_t VectorControl;
    uint64_t DebugControl;
    uint64_t LastBranchToRip;
    uint64_t LastBranchFromRip;
    uint64_t LastExceptionToRip;
    uint64_t LastExceptionFromRip;
};
// Each low bit declares one group: 1 control, 2 integer, 4 segments, 8 floating point, together
// 0xF.
inline constexpr uint32_t kContextAmd64All = 0x0010000F; // control, integer, segments, float
inline constexpr uint32_t kContextAmd64Integer = 0x00100003; // control and integer only

// A changed field or packing that alters a size stops the build here, before readers can misparse
// a dump. ModuleRecord, for one, adds up as 8 + 16 + 52 + 16 + 16 = 108.
static_assert(sizeof(Header) == 32);
static_assert(sizeof(Thread) == 48);
static_assert(sizeof(ModuleRecord) == 108);
static_assert(sizeof(ExceptionStream) == 168);
static_assert(sizeof(SystemInfo) == 56);
static_assert(sizeof(ContextAmd64) == 1232);

} // namespace minidump
