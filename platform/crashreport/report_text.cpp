/*
 * Appends text and numbers to a fixed buffer. The numeric and padding methods all end in the Add
 * that takes a length, which alone enforces the capacity and writes the terminator after each
 * piece.
 */
#include "platform/crashreport/report_text.h"

size_t TextLength(const char* text) {
    size_t n = 0;
    while (text[n])
        ++n;
    return n;
}

ReportText& ReportText::Add(const char* text) {
    return Add(text, TextLength(text));
}

ReportText& ReportText::Add(const char* text, size_t length) {
    if (m_capacity == 0)
        return *this;
    for (size_t i = 0; i < length && m_size + 1 < m_capacity; ++i)
        m_data[m_size++] = text[i];
    m_data[m_size] = '\0';
    return *this;
}

// The digits come out lowest first and are then reversed; 20 places hold the largest 64-bit value,
// and 0 still yields one digit.
ReportText& ReportText::AddDecimal(uint64_t value) {
    char digits[20];
    int n = 0;
    do {
        digits[n++] = char('0' + value % 10);
        value /= 10;
    } while (value);
    char text[20];
    for (int i = 0; i < n; ++i)
        text[i] = digits[n - 1 - i];
    return Add(text, size_t(n));
}

ReportText& ReportText::AddHex(uint64_t value, int minDigits) {
    char text[18] = {'0', 'x'};
    int n = 0;
    char digits[16];
    do {
        digits[n++] = "0123456789abcdef"[value & 0xF];
        value >>= 4;
    } while ((value || n < minDigits) && n < 16);
    for (int i = 0; i < n; ++i)
        text[2 + i] = digits[n - 1 - i];
    return Add(text, size_t(2 + n));
}

ReportText& ReportText::PadTo(size_t column) {
    size_t lineStart = m_size;
    while (lineStart > 0 && m_data[lineStart - 1] != '\n')
        --lineStart;
    // The capacity test also ends the loop, since Add cannot grow a full buffer.
    while (m_size - lineStart < column && m_size + 1 < m_capacity)
        Add(" ", 1);
    return *this;
}

void ReportText::Truncate(size_t size) {
    if (size >= m_size)
        return;
    m_size = size;
    m_data[m_size] = '\0';
}
