// Little-endian fixed-width fields, written to and read from byte buffers the
// same way on every machine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class ByteWriter {
public:
    explicit ByteWriter(std::vector<uint8_t>& out) : m_out(out) {}

    void U8(uint8_t value) { m_out.push_back(value); }
    void U32(uint32_t value) {
        const uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16),
                                  uint8_t(value >> 24)};
        m_out.insert(m_out.end(), bytes, bytes + 4);
    }
    void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
    void U64(uint64_t value) {
        U32(static_cast<uint32_t>(value));
        U32(static_cast<uint32_t>(value >> 32));
    }

private:
    std::vector<uint8_t>& m_out;
};

// Reads stop at the end: a read past it yields 0 and marks the reader
// overrun, so a caller may read a whole record and test once.
class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    uint8_t U8() { return Take(1) ? m_bytes[m_at - 1] : 0; }
    uint32_t U32() {
        if (!Take(4))
            return 0;
        const uint8_t* p = m_bytes.data() + m_at - 4;
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    uint64_t U64() {
        const uint64_t low = U32();
        return low | uint64_t(U32()) << 32;
    }

    size_t Left() const { return m_bytes.size() - m_at; }
    bool Overrun() const { return m_overrun; }

private:
    bool Take(size_t n) {
        if (m_overrun || Left() < n) {
            m_overrun = true;
            return false;
        }
        m_at += n;
        return true;
    }

    std::span<const uint8_t> m_bytes;
    size_t m_at = 0;
    bool m_overrun = false;
};
