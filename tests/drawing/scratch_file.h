// A file of a test's own, open for reading and writing, its name gone from
// the folder at once, closed with the object.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

class ScratchFile {
public:
    ScratchFile() {
        std::string path = std::filesystem::temp_directory_path() / "drawing_test_XXXXXX";
        m_fd = mkstemp(path.data());
        if (m_fd >= 0)
            std::remove(path.c_str());
    }
    ~ScratchFile() {
        if (m_fd >= 0)
            close(m_fd);
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    // -1 when the file could not be made.
    int Fd() const { return m_fd; }

    // Makes the file hold bytes at offset at and end sparseTail bytes of
    // hole after them; false when the system refuses.
    bool Write(const std::vector<uint8_t>& bytes, uint64_t at = 0, uint64_t sparseTail = 0) {
        return ftruncate(m_fd, 0) == 0 &&
               pwrite(m_fd, bytes.data(), bytes.size(), off_t(at)) == ssize_t(bytes.size()) &&
               ftruncate(m_fd, off_t(at + bytes.size() + sparseTail)) == 0;
    }

private:
    int m_fd = -1;
};
