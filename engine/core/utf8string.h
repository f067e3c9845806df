#pragma once

// KX::utf8string: the engine's string. UTF-8 bytes plus a cached character
// count; searching, cutting, trimming and casing count characters (code
// points), not bytes, unless a function says otherwise.
//
// Decoding is lenient: nothing is rejected and nothing is replaced. The lead
// byte alone decides a sequence's length (a stray continuation byte is one
// character of its own value, lead bytes 0xF8-0xFF start five- and six-byte
// forms). Every operation on a string stays inside its bytes: a sequence cut
// short by the end of the string counts as one character whose code point is
// 0, and operations that copy characters copy its bytes unchanged.

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/core/KXVector.h"

namespace KX {

class utf8string {
public:
    // Empty, with a known count of 0.
    utf8string();
    // NUL-terminated bytes; a null pointer gives the empty string. Count unknown.
    utf8string(const char* text);
    utf8string(const char* bytes, size_t byteCount);
    utf8string(const std::string& bytes);
    utf8string(std::string&& bytes);
    utf8string(const utf8string& other) = default;
    utf8string(utf8string&& other) noexcept;
    utf8string& operator=(const utf8string& other) = default;
    utf8string& operator=(utf8string&& other) noexcept;
    utf8string& operator=(const char* text);

    // --- bytes ---
    const char* c_str() const { return m_bytes.c_str(); }
    const std::string& Bytes() const { return m_bytes; }
    int ByteSize() const { return static_cast<int>(m_bytes.size()); }
    bool IsEmpty() const { return m_bytes.empty(); }

    // --- characters ---
    // Number of characters, counted once and cached until the next change.
    int Length() const;
    // The cached count, or -1 while the characters have not been counted.
    int CachedLength() const { return m_count; }
    // Byte offset of character i; -1 past the end (the end itself with allowEnd).
    int ByteOffsetOfChar(int i, bool allowEnd = false) const;
    // Code point of the sequence at a byte offset; 0 when it runs past the end.
    uint32_t CodePointAtByte(int byteOffset) const;
    // UTF-8 bytes of one code point; empty for 0 and above 0x1FFFFF.
    static std::string FromCodePoint(uint32_t codePoint);
    void AppendCodePoint(uint32_t codePoint);
    // UTF-16 copy and back, by the platform's conversion (ill-formed input
    // becomes U+FFFD; the text ends at the first NUL).
    std::u16string ToWide() const;
    static utf8string FromWide(const std::u16string& text);
    // 32-bit FNV-1a over the bytes.
    uint32_t Hash() const;

    // --- comparison (bytes) ---
    bool StartsWith(const utf8string& prefix) const;
    bool EndsWith(const utf8string& suffix) const;
    bool ContainsChar(uint32_t codePoint) const;

    // --- search (character indexes, -1 when not found) ---
    int Find(const utf8string& needle, int start = 0) const;
    int FindChar(uint32_t codePoint, int start = 0) const;
    int FindFirstOf(const utf8string& set, int start = 0) const;
    // start -1 means the last character.
    int ReverseFindChar(uint32_t codePoint, int start = -1) const;
    int FindLastOf(const utf8string& set, int start = -1) const;
    int FindNth(const utf8string& needle, int n, int start = 0) const;
    // Byte-indexed: the last occurrence starting at or before bytePosition
    // (negative means from the end); returns a byte position or -1.
    int ReverseFind(const utf8string& needle, int bytePosition = -1) const;

