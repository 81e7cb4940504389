/*
 * Turns the text of /proc/self/maps into a table of mappings, then finds the ELF modules among
 * them by looking at the mapped memory itself. Read runs the steps in their required order: load
 * the text, parse its lines, then group mappings into modules and look for their build ids.
 * Modules point into the mapping table and both point into the path buffer, so pointers handed out
 * by the lookups hold only until the next Read. The lookups search the tables from the front and
 * change nothing.
 */
#include "platform/crashreport/process_maps.h"

#include <elf.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

bool SameText(const char* a, const char* b) {
    return strcmp(a, b) == 0;
}

// Accepts lower-case digits only, as the kernel writes them, and leaves the pointer on the first
// other character, which may be the terminator.
uint64_t ParseHex(char*& at) {
    uint64_t value = 0;
    for (;; ++at) {
        char c = *at;
        if (c >= '0' && c <= '9')
            value = value * 16 + uint64_t(c - '0');
        else if (c >= 'a' && c <= 'f')
            value = value * 16 + uint64_t(c - 'a' + 10);
        else
            return value;
    }
}

uint64_t ParseDecimal(char*& at) {
    uint64_t value = 0;
    for (; *at >= '0' && *at <= '9'; ++at)
        value = value * 10 + uint64_t(*at - '0');
    return value;
}

// Copies a path out of the map, where the kernel writes a newline in it as
// "\012", and advances `out` past the terminated copy.
const char* CopyPath(const char* at, const char* end, char*& out, const char* outEnd) {
    const char* copy = out;
    // Keeps one byte back for the terminator, so a path that does not fit is cut short. The caller
    // must pass at least one free byte.
    while (at < end && out + 1 < outEnd) {
        if (end - at >= 4 && at[0] == '\\' && at[1] == '0' && at[2] == '1' && at[3] == '2') {
            *out++ = '\n';
            at += 4;
        } else {
            *out++ = *at++;
        }
    }
    *out++ = '\0';
    return copy;
}

void SkipField(char*& at) {
    while (*at && *at != ' ' && *at != '\n')
        ++at;
    while (*at == ' ')
        ++at;
}

// The GNU build id among the module's notes, read from its mapped headers.
size_t FindBuildId(const Module& module, const Mapping& headers, uint8_t* out, size_t room) {
    const auto* ehdr = reinterpret_cast<const Elf64_Ehdr*>(module.base);
    const uintptr_t headersEnd = headers.end;
    uintptr_t phdrs = module.base + ehdr->e_phoff;
    // The program headers are read straight from memory, so they must lie within the first
    // mapping; beyond it nothing is known to be readable.
    if (ehdr->e_phentsize != sizeof(Elf64_Phdr) ||
        phdrs + ehdr->e_phnum * sizeof(Elf64_Phdr) > headersEnd)
        return 0;
    const auto* ph = reinterpret_cast<const Elf64_Phdr*>(phdrs);
    // Notes are addressed relative to the first loaded segment.
    uintptr_t bias = module.base;
    for (int i = 0; i < ehdr->e_phnum; ++i)
        if (ph[i].p_type == PT_LOAD) {
            // The bias turns a linked address into a mapped one. A program linked and mapped at
            // 0x400000 gets bias 0, while a library linked at 0 gets its base as the bias.
            bias = module.base - (ph[i].p_vaddr & ~uintptr_t(ph[i].p_align - 1));
            break;
        }
    for (int i = 0; i < ehdr->e_phnum; ++i) {
        if (ph[i].p_type != PT_NOTE)
            continue;
        uintptr_t at = bias + ph[i].p_vaddr;
        uintptr_t end = at + ph[i].p_memsz;
        // Notes outside the first mapping are passed over, since only that range was checked for
        // reading.
        if (at < module.base || end > headersEnd)
            continue;
        while (at + sizeof(Elf64_Nhdr) <= end) {
            const auto* note = reinterpret_cast<const Elf64_Nhdr*>(at);
            uintptr_t name = at + sizeof(Elf64_Nhdr);
            // Name and descriptor are each padded to 4 bytes: a size of 5 takes up (5 + 3) & ~3 =
            // 8, and a size of 20 stays 20.
            uintptr_t desc = name + ((note->n_namesz + 3) & ~3u);
            uintptr_t next = desc + ((note->n_descsz + 3) & ~3u);
            if (next > end)
                break;
            // The name size of 4 includes the terminator, which memcmp compares too. The type
            // number alone is not enough, as other note owners may use the same one.
            if (note->n_type == NT_GNU_BUILD_ID && note->n_namesz == 4 &&
                memcmp(reinterpret_cast<const void*>(name), "GNU", 4) == 0) {
                size_t n = note->n_descsz < room ? note->n_descsz : room;
                memcpy(out, reinterpret_cast<const void*>(desc), n);
                return n;
            }
            at = next;
        }
    }
    return 0;
}

} // namespace

