// Text built in memory the caller owns, for reports written after a fault:
// no allocation, no locale, no stdio.
#pragma once

#include <cstddef>
#include <cstdint>

class ReportText {
public:
    ReportText(char* storage, size_t capacity) : m_data(storage), m_capacity(capacity) {}

    // Each Add keeps what fits and drops the rest; the text stays terminated.
    ReportText& Add(const char* text);
    ReportText& Add(const char* text, size_t length);
    ReportText& AddDecimal(uint64_t value);
    // "0x" and at least minDigits lower-case hex digits.
    ReportText& AddHex(uint64_t value, int minDigits = 1);
    // Pads with spaces up to column `column` of the current line.
    ReportText& PadTo(size_t column);

    const char* Data() const { return m_data; }
    size_t Size() const { return m_size; }
    // Drops what was added after the first `size` characters.
    void Truncate(size_t size);

private:
    char* m_data;
    size_t m_capacity;
    size_t m_size = 0;
};

// Length of a terminated string, for code that must not call the C library's
// locale-aware helpers.
size_t TextLength(const char* text);