    // --- editing ---
    // Characters [start, start + count) clipped to the string; count -1 means
    // to the end; a negative start shortens the window from the left.
    utf8string Substring(int start, int count = -1) const;
    void Erase(int start, int count = -1);
    void RemoveAll(const utf8string& needle, bool all = true);
    void Replace(const utf8string& find, const utf8string& replacement, bool all = true);
    // Joins a path part with exactly one "/" between.
    void AppendPath(const utf8string& part);
    // Trims space, tab, U+2002 and U+00A0 from the chosen ends.
    utf8string Trim(bool left = true, bool right = true) const;
    utf8string TrimChars(const utf8string& set, bool left = true, bool right = true) const;
    utf8string ToLower() const;
    // Only 'A'-'Z' change; every other byte is copied.
    utf8string ToLowerAscii() const;
    // Appends the pieces between separators to out (which is not cleared).
    // Empty pieces only with keepEmpty; a trailing separator never yields one.
    void Split(KXVector<utf8string>& out, const utf8string& separator, bool keepEmpty = false) const;
    void SplitToVector(std::vector<utf8string>& out, const utf8string& separator, bool keepEmpty = false) const;

    void Append(const utf8string& other);
    // Appends the first n characters of a NUL-terminated text.
    void AppendPrefix(const char* text, int n);
    utf8string& operator+=(const utf8string& other) {
        Append(other);
        return *this;
    }

    // printf-style formatting into a new string.
    static utf8string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

    friend utf8string operator+(const utf8string& a, const utf8string& b);
    friend utf8string operator+(const utf8string& a, const char* b);
    friend utf8string operator+(const char* a, const utf8string& b);

    bool operator==(const utf8string& other) const { return m_bytes == other.m_bytes; }
    bool operator!=(const utf8string& other) const { return m_bytes != other.m_bytes; }
    bool operator<(const utf8string& other) const { return m_bytes < other.m_bytes; }
    bool operator>(const utf8string& other) const { return m_bytes > other.m_bytes; }
    bool operator<=(const utf8string& other) const { return m_bytes <= other.m_bytes; }
    bool operator>=(const utf8string& other) const { return m_bytes >= other.m_bytes; }
    bool operator==(const char* text) const;
    bool operator!=(const char* text) const { return !(*this == text); }
    friend bool operator==(const char* text, const utf8string& s) { return s == text; }
    friend bool operator!=(const char* text, const utf8string& s) { return !(s == text); }

private:
    static utf8string FromConcatenation(std::string&& bytes);
    void GetWindow(int start, int count, int& firstByte, int& endByte) const;
    int CharIndexOfByte(int byteOffset) const;

    std::string m_bytes;
    mutable int32_t m_count;
};

// Writes the bytes (test messages and debugging).
std::ostream& operator<<(std::ostream& out, const utf8string& s);

// printf-style formatting with an argument list (the body of Format).
utf8string FormatV(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

// Length of the UTF-8 sequence that a lead byte starts (1 to 6).
int Utf8SequenceLength(unsigned char leadByte);
// Decodes the sequence at p. It stops at a NUL met inside the sequence and
// then gives 0, so it never reads past the terminator of a C string.
uint32_t DecodeUtf8Char(const char* p);
utf8string CodePointToString(uint32_t codePoint);
utf8string CodePointToLower(uint32_t codePoint);

void Utf8ToCodePoints(std::vector<uint32_t>& out, const char* text);
void AppendUtf8CodePoints(std::vector<uint32_t>& out, const char* text);
bool ContainsCodePoint(const std::vector<uint32_t>& codePoints, uint32_t codePoint);
// Removes the leading run of elements found in set; returns its length.
int RemoveLeadingCodePoints(std::vector<uint32_t>& codePoints, const std::vector<uint32_t>& set);

// One row of the lower-case table: an upper- or title-case code point and
// its lower-case form (up to four code points, ended by 0).
struct CaseMapping {
    uint32_t key;
    uint32_t lower[4];
};
const CaseMapping* GetCaseTable();
int GetCaseTableSize();

// Hash functor for hash maps keyed by utf8string.
struct utf8stringHash {
    size_t operator()(const utf8string& s) const { return s.Hash(); }
};

}  // namespace KX

namespace std {
template <>
struct hash<KX::utf8string> {
    size_t operator()(const KX::utf8string& s) const { return s.Hash(); }
};
}  // namespace std