long ReadWholeFile(const char* path, char* buffer, size_t capacity) {
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    size_t size = 0;
    // Reads from /proc can return less than was asked for, so this goes on until the end, an error
    // or a full buffer. The last byte is kept for the terminator, so capacity must be at least 1.
    while (size + 1 < capacity) {
        ssize_t n = read(fd, buffer + size, capacity - 1 - size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        size += size_t(n);
    }
    close(fd);
    buffer[size] = '\0';
    return long(size);
}

bool ProcessMaps::Read() {
    // Emptied first, so that a failed read leaves no mappings or modules from an earlier one.
    m_mappingCount = m_moduleCount = 0;
    long size = ReadWholeFile("/proc/self/maps", m_text, kTextRoom);
    if (size < 0)
        return false;
    m_textSize = size_t(size);
    ParseMappings();
    FindModules();
    return true;
}

// Lines are "start-end perms offset dev inode path". Paths are copied out
// terminated, so that Text() stays as the kernel wrote it.
void ProcessMaps::ParseMappings() {
    char* paths = m_paths;
    char* pathsEnd = m_paths + kPathRoom;
    char* at = m_text;
    char* end = m_text + m_textSize;
    while (at < end && m_mappingCount < kMappingRoom) {
        // A line "7f10a000-7f10c000 r-xp 00002000 08:01 131 /lib/x.so" gives fileOffset 0x2000,
        // device 8:1 and inode 131. The device numbers are hexadecimal, the inode decimal.
        Mapping& m = m_mappings[m_mappingCount];
        m.start = ParseHex(at);
        ++at; // '-'
        m.end = ParseHex(at);
        ++at; // ' '
        m.readable = at[0] == 'r';
        // The first two tests keep the read of the third character from passing the terminator.
        m.executable = at[0] && at[1] && at[2] == 'x';
        SkipField(at); // perms
        m.fileOffset = ParseHex(at);
        while (*at == ' ')
            ++at;
        m.deviceMajor = uint32_t(ParseHex(at));
        ++at; // ':'
        m.deviceMinor = uint32_t(ParseHex(at));
        while (*at == ' ')
            ++at;
        m.inode = ParseDecimal(at);
        while (*at == ' ')
            ++at;
        char* lineEnd = at;
        while (lineEnd < end && *lineEnd != '\n')
            ++lineEnd;
        // Anonymous memory, and any mapping met after the path buffer is full, gets an empty path
        // and never a null one.
        m.path = paths < pathsEnd ? CopyPath(at, lineEnd, paths, pathsEnd) : "";
        at = lineEnd + 1;
        ++m_mappingCount;
    }
}

void ProcessMaps::FindModules() {
    for (size_t i = 0; i < m_mappingCount && m_moduleCount < kModuleRoom; ++i) {
        const Mapping& first = m_mappings[i];
        // The order matters: memcmp touches the mapped memory, so the mapping must first prove
        // readable and large enough. The leading slash rules out names such as "[heap]" and
        // "[vdso]".
        if (first.path[0] != '/' || first.fileOffset != 0 || !first.readable ||
            first.end - first.start < sizeof(Elf64_Ehdr) ||
            memcmp(reinterpret_cast<const void*>(first.start), ELFMAG, SELFMAG) != 0)
            continue;
        Module& module = m_modules[m_moduleCount++];
        module.base = first.start;
        module.end = first.end;
        module.path = first.path;
        module.firstMapping = &first;
        // A module's later mappings follow its first, perhaps with gaps of
        // anonymous memory (its .bss) between them.
        for (size_t j = i + 1; j < m_mappingCount; ++j) {
            // Anonymous memory neither extends the module nor ends the search; a mapping with
            // another name ends it. Memory after the last mapping of the same path therefore stays
            // outside the module.
            const Mapping& next = m_mappings[j];
            if (SameText(next.path, first.path))
                module.end = next.end;
            else if (next.path[0] != '\0')
                break;
        }
        module.buildIdSize = FindBuildId(module, first, module.buildId, sizeof module.buildId);
    }
}

// The end is exclusive, so an address where two mappings meet belongs to the upper one.
const Mapping* ProcessMaps::MappingOf(uintptr_t address) const {
    for (size_t i = 0; i < m_mappingCount; ++i)
        if (address >= m_mappings[i].start && address < m_mappings[i].end)
            return &m_mappings[i];
    return nullptr;
}

// Tests the whole span from base to end, so an address in a gap between a module's mappings also
// counts as inside.
const Module* ProcessMaps::ModuleOf(uintptr_t address) const {
    for (size_t i = 0; i < m_moduleCount; ++i)
        if (address >= m_modules[i].base && address < m_modules[i].end)
            return &m_modules[i];
    return nullptr;
}
