#include "platform/crashreport/elf_symbols.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "platform/crashreport/process_maps.h"

namespace {

// The module's file, opened by the path the map gives, when it still is the
// file the process mapped (the same device and inode): a library replaced or
// deleted since would name the wrong functions. (/proc/self/map_files would
// open the mapped file itself, but only for a process with CAP_SYS_ADMIN.)
int OpenModuleFile(const Module& module, struct stat* info) {
    const int fd = open(module.path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    const Mapping& mapped = *module.firstMapping;
    if (fstat(fd, info) != 0 || info->st_ino != mapped.inode ||
        major(info->st_dev) != mapped.deviceMajor || minor(info->st_dev) != mapped.deviceMinor) {
        close(fd);
        return -1;
    }
    return fd;
}

// The distance between where the file's addresses say a byte is and where
// the module has it.
uintptr_t LoadBias(const Module& module) {
    const auto* ehdr = reinterpret_cast<const Elf64_Ehdr*>(module.base);
    const auto* ph = reinterpret_cast<const Elf64_Phdr*>(module.base + ehdr->e_phoff);
    for (int i = 0; i < ehdr->e_phnum; ++i)
        if (ph[i].p_type == PT_LOAD)
            return module.base - (ph[i].p_vaddr & ~uintptr_t(ph[i].p_align - 1));
    return module.base;
}

// The symbol table to search: the full one where the file kept it, else
// the dynamic one.
const Elf64_Shdr* SymbolTable(const char* image, size_t size) {
    const auto* ehdr = reinterpret_cast<const Elf64_Ehdr*>(image);
    if (ehdr->e_shoff == 0 || ehdr->e_shentsize != sizeof(Elf64_Shdr) ||
        ehdr->e_shoff + ehdr->e_shnum * sizeof(Elf64_Shdr) > size)
        return nullptr;
    const auto* sections = reinterpret_cast<const Elf64_Shdr*>(image + ehdr->e_shoff);
    const Elf64_Shdr* dynamic = nullptr;
    for (int i = 0; i < ehdr->e_shnum; ++i) {
        if (sections[i].sh_type == SHT_SYMTAB)
            return &sections[i];
        if (sections[i].sh_type == SHT_DYNSYM)
            dynamic = &sections[i];
    }
    return dynamic;
}

} // namespace

bool FindFunction(const Module& module, uintptr_t address,
                  void (*found)(const char* name, uintptr_t offset, void* arg), void* arg) {
    struct stat info;
    int fd = OpenModuleFile(module, &info);
    if (fd < 0)
        return false;
    void* mapped = info.st_size > 0
                       ? mmap(nullptr, size_t(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0)
                       : MAP_FAILED;
    close(fd);
    if (mapped == MAP_FAILED)
        return false;
    const char* image = static_cast<const char*>(mapped);
    const size_t size = size_t(info.st_size);
    const uintptr_t target = address - LoadBias(module);

    bool hit = false;
    const Elf64_Shdr* table = SymbolTable(image, size);
    const auto* sections = reinterpret_cast<const Elf64_Shdr*>(
        image + reinterpret_cast<const Elf64_Ehdr*>(image)->e_shoff);
    if (table && table->sh_offset + table->sh_size <= size &&
        table->sh_link < reinterpret_cast<const Elf64_Ehdr*>(image)->e_shnum) {
        const Elf64_Shdr& strings = sections[table->sh_link];
        const auto* symbols = reinterpret_cast<const Elf64_Sym*>(image + table->sh_offset);
        const size_t count = table->sh_size / sizeof(Elf64_Sym);
        for (size_t i = 0; i < count && !hit; ++i) {
            const Elf64_Sym& s = symbols[i];
            if (ELF64_ST_TYPE(s.st_info) != STT_FUNC || s.st_value == 0 || target < s.st_value ||
                target >= s.st_value + s.st_size || s.st_name >= strings.sh_size ||
                strings.sh_offset + strings.sh_size > size)
                continue;
            found(image + strings.sh_offset + s.st_name, target - s.st_value, arg);
            hit = true;
        }
    }
    munmap(mapped, size);
    return hit;
}
