// The process's own memory map and the ELF modules in it, read from
// /proc/self/maps into fixed tables: safe to use after a fault.
#pragma once

#include <cstddef>
#include <cstdint>

struct Mapping {
    uintptr_t start;
    uintptr_t end;
    uint64_t fileOffset;
    bool readable;
    bool executable;
    // The file's device and inode, as the kernel names them.
    uint32_t deviceMajor;
    uint32_t deviceMinor;
    uint64_t inode;
    const char* path; // "" for anonymous memory
};

struct Module {
    uintptr_t base;            // where its ELF header is mapped
    uintptr_t end;             // end of its last mapping
    const char* path;
    const Mapping* firstMapping; // its file's device and inode
    uint8_t buildId[32];
    size_t buildIdSize; // 0 when it has none
};

class ProcessMaps {
public:
    // Reads the map anew; false when /proc/self/maps could not be read.
    // Entries past the tables' room are dropped.
    bool Read();

    size_t MappingCount() const { return m_mappingCount; }
    const Mapping& MappingAt(size_t i) const { return m_mappings[i]; }
    // The mapping holding address, or null.
    const Mapping* MappingOf(uintptr_t address) const;

    size_t ModuleCount() const { return m_moduleCount; }
    const Module& ModuleAt(size_t i) const { return m_modules[i]; }
    // The module whose mappings span address, or null.
    const Module* ModuleOf(uintptr_t address) const;

    // The map as the kernel wrote it.
    const char* Text() const { return m_text; }
    size_t TextSize() const { return m_textSize; }

private:
    void ParseMappings();
    void FindModules();

    static constexpr size_t kTextRoom = 1 << 20;
    static constexpr size_t kPathRoom = 1 << 20;
    static constexpr size_t kMappingRoom = 8192;
    static constexpr size_t kModuleRoom = 512;

    char m_text[kTextRoom];
    size_t m_textSize = 0;
    char m_paths[kPathRoom];
    Mapping m_mappings[kMappingRoom];
    size_t m_mappingCount = 0;
    Module m_modules[kModuleRoom];
    size_t m_moduleCount = 0;
};

// Reads a whole small file (a /proc entry) into buffer with plain system
// calls and terminates it. Returns the length, or -1 when it cannot be opened.
long ReadWholeFile(const char* path, char* buffer, size_t capacity);
