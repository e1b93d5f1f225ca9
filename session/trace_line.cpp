/*
 * Builds one trace line as text. Every field gets a blank before it (except the first), then
 * name=, then its value in decimal, zero-padded hex, the bits of a double or plain text.
 */
#include "session/trace_line.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

void cTraceLine::Name(const char* name)
{
    if (!m_strText.empty()) m_strText += ' ';
    m_strText += name;
    m_strText += '=';
}

void cTraceLine::Add(const char* name, long long value)
{
    Name(name);
    m_strText += std::to_string(value);
}

void cTraceLine::AddHex(const char* name, std::uint64_t value, int digits)
{
    char text[24];
    // The width comes from digits. A value wider than digits is written whole, and the buffer fits
    // all 16 hex digits of any 64-bit value.
    std::snprintf(text, sizeof text, "%0*" PRIx64, digits, value);
    Name(name);
    m_strText += text;
}

std::uint64_t TraceBits(double value)
{
    std::uint64_t bits = 0;
    // Copies the double's bytes, so -0.0 and 0.0, or two NaNs with different bits, trace
    // differently.
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

void cTraceLine::AddBits(const char* name, double value)
{
    AddHex(name, TraceBits(value), 16);
}

void cTraceLine::AddText(const char* name, const std::string& text)
{
    Name(name);
    m_strText += text;
}
