#include "engine/core/utf8string.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <vector>

#include "engine/platform/TextConversion.h"

namespace KX {

namespace {

constexpr int SequenceLengthOf(unsigned byte) {
    return byte < 0xC0 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : byte < 0xF8 ? 4 : byte < 0xFC ? 5 : 6;
}

struct SequenceLengthTable {
    unsigned char length[256];
    constexpr SequenceLengthTable() : length() {
        for (unsigned b = 0; b < 256; ++b) length[b] = static_cast<unsigned char>(SequenceLengthOf(b));
    }
};

constexpr SequenceLengthTable kSequenceLength;

// What the shifted sum of a sequence of each length carries from its marker
// bits; subtracting it leaves the code point.
constexpr uint32_t kDecodeOffset[7] = {0, 0x00000000u, 0x00003080u, 0x000E2080u,
                                       0x03C82080u, 0xFA082080u, 0x82082080u};

inline int SeqLen(char lead) { return kSequenceLength.length[static_cast<unsigned char>(lead)]; }

// Decodes the sequence at offset; 0 when it would run past the end.
uint32_t DecodeBounded(const std::string& bytes, size_t offset, int length) {
    if (offset + static_cast<size_t>(length) > bytes.size()) return 0;
    uint32_t value = static_cast<unsigned char>(bytes[offset]);
    for (int k = 1; k < length; ++k) value = value * 64u + static_cast<unsigned char>(bytes[offset + k]);
    return value - kDecodeOffset[length];
}

const CaseMapping* FindCaseMapping(uint32_t codePoint);

bool IsSlash(char c) { return c == '/' || c == '\\'; }

}  // namespace

// --- construction ---

utf8string::utf8string() : m_count(0) {}

utf8string::utf8string(const char* text) : m_bytes(text ? text : ""), m_count(-1) {}

utf8string::utf8string(const char* bytes, size_t byteCount)
    : m_bytes(bytes ? std::string(bytes, byteCount) : std::string()), m_count(-1) {}

utf8string::utf8string(const std::string& bytes) : m_bytes(bytes), m_count(-1) {}

utf8string::utf8string(std::string&& bytes) : m_bytes(std::move(bytes)), m_count(-1) {}

utf8string::utf8string(utf8string&& other) noexcept
    : m_bytes(std::move(other.m_bytes)), m_count(other.m_count) {
    other.m_bytes.clear();
    other.m_count = 0;
}

utf8string& utf8string::operator=(utf8string&& other) noexcept {
    if (this != &other) {
        m_bytes = std::move(other.m_bytes);
        m_count = other.m_count;
        other.m_bytes.clear();
        other.m_count = 0;
    }
    return *this;
}

utf8string& utf8string::operator=(const char* text) {
    m_bytes = text ? text : "";
    m_count = -1;
    return *this;
}

utf8string utf8string::FromConcatenation(std::string&& bytes) {
    utf8string result(std::move(bytes));
    result.m_count = result.m_bytes.empty() ? 0 : -1;
    return result;
}

utf8string operator+(const utf8string& a, const utf8string& b) {
    return utf8string::FromConcatenation(a.m_bytes + b.m_bytes);
}

utf8string operator+(const utf8string& a, const char* b) {
    return utf8string::FromConcatenation(a.m_bytes + (b ? b : ""));
}

utf8string operator+(const char* a, const utf8string& b) {
    return utf8string::FromConcatenation((a ? a : "") + b.m_bytes);
}

bool utf8string::operator==(const char* text) const {
    if (!text) text = "";
    const size_t n = std::strlen(text);
    return m_bytes.size() == n && std::memcmp(m_bytes.data(), text, n) == 0;
}

std::ostream& operator<<(std::ostream& out, const utf8string& s) { return out << s.Bytes(); }

// --- characters ---

int utf8string::Length() const {
    if (m_count < 0) {
        const size_t size = m_bytes.size();
        size_t pos = 0;
        int n = 0;
        while (pos < size) {
            pos += SeqLen(m_bytes[pos]);
            ++n;
        }
        m_count = n;
    }
    return m_count;
}

int utf8string::ByteOffsetOfChar(int i, bool allowEnd) const {
    const int size = ByteSize();
    if (i < 0) return -1;
    if (i >= size && !(allowEnd && i == size)) return -1;
    int pos = 0;
    for (int k = 0; k < i; ++k) {
        if (pos >= size) return -1;
        pos += SeqLen(m_bytes[pos]);
    }
    if (pos < size || (allowEnd && pos == size)) return pos;
    return -1;
}

int utf8string::CharIndexOfByte(int byteOffset) const {
    int pos = 0;
    int index = 0;
    while (pos < byteOffset) {
        pos += SeqLen(m_bytes[pos]);
        ++index;
    }
    return index;
}

uint32_t utf8string::CodePointAtByte(int byteOffset) const {
    if (byteOffset < 0 || byteOffset >= ByteSize()) return 0;
    return DecodeBounded(m_bytes, byteOffset, SeqLen(m_bytes[byteOffset]));
}

std::string utf8string::FromCodePoint(uint32_t cp) {
    std::string out;
    if (cp == 0) return out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp <= 0xFFFF) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp <= 0x1FFFFF) {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

void utf8string::AppendCodePoint(uint32_t codePoint) {
    m_bytes += FromCodePoint(codePoint);
    m_count = -1;
}

std::u16string utf8string::ToWide() const { return Utf8ToWide(m_bytes); }

utf8string utf8string::FromWide(const std::u16string& text) { return utf8string(WideToUtf8(text)); }

uint32_t utf8string::Hash() const {
    uint32_t hash = 0x811C9DC5u;
    for (unsigned char byte : m_bytes) hash = (hash ^ byte) * 16777619u;
    return hash;
}

// --- comparison ---

bool utf8string::StartsWith(const utf8string& prefix) const {
    return prefix.m_bytes.size() <= m_bytes.size() &&
           m_bytes.compare(0, prefix.m_bytes.size(), prefix.m_bytes) == 0;
}

bool utf8string::EndsWith(const utf8string& suffix) const {
    return suffix.m_bytes.size() <= m_bytes.size() &&
           m_bytes.compare(m_bytes.size() - suffix.m_bytes.size(), suffix.m_bytes.size(),
                           suffix.m_bytes) == 0;
}

bool utf8string::ContainsChar(uint32_t codePoint) const {
    const size_t size = m_bytes.size();
    for (size_t pos = 0; pos < size;) {
        const int length = SeqLen(m_bytes[pos]);
        if (DecodeBounded(m_bytes, pos, length) == codePoint) return true;
        pos += length;
    }
    return false;
}

// --- search ---

int utf8string::Find(const utf8string& needle, int start) const {
    if (start < 0) start = 0;
    if (start >= Length()) return -1;
    const int from = ByteOffsetOfChar(start);
    if (from < 0) return -1;
    const size_t found = m_bytes.find(needle.m_bytes, static_cast<size_t>(from));
    if (found == std::string::npos) return -1;
    return CharIndexOfByte(static_cast<int>(found));
}

int utf8string::FindChar(uint32_t codePoint, int start) const {
    if (start < 0 || start >= Length()) return -1;
    const size_t size = m_bytes.size();
    size_t pos = static_cast<size_t>(ByteOffsetOfChar(start));
    for (int index = start; pos < size; ++index) {
        const int length = SeqLen(m_bytes[pos]);
        if (DecodeBounded(m_bytes, pos, length) == codePoint) return index;
        pos += length;
    }
    return -1;
}

int utf8string::FindFirstOf(const utf8string& set, int start) const {
    if (m_bytes.empty() || set.m_bytes.empty() || start < 0 || start >= Length()) return -1;
    const size_t size = m_bytes.size();
    size_t pos = static_cast<size_t>(ByteOffsetOfChar(start));
    for (int index = start; pos < size; ++index) {
        const int length = SeqLen(m_bytes[pos]);
        if (set.ContainsChar(DecodeBounded(m_bytes, pos, length))) return index;
        pos += length;
    }
    return -1;
}

namespace {

// Index of the last character at or before start (-1: the last character)
// whose code point satisfies matches; -1 when none does.
template <typename Predicate>
int LastMatchingIndex(const std::string& bytes, int length, int start, Predicate matches) {
    if (bytes.empty()) return -1;
    if (start == -1 || start >= length) start = length - 1;
    if (start < 0) return -1;
    int found = -1;
    size_t pos = 0;
    for (int index = 0; index <= start && pos < bytes.size(); ++index) {
        const int sequence = SeqLen(bytes[pos]);
        if (matches(DecodeBounded(bytes, pos, sequence))) found = index;
        pos += sequence;
    }
    return found;
}

}  // namespace

int utf8string::ReverseFindChar(uint32_t codePoint, int start) const {
    return LastMatchingIndex(m_bytes, Length(), start,
                             [codePoint](uint32_t cp) { return cp == codePoint; });
}

int utf8string::FindLastOf(const utf8string& set, int start) const {
    return LastMatchingIndex(m_bytes, Length(), start,
                             [&set](uint32_t cp) { return set.ContainsChar(cp); });
}

int utf8string::FindNth(const utf8string& needle, int n, int start) const {
    if (n < 1) n = 1;
    for (int k = 1;; ++k) {
        const int found = Find(needle, start);
        if (found < 0 || k == n) return found;
        start = found + needle.Length();
    }
}

int utf8string::ReverseFind(const utf8string& needle, int bytePosition) const {
    if (needle.m_bytes.size() > m_bytes.size()) return -1;
    const size_t from = bytePosition < 0 ? std::string::npos : static_cast<size_t>(bytePosition);
    const size_t found = m_bytes.rfind(needle.m_bytes, from);
    return found == std::string::npos ? -1 : static_cast<int>(found);
}

// --- editing ---

void utf8string::GetWindow(int start, int count, int& firstByte, int& endByte) const {
    const int length = Length();
    firstByte = endByte = 0;
    if (count == -1) count = length;
    const int s = start < 0 ? 0 : start;
    long long c = start < 0 ? static_cast<long long>(count) + start : count;
    if (s >= length || c <= 0) return;
    if (s + c > length) c = length - s;
    firstByte = ByteOffsetOfChar(s);
    endByte = ByteOffsetOfChar(s + static_cast<int>(c), true);
    // A sequence cut short at the end steps past the last byte.
    if (endByte < 0) endByte = ByteSize();
}

utf8string utf8string::Substring(int start, int count) const {
    int first = 0;
    int end = 0;
    GetWindow(start, count, first, end);
    if (end <= first) return utf8string();
    return utf8string(m_bytes.substr(first, end - first));
}

void utf8string::Erase(int start, int count) {
    int first = 0;
    int end = 0;
    GetWindow(start, count, first, end);
    if (end > first) m_bytes.erase(first, end - first);
    m_count = -1;
}

void utf8string::RemoveAll(const utf8string& needle, bool all) {
    if (needle.m_bytes.empty() || m_bytes.empty()) return;
    size_t pos = m_bytes.find(needle.m_bytes);
    while (pos != std::string::npos) {
        m_bytes.erase(pos, needle.m_bytes.size());
        m_count = -1;
        if (!all) break;
        pos = m_bytes.find(needle.m_bytes, pos);
    }
}

void utf8string::Replace(const utf8string& find, const utf8string& replacement, bool all) {
    if (find.m_bytes.empty() || find.m_bytes == replacement.m_bytes) return;
    size_t pos = m_bytes.find(find.m_bytes);
    while (pos != std::string::npos) {
        m_bytes.replace(pos, find.m_bytes.size(), replacement.m_bytes);
        m_count = -1;
        if (!all) break;
        // Searching on after the inserted text keeps a replacement that
        // contains the pattern from matching again.
        pos = m_bytes.find(find.m_bytes, pos + replacement.m_bytes.size());
    }
}

void utf8string::AppendPath(const utf8string& part) {
    const std::string& p = part.m_bytes;
    size_t skip = 0;
    while (skip < p.size() && IsSlash(p[skip])) ++skip;
    if (skip == p.size()) return;
    m_count = -1;
    if (m_bytes.empty()) {
        m_bytes.assign(p, skip, std::string::npos);
        return;
    }
    bool removed = false;
    while (m_bytes.size() >= 2 && IsSlash(m_bytes.back())) {
        m_bytes.pop_back();
        removed = true;
    }
    if (!(removed && m_bytes.size() == 1 && IsSlash(m_bytes[0]))) m_bytes += '/';
    m_bytes.append(p, skip, std::string::npos);
}

utf8string utf8string::Trim(bool left, bool right) const {
    static const utf8string kSpaces(" \t\xE2\x80\x82\xC2\xA0");
    return TrimChars(kSpaces, left, right);
}

utf8string utf8string::TrimChars(const utf8string& set, bool left, bool right) const {
    if (m_bytes.empty()) return *this;
    // Byte offset of every character, plus the end.
    std::vector<size_t> offsets;
    std::vector<uint32_t> codePoints;
    for (size_t pos = 0; pos < m_bytes.size();) {
        const int length = SeqLen(m_bytes[pos]);
        offsets.push_back(pos);
        codePoints.push_back(DecodeBounded(m_bytes, pos, length));
        pos += length;
    }
    const int n = static_cast<int>(codePoints.size());
    int first = 0;
    int last = n - 1;
    if (right) {
        while (last >= 0 && set.ContainsChar(codePoints[last])) --last;
        if (last < 0) return utf8string();
    }
    if (left) {
        while (first <= last && set.ContainsChar(codePoints[first])) ++first;
        if (first > last) return utf8string();
    }
    if (first == 0 && last == n - 1) return *this;
    const size_t end = last + 1 < n ? offsets[last + 1] : m_bytes.size();
    return utf8string(m_bytes.substr(offsets[first], end - offsets[first]));
}

utf8string utf8string::ToLower() const {
    utf8string out;
    if (m_bytes.empty()) return out;
    out.m_bytes.reserve(m_bytes.size());
    for (size_t pos = 0; pos < m_bytes.size();) {
        const int length = SeqLen(m_bytes[pos]);
        const CaseMapping* mapping = FindCaseMapping(DecodeBounded(m_bytes, pos, length));
        if (mapping) {
            for (int k = 0; k < 4 && mapping->lower[k] != 0; ++k) out.m_bytes += FromCodePoint(mapping->lower[k]);
        } else {
            // Characters without a mapping keep their own bytes (overlong and
            // cut-short forms included).
            out.m_bytes.append(m_bytes, pos, length);
        }
        pos += length;
    }
    out.m_count = -1;
    return out;
}

utf8string utf8string::ToLowerAscii() const {
    std::string out(m_bytes);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return utf8string(std::move(out));
}

namespace {

// Splits bytes at every separator; calls add for each piece. An empty
// separator would match without advancing: the whole text is one piece.
template <typename Add>
void SplitBytes(const std::string& bytes, const std::string& separator, bool keepEmpty, Add add) {
    if (separator.empty()) {
        if (!bytes.empty()) add(utf8string(bytes));
        return;
    }
    size_t pos = 0;
    while (pos < bytes.size()) {
        const size_t found = bytes.find(separator, pos);
        if (found == std::string::npos) break;
        if (found > pos) {
            add(utf8string(bytes.substr(pos, found - pos)));
        } else if (keepEmpty) {
            add(utf8string());
        }
        pos = found + separator.size();
    }
    if (pos < bytes.size()) add(utf8string(bytes.substr(pos)));
}

}  // namespace

void utf8string::Split(KXVector<utf8string>& out, const utf8string& separator, bool keepEmpty) const {
    SplitBytes(m_bytes, separator.m_bytes, keepEmpty, [&out](const utf8string& piece) { out.PushBack(piece); });
}

void utf8string::SplitToVector(std::vector<utf8string>& out, const utf8string& separator,
                               bool keepEmpty) const {
    SplitBytes(m_bytes, separator.m_bytes, keepEmpty,
               [&out](const utf8string& piece) { out.push_back(piece); });
}

void utf8string::Append(const utf8string& other) {
    m_bytes += other.m_bytes;
    m_count = (m_count >= 0 && other.m_count >= 0) ? m_count + other.m_count : -1;
}

void utf8string::AppendPrefix(const char* text, int n) {
    if (!text || n <= 0) return;
    const char* p = text;
    for (int k = 0; k < n && *p; ++k) {
        int length = SeqLen(*p);
        // Stop at the terminator even inside a sequence.
        int taken = 1;
        while (taken < length && p[taken]) ++taken;
        p += taken;
    }
    m_bytes.append(text, static_cast<size_t>(p - text));
    m_count = -1;
}

// --- formatting ---

utf8string utf8string::Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    utf8string result = FormatV(format, args);
    va_end(args);
    return result;
}

utf8string FormatV(const char* format, va_list args) {
    if (!format) return utf8string();
    std::vector<char> buffer(256);
    for (;;) {
        va_list copy;
        va_copy(copy, args);
        const int written = std::vsnprintf(buffer.data(), buffer.size(), format, copy);
        va_end(copy);
        if (written <= 0) return utf8string();
        if (static_cast<size_t>(written) < buffer.size()) {
            utf8string result;
            result.AppendPrefix(buffer.data(), written);
            return result;
        }
        const size_t next = buffer.size() == 256 ? 512 : buffer.size() * 2;
        if (next >= 0x3FFFFFFF) return utf8string();
        buffer.resize(next);
    }
}

// --- free functions ---

int Utf8SequenceLength(unsigned char leadByte) { return kSequenceLength.length[leadByte]; }

uint32_t DecodeUtf8Char(const char* p) {
    if (!p) return 0;
    const int length = SeqLen(p[0]);
    uint32_t value = static_cast<unsigned char>(p[0]);
    for (int k = 1; k < length; ++k) {
        if (p[k] == '\0') return 0;
        value = value * 64u + static_cast<unsigned char>(p[k]);
    }
    return value - kDecodeOffset[length];
}

utf8string CodePointToString(uint32_t codePoint) {
    std::string bytes = utf8string::FromCodePoint(codePoint);
    if (bytes.empty()) return utf8string();
    return utf8string(std::move(bytes));
}

utf8string CodePointToLower(uint32_t codePoint) {
    if (codePoint == 0) return utf8string();
    const CaseMapping* mapping = FindCaseMapping(codePoint);
    if (!mapping) return CodePointToString(codePoint);
    utf8string out;
    for (int k = 0; k < 4 && mapping->lower[k] != 0; ++k) out.AppendCodePoint(mapping->lower[k]);
    return out;
}

void Utf8ToCodePoints(std::vector<uint32_t>& out, const char* text) {
    out.clear();
    AppendUtf8CodePoints(out, text);
}

void AppendUtf8CodePoints(std::vector<uint32_t>& out, const char* text) {
    if (!text) return;
    out.reserve(out.size() + std::strlen(text));
    for (const char* p = text; *p;) {
        const int length = SeqLen(*p);
        for (int k = 1; k < length; ++k) {
            if (p[k] == '\0') return;
        }
        out.push_back(DecodeUtf8Char(p));
        p += length;
    }
}

bool ContainsCodePoint(const std::vector<uint32_t>& codePoints, uint32_t codePoint) {
    return std::find(codePoints.begin(), codePoints.end(), codePoint) != codePoints.end();
}

int RemoveLeadingCodePoints(std::vector<uint32_t>& codePoints, const std::vector<uint32_t>& set) {
    size_t n = 0;
    while (n < codePoints.size() && ContainsCodePoint(set, codePoints[n])) ++n;
    codePoints.erase(codePoints.begin(), codePoints.begin() + static_cast<std::ptrdiff_t>(n));
    return static_cast<int>(n);
}

// --- the lower-case table ---

namespace {

// Every upper- and title-case letter of the Unicode Character Database 5.0.0
// whose lower-case form differs from itself, with its full lower-case mapping,
// in ascending order. Generated from the database's UnicodeData and
// SpecialCasing files, limited to the characters assigned by version 5.0.
const CaseMapping kCaseTable[] = {
    {0x0041, {0x0061}}, {0x0042, {0x0062}}, {0x0043, {0x0063}}, {0x0044, {0x0064}},
    {0x0045, {0x0065}}, {0x0046, {0x0066}}, {0x0047, {0x0067}}, {0x0048, {0x0068}},
    {0x0049, {0x0069}}, {0x004A, {0x006A}}, {0x004B, {0x006B}}, {0x004C, {0x006C}},
    {0x004D, {0x006D}}, {0x004E, {0x006E}}, {0x004F, {0x006F}}, {0x0050, {0x0070}},
    {0x0051, {0x0071}}, {0x0052, {0x0072}}, {0x0053, {0x0073}}, {0x0054, {0x0074}},
    {0x0055, {0x0075}}, {0x0056, {0x0076}}, {0x0057, {0x0077}}, {0x0058, {0x0078}},
    {0x0059, {0x0079}}, {0x005A, {0x007A}}, {0x00C0, {0x00E0}}, {0x00C1, {0x00E1}},
    {0x00C2, {0x00E2}}, {0x00C3, {0x00E3}}, {0x00C4, {0x00E4}}, {0x00C5, {0x00E5}},
    {0x00C6, {0x00E6}}, {0x00C7, {0x00E7}}, {0x00C8, {0x00E8}}, {0x00C9, {0x00E9}},
    {0x00CA, {0x00EA}}, {0x00CB, {0x00EB}}, {0x00CC, {0x00EC}}, {0x00CD, {0x00ED}},
    {0x00CE, {0x00EE}}, {0x00CF, {0x00EF}}, {0x00D0, {0x00F0}}, {0x00D1, {0x00F1}},
    {0x00D2, {0x00F2}}, {0x00D3, {0x00F3}}, {0x00D4, {0x00F4}}, {0x00D5, {0x00F5}},
    {0x00D6, {0x00F6}}, {0x00D8, {0x00F8}}, {0x00D9, {0x00F9}}, {0x00DA, {0x00FA}},
    {0x00DB, {0x00FB}}, {0x00DC, {0x00FC}}, {0x00DD, {0x00FD}}, {0x00DE, {0x00FE}},
    {0x0100, {0x0101}}, {0x0102, {0x0103}}, {0x0104, {0x0105}}, {0x0106, {0x0107}},
    {0x0108, {0x0109}}, {0x010A, {0x010B}}, {0x010C, {0x010D}}, {0x010E, {0x010F}},
    {0x0110, {0x0111}}, {0x0112, {0x0113}}, {0x0114, {0x0115}}, {0x0116, {0x0117}},
    {0x0118, {0x0119}}, {0x011A, {0x011B}}, {0x011C, {0x011D}}, {0x011E, {0x011F}},
    {0x0120, {0x0121}}, {0x0122, {0x0123}}, {0x0124, {0x0125}}, {0x0126, {0x0127}},
    {0x0128, {0x0129}}, {0x012A, {0x012B}}, {0x012C, {0x012D}}, {0x012E, {0x012F}},
    {0x0130, {0x0069, 0x0307}}, {0x0132, {0x0133}}, {0x0134, {0x0135}}, {0x0136, {0x0137}},
    {0x0139, {0x013A}}, {0x013B, {0x013C}}, {0x013D, {0x013E}}, {0x013F, {0x0140}},
    {0x0141, {0x0142}}, {0x0143, {0x0144}}, {0x0145, {0x0146}}, {0x0147, {0x0148}},
    {0x014A, {0x014B}}, {0x014C, {0x014D}}, {0x014E, {0x014F}}, {0x0150, {0x0151}},
    {0x0152, {0x0153}}, {0x0154, {0x0155}}, {0x0156, {0x0157}}, {0x0158, {0x0159}},
    {0x015A, {0x015B}}, {0x015C, {0x015D}}, {0x015E, {0x015F}}, {0x0160, {0x0161}},
    {0x0162, {0x0163}}, {0x0164, {0x0165}}, {0x0166, {0x0167}}, {0x0168, {0x0169}},
    {0x016A, {0x016B}}, {0x016C, {0x016D}}, {0x016E, {0x016F}}, {0x0170, {0x0171}},
    {0x0172, {0x0173}}, {0x0174, {0x0175}}, {0x0176, {0x0177}}, {0x0178, {0x00FF}},
    {0x0179, {0x017A}}, {0x017B, {0x017C}}, {0x017D, {0x017E}}, {0x0181, {0x0253}},
    {0x0182, {0x0183}}, {0x0184, {0x0185}}, {0x0186, {0x0254}}, {0x0187, {0x0188}},
    {0x0189, {0x0256}}, {0x018A, {0x0257}}, {0x018B, {0x018C}}, {0x018E, {0x01DD}},
    {0x018F, {0x0259}}, {0x0190, {0x025B}}, {0x0191, {0x0192}}, {0x0193, {0x0260}},
    {0x0194, {0x0263}}, {0x0196, {0x0269}}, {0x0197, {0x0268}}, {0x0198, {0x0199}},
    {0x019C, {0x026F}}, {0x019D, {0x0272}}, {0x019F, {0x0275}}, {0x01A0, {0x01A1}},
    {0x01A2, {0x01A3}}, {0x01A4, {0x01A5}}, {0x01A6, {0x0280}}, {0x01A7, {0x01A8}},
    {0x01A9, {0x0283}}, {0x01AC, {0x01AD}}, {0x01AE, {0x0288}}, {0x01AF, {0x01B0}},
    {0x01B1, {0x028A}}, {0x01B2, {0x028B}}, {0x01B3, {0x01B4}}, {0x01B5, {0x01B6}},
    {0x01B7, {0x0292}}, {0x01B8, {0x01B9}}, {0x01BC, {0x01BD}}, {0x01C4, {0x01C6}},
    {0x01C5, {0x01C6}}, {0x01C7, {0x01C9}}, {0x01C8, {0x01C9}}, {0x01CA, {0x01CC}},
    {0x01CB, {0x01CC}}, {0x01CD, {0x01CE}}, {0x01CF, {0x01D0}}, {0x01D1, {0x01D2}},
    {0x01D3, {0x01D4}}, {0x01D5, {0x01D6}}, {0x01D7, {0x01D8}}, {0x01D9, {0x01DA}},
    {0x01DB, {0x01DC}}, {0x01DE, {0x01DF}}, {0x01E0, {0x01E1}}, {0x01E2, {0x01E3}},
    {0x01E4, {0x01E5}}, {0x01E6, {0x01E7}}, {0x01E8, {0x01E9}}, {0x01EA, {0x01EB}},
    {0x01EC, {0x01ED}}, {0x01EE, {0x01EF}}, {0x01F1, {0x01F3}}, {0x01F2, {0x01F3}},
    {0x01F4, {0x01F5}}, {0x01F6, {0x0195}}, {0x01F7, {0x01BF}}, {0x01F8, {0x01F9}},
    {0x01FA, {0x01FB}}, {0x01FC, {0x01FD}}, {0x01FE, {0x01FF}}, {0x0200, {0x0201}},
    {0x0202, {0x0203}}, {0x0204, {0x0205}}, {0x0206, {0x0207}}, {0x0208, {0x0209}},
    {0x020A, {0x020B}}, {0x020C, {0x020D}}, {0x020E, {0x020F}}, {0x0210, {0x0211}},
    {0x0212, {0x0213}}, {0x0214, {0x0215}}, {0x0216, {0x0217}}, {0x0218, {0x0219}},
    {0x021A, {0x021B}}, {0x021C, {0x021D}}, {0x021E, {0x021F}}, {0x0220, {0x019E}},
    {0x0222, {0x0223}}, {0x0224, {0x0225}}, {0x0226, {0x0227}}, {0x0228, {0x0229}},
    {0x022A, {0x022B}}, {0x022C, {0x022D}}, {0x022E, {0x022F}}, {0x0230, {0x0231}},
    {0x0232, {0x0233}}, {0x023A, {0x2C65}}, {0x023B, {0x023C}}, {0x023D, {0x019A}},
    {0x023E, {0x2C66}}, {0x0241, {0x0242}}, {0x0243, {0x0180}}, {0x0244, {0x0289}},
    {0x0245, {0x028C}}, {0x0246, {0x0247}}, {0x0248, {0x0249}}, {0x024A, {0x024B}},
    {0x024C, {0x024D}}, {0x024E, {0x024F}}, {0x0386, {0x03AC}}, {0x0388, {0x03AD}},
    {0x0389, {0x03AE}}, {0x038A, {0x03AF}}, {0x038C, {0x03CC}}, {0x038E, {0x03CD}},
    {0x038F, {0x03CE}}, {0x0391, {0x03B1}}, {0x0392, {0x03B2}}, {0x0393, {0x03B3}},
    {0x0394, {0x03B4}}, {0x0395, {0x03B5}}, {0x0396, {0x03B6}}, {0x0397, {0x03B7}},
    {0x0398, {0x03B8}}, {0x0399, {0x03B9}}, {0x039A, {0x03BA}}, {0x039B, {0x03BB}},
    {0x039C, {0x03BC}}, {0x039D, {0x03BD}}, {0x039E, {0x03BE}}, {0x039F, {0x03BF}},
    {0x03A0, {0x03C0}}, {0x03A1, {0x03C1}}, {0x03A3, {0x03C3}}, {0x03A4, {0x03C4}},
    {0x03A5, {0x03C5}}, {0x03A6, {0x03C6}}, {0x03A7, {0x03C7}}, {0x03A8, {0x03C8}},
    {0x03A9, {0x03C9}}, {0x03AA, {0x03CA}}, {0x03AB, {0x03CB}}, {0x03D8, {0x03D9}},
    {0x03DA, {0x03DB}}, {0x03DC, {0x03DD}}, {0x03DE, {0x03DF}}, {0x03E0, {0x03E1}},
    {0x03E2, {0x03E3}}, {0x03E4, {0x03E5}}, {0x03E6, {0x03E7}}, {0x03E8, {0x03E9}},
    {0x03EA, {0x03EB}}, {0x03EC, {0x03ED}}, {0x03EE, {0x03EF}}, {0x03F4, {0x03B8}},
    {0x03F7, {0x03F8}}, {0x03F9, {0x03F2}}, {0x03FA, {0x03FB}}, {0x03FD, {0x037B}},
    {0x03FE, {0x037C}}, {0x03FF, {0x037D}}, {0x0400, {0x0450}}, {0x0401, {0x0451}},
    {0x0402, {0x0452}}, {0x0403, {0x0453}}, {0x0404, {0x0454}}, {0x0405, {0x0455}},
    {0x0406, {0x0456}}, {0x0407, {0x0457}}, {0x0408, {0x0458}}, {0x0409, {0x0459}},
    {0x040A, {0x045A}}, {0x040B, {0x045B}}, {0x040C, {0x045C}}, {0x040D, {0x045D}},
    {0x040E, {0x045E}}, {0x040F, {0x045F}}, {0x0410, {0x0430}}, {0x0411, {0x0431}},
    {0x0412, {0x0432}}, {0x0413, {0x0433}}, {0x0414, {0x0434}}, {0x0415, {0x0435}},
    {0x0416, {0x0436}}, {0x0417, {0x0437}}, {0x0418, {0x0438}}, {0x0419, {0x0439}},
    {0x041A, {0x043A}}, {0x041B, {0x043B}}, {0x041C, {0x043C}}, {0x041D, {0x043D}},
    {0x041E, {0x043E}}, {0x041F, {0x043F}}, {0x0420, {0x0440}}, {0x0421, {0x0441}},
    {0x0422, {0x0442}}, {0x0423, {0x0443}}, {0x0424, {0x0444}}, {0x0425, {0x0445}},
    {0x0426, {0x0446}}, {0x0427, {0x0447}}, {0x0428, {0x0448}}, {0x0429, {0x0449}},
    {0x042A, {0x044A}}, {0x042B, {0x044B}}, {0x042C, {0x044C}}, {0x042D, {0x044D}},
    {0x042E, {0x044E}}, {0x042F, {0x044F}}, {0x0460, {0x0461}}, {0x0462, {0x0463}},
    {0x0464, {0x0465}}, {0x0466, {0x0467}}, {0x0468, {0x0469}}, {0x046A, {0x046B}},
    {0x046C, {0x046D}}, {0x046E, {0x046F}}, {0x0470, {0x0471}}, {0x0472, {0x0473}},
    {0x0474, {0x0475}}, {0x0476, {0x0477}}, {0x0478, {0x0479}}, {0x047A, {0x047B}},
    {0x047C, {0x047D}}, {0x047E, {0x047F}}, {0x0480, {0x0481}}, {0x048A, {0x048B}},
    {0x048C, {0x048D}}, {0x048E, {0x048F}}, {0x0490, {0x0491}}, {0x0492, {0x0493}},
    {0x0494, {0x0495}}, {0x0496, {0x0497}}, {0x0498, {0x0499}}, {0x049A, {0x049B}},
    {0x049C, {0x049D}}, {0x049E, {0x049F}}, {0x04A0, {0x04A1}}, {0x04A2, {0x04A3}},
    {0x04A4, {0x04A5}}, {0x04A6, {0x04A7}}, {0x04A8, {0x04A9}}, {0x04AA, {0x04AB}},
    {0x04AC, {0x04AD}}, {0x04AE, {0x04AF}}, {0x04B0, {0x04B1}}, {0x04B2, {0x04B3}},
    {0x04B4, {0x04B5}}, {0x04B6, {0x04B7}}, {0x04B8, {0x04B9}}, {0x04BA, {0x04BB}},
    {0x04BC, {0x04BD}}, {0x04BE, {0x04BF}}, {0x04C0, {0x04CF}}, {0x04C1, {0x04C2}},
    {0x04C3, {0x04C4}}, {0x04C5, {0x04C6}}, {0x04C7, {0x04C8}}, {0x04C9, {0x04CA}},
    {0x04CB, {0x04CC}}, {0x04CD, {0x04CE}}, {0x04D0, {0x04D1}}, {0x04D2, {0x04D3}},
    {0x04D4, {0x04D5}}, {0x04D6, {0x04D7}}, {0x04D8, {0x04D9}}, {0x04DA, {0x04DB}},
    {0x04DC, {0x04DD}}, {0x04DE, {0x04DF}}, {0x04E0, {0x04E1}}, {0x04E2, {0x04E3}},
    {0x04E4, {0x04E5}}, {0x04E6, {0x04E7}}, {0x04E8, {0x04E9}}, {0x04EA, {0x04EB}},
    {0x04EC, {0x04ED}}, {0x04EE, {0x04EF}}, {0x04F0, {0x04F1}}, {0x04F2, {0x04F3}},
    {0x04F4, {0x04F5}}, {0x04F6, {0x04F7}}, {0x04F8, {0x04F9}}, {0x04FA, {0x04FB}},
    {0x04FC, {0x04FD}}, {0x04FE, {0x04FF}}, {0x0500, {0x0501}}, {0x0502, {0x0503}},
    {0x0504, {0x0505}}, {0x0506, {0x0507}}, {0x0508, {0x0509}}, {0x050A, {0x050B}},
    {0x050C, {0x050D}}, {0x050E, {0x050F}}, {0x0510, {0x0511}}, {0x0512, {0x0513}},
    {0x0531, {0x0561}}, {0x0532, {0x0562}}, {0x0533, {0x0563}}, {0x0534, {0x0564}},
    {0x0535, {0x0565}}, {0x0536, {0x0566}}, {0x0537, {0x0567}}, {0x0538, {0x0568}},
    {0x0539, {0x0569}}, {0x053A, {0x056A}}, {0x053B, {0x056B}}, {0x053C, {0x056C}},
    {0x053D, {0x056D}}, {0x053E, {0x056E}}, {0x053F, {0x056F}}, {0x0540, {0x0570}},
    {0x0541, {0x0571}}, {0x0542, {0x0572}}, {0x0543, {0x0573}}, {0x0544, {0x0574}},
    {0x0545, {0x0575}}, {0x0546, {0x0576}}, {0x0547, {0x0577}}, {0x0548, {0x0578}},
    {0x0549, {0x0579}}, {0x054A, {0x057A}}, {0x054B, {0x057B}}, {0x054C, {0x057C}},
    {0x054D, {0x057D}}, {0x054E, {0x057E}}, {0x054F, {0x057F}}, {0x0550, {0x0580}},
    {0x0551, {0x0581}}, {0x0552, {0x0582}}, {0x0553, {0x0583}}, {0x0554, {0x0584}},
    {0x0555, {0x0585}}, {0x0556, {0x0586}}, {0x10A0, {0x2D00}}, {0x10A1, {0x2D01}},
    {0x10A2, {0x2D02}}, {0x10A3, {0x2D03}}, {0x10A4, {0x2D04}}, {0x10A5, {0x2D05}},
    {0x10A6, {0x2D06}}, {0x10A7, {0x2D07}}, {0x10A8, {0x2D08}}, {0x10A9, {0x2D09}},
    {0x10AA, {0x2D0A}}, {0x10AB, {0x2D0B}}, {0x10AC, {0x2D0C}}, {0x10AD, {0x2D0D}},
    {0x10AE, {0x2D0E}}, {0x10AF, {0x2D0F}}, {0x10B0, {0x2D10}}, {0x10B1, {0x2D11}},
    {0x10B2, {0x2D12}}, {0x10B3, {0x2D13}}, {0x10B4, {0x2D14}}, {0x10B5, {0x2D15}},
    {0x10B6, {0x2D16}}, {0x10B7, {0x2D17}}, {0x10B8, {0x2D18}}, {0x10B9, {0x2D19}},
    {0x10BA, {0x2D1A}}, {0x10BB, {0x2D1B}}, {0x10BC, {0x2D1C}}, {0x10BD, {0x2D1D}},
    {0x10BE, {0x2D1E}}, {0x10BF, {0x2D1F}}, {0x10C0, {0x2D20}}, {0x10C1, {0x2D21}},
    {0x10C2, {0x2D22}}, {0x10C3, {0x2D23}}, {0x10C4, {0x2D24}}, {0x10C5, {0x2D25}},
    {0x1E00, {0x1E01}}, {0x1E02, {0x1E03}}, {0x1E04, {0x1E05}}, {0x1E06, {0x1E07}},
    {0x1E08, {0x1E09}}, {0x1E0A, {0x1E0B}}, {0x1E0C, {0x1E0D}}, {0x1E0E, {0x1E0F}},
    {0x1E10, {0x1E11}}, {0x1E12, {0x1E13}}, {0x1E14, {0x1E15}}, {0x1E16, {0x1E17}},
    {0x1E18, {0x1E19}}, {0x1E1A, {0x1E1B}}, {0x1E1C, {0x1E1D}}, {0x1E1E, {0x1E1F}},
    {0x1E20, {0x1E21}}, {0x1E22, {0x1E23}}, {0x1E24, {0x1E25}}, {0x1E26, {0x1E27}},
    {0x1E28, {0x1E29}}, {0x1E2A, {0x1E2B}}, {0x1E2C, {0x1E2D}}, {0x1E2E, {0x1E2F}},
    {0x1E30, {0x1E31}}, {0x1E32, {0x1E33}}, {0x1E34, {0x1E35}}, {0x1E36, {0x1E37}},
    {0x1E38, {0x1E39}}, {0x1E3A, {0x1E3B}}, {0x1E3C, {0x1E3D}}, {0x1E3E, {0x1E3F}},
    {0x1E40, {0x1E41}}, {0x1E42, {0x1E43}}, {0x1E44, {0x1E45}}, {0x1E46, {0x1E47}},
    {0x1E48, {0x1E49}}, {0x1E4A, {0x1E4B}}, {0x1E4C, {0x1E4D}}, {0x1E4E, {0x1E4F}},
    {0x1E50, {0x1E51}}, {0x1E52, {0x1E53}}, {0x1E54, {0x1E55}}, {0x1E56, {0x1E57}},
    {0x1E58, {0x1E59}}, {0x1E5A, {0x1E5B}}, {0x1E5C, {0x1E5D}}, {0x1E5E, {0x1E5F}},
    {0x1E60, {0x1E61}}, {0x1E62, {0x1E63}}, {0x1E64, {0x1E65}}, {0x1E66, {0x1E67}},
    {0x1E68, {0x1E69}}, {0x1E6A, {0x1E6B}}, {0x1E6C, {0x1E6D}}, {0x1E6E, {0x1E6F}},
    {0x1E70, {0x1E71}}, {0x1E72, {0x1E73}}, {0x1E74, {0x1E75}}, {0x1E76, {0x1E77}},
    {0x1E78, {0x1E79}}, {0x1E7A, {0x1E7B}}, {0x1E7C, {0x1E7D}}, {0x1E7E, {0x1E7F}},
    {0x1E80, {0x1E81}}, {0x1E82, {0x1E83}}, {0x1E84, {0x1E85}}, {0x1E86, {0x1E87}},
    {0x1E88, {0x1E89}}, {0x1E8A, {0x1E8B}}, {0x1E8C, {0x1E8D}}, {0x1E8E, {0x1E8F}},
    {0x1E90, {0x1E91}}, {0x1E92, {0x1E93}}, {0x1E94, {0x1E95}}, {0x1EA0, {0x1EA1}},
    {0x1EA2, {0x1EA3}}, {0x1EA4, {0x1EA5}}, {0x1EA6, {0x1EA7}}, {0x1EA8, {0x1EA9}},
    {0x1EAA, {0x1EAB}}, {0x1EAC, {0x1EAD}}, {0x1EAE, {0x1EAF}}, {0x1EB0, {0x1EB1}},
    {0x1EB2, {0x1EB3}}, {0x1EB4, {0x1EB5}}, {0x1EB6, {0x1EB7}}, {0x1EB8, {0x1EB9}},
    {0x1EBA, {0x1EBB}}, {0x1EBC, {0x1EBD}}, {0x1EBE, {0x1EBF}}, {0x1EC0, {0x1EC1}},
    {0x1EC2, {0x1EC3}}, {0x1EC4, {0x1EC5}}, {0x1EC6, {0x1EC7}}, {0x1EC8, {0x1EC9}},
    {0x1ECA, {0x1ECB}}, {0x1ECC, {0x1ECD}}, {0x1ECE, {0x1ECF}}, {0x1ED0, {0x1ED1}},
    {0x1ED2, {0x1ED3}}, {0x1ED4, {0x1ED5}}, {0x1ED6, {0x1ED7}}, {0x1ED8, {0x1ED9}},
    {0x1EDA, {0x1EDB}}, {0x1EDC, {0x1EDD}}, {0x1EDE, {0x1EDF}}, {0x1EE0, {0x1EE1}},
    {0x1EE2, {0x1EE3}}, {0x1EE4, {0x1EE5}}, {0x1EE6, {0x1EE7}}, {0x1EE8, {0x1EE9}},
    {0x1EEA, {0x1EEB}}, {0x1EEC, {0x1EED}}, {0x1EEE, {0x1EEF}}, {0x1EF0, {0x1EF1}},
    {0x1EF2, {0x1EF3}}, {0x1EF4, {0x1EF5}}, {0x1EF6, {0x1EF7}}, {0x1EF8, {0x1EF9}},
    {0x1F08, {0x1F00}}, {0x1F09, {0x1F01}}, {0x1F0A, {0x1F02}}, {0x1F0B, {0x1F03}},
    {0x1F0C, {0x1F04}}, {0x1F0D, {0x1F05}}, {0x1F0E, {0x1F06}}, {0x1F0F, {0x1F07}},
    {0x1F18, {0x1F10}}, {0x1F19, {0x1F11}}, {0x1F1A, {0x1F12}}, {0x1F1B, {0x1F13}},
    {0x1F1C, {0x1F14}}, {0x1F1D, {0x1F15}}, {0x1F28, {0x1F20}}, {0x1F29, {0x1F21}},
    {0x1F2A, {0x1F22}}, {0x1F2B, {0x1F23}}, {0x1F2C, {0x1F24}}, {0x1F2D, {0x1F25}},
    {0x1F2E, {0x1F26}}, {0x1F2F, {0x1F27}}, {0x1F38, {0x1F30}}, {0x1F39, {0x1F31}},
    {0x1F3A, {0x1F32}}, {0x1F3B, {0x1F33}}, {0x1F3C, {0x1F34}}, {0x1F3D, {0x1F35}},
    {0x1F3E, {0x1F36}}, {0x1F3F, {0x1F37}}, {0x1F48, {0x1F40}}, {0x1F49, {0x1F41}},
    {0x1F4A, {0x1F42}}, {0x1F4B, {0x1F43}}, {0x1F4C, {0x1F44}}, {0x1F4D, {0x1F45}},
    {0x1F59, {0x1F51}}, {0x1F5B, {0x1F53}}, {0x1F5D, {0x1F55}}, {0x1F5F, {0x1F57}},
    {0x1F68, {0x1F60}}, {0x1F69, {0x1F61}}, {0x1F6A, {0x1F62}}, {0x1F6B, {0x1F63}},
    {0x1F6C, {0x1F64}}, {0x1F6D, {0x1F65}}, {0x1F6E, {0x1F66}}, {0x1F6F, {0x1F67}},
    {0x1F88, {0x1F80}}, {0x1F89, {0x1F81}}, {0x1F8A, {0x1F82}}, {0x1F8B, {0x1F83}},
    {0x1F8C, {0x1F84}}, {0x1F8D, {0x1F85}}, {0x1F8E, {0x1F86}}, {0x1F8F, {0x1F87}},
    {0x1F98, {0x1F90}}, {0x1F99, {0x1F91}}, {0x1F9A, {0x1F92}}, {0x1F9B, {0x1F93}},
    {0x1F9C, {0x1F94}}, {0x1F9D, {0x1F95}}, {0x1F9E, {0x1F96}}, {0x1F9F, {0x1F97}},
    {0x1FA8, {0x1FA0}}, {0x1FA9, {0x1FA1}}, {0x1FAA, {0x1FA2}}, {0x1FAB, {0x1FA3}},
    {0x1FAC, {0x1FA4}}, {0x1FAD, {0x1FA5}}, {0x1FAE, {0x1FA6}}, {0x1FAF, {0x1FA7}},
    {0x1FB8, {0x1FB0}}, {0x1FB9, {0x1FB1}}, {0x1FBA, {0x1F70}}, {0x1FBB, {0x1F71}},
    {0x1FBC, {0x1FB3}}, {0x1FC8, {0x1F72}}, {0x1FC9, {0x1F73}}, {0x1FCA, {0x1F74}},
    {0x1FCB, {0x1F75}}, {0x1FCC, {0x1FC3}}, {0x1FD8, {0x1FD0}}, {0x1FD9, {0x1FD1}},
    {0x1FDA, {0x1F76}}, {0x1FDB, {0x1F77}}, {0x1FE8, {0x1FE0}}, {0x1FE9, {0x1FE1}},
    {0x1FEA, {0x1F7A}}, {0x1FEB, {0x1F7B}}, {0x1FEC, {0x1FE5}}, {0x1FF8, {0x1F78}},
    {0x1FF9, {0x1F79}}, {0x1FFA, {0x1F7C}}, {0x1FFB, {0x1F7D}}, {0x1FFC, {0x1FF3}},
    {0x2126, {0x03C9}}, {0x212A, {0x006B}}, {0x212B, {0x00E5}}, {0x2132, {0x214E}},
    {0x2183, {0x2184}}, {0x2C00, {0x2C30}}, {0x2C01, {0x2C31}}, {0x2C02, {0x2C32}},
    {0x2C03, {0x2C33}}, {0x2C04, {0x2C34}}, {0x2C05, {0x2C35}}, {0x2C06, {0x2C36}},
    {0x2C07, {0x2C37}}, {0x2C08, {0x2C38}}, {0x2C09, {0x2C39}}, {0x2C0A, {0x2C3A}},
    {0x2C0B, {0x2C3B}}, {0x2C0C, {0x2C3C}}, {0x2C0D, {0x2C3D}}, {0x2C0E, {0x2C3E}},
    {0x2C0F, {0x2C3F}}, {0x2C10, {0x2C40}}, {0x2C11, {0x2C41}}, {0x2C12, {0x2C42}},
    {0x2C13, {0x2C43}}, {0x2C14, {0x2C44}}, {0x2C15, {0x2C45}}, {0x2C16, {0x2C46}},
    {0x2C17, {0x2C47}}, {0x2C18, {0x2C48}}, {0x2C19, {0x2C49}}, {0x2C1A, {0x2C4A}},
    {0x2C1B, {0x2C4B}}, {0x2C1C, {0x2C4C}}, {0x2C1D, {0x2C4D}}, {0x2C1E, {0x2C4E}},
    {0x2C1F, {0x2C4F}}, {0x2C20, {0x2C50}}, {0x2C21, {0x2C51}}, {0x2C22, {0x2C52}},
    {0x2C23, {0x2C53}}, {0x2C24, {0x2C54}}, {0x2C25, {0x2C55}}, {0x2C26, {0x2C56}},
    {0x2C27, {0x2C57}}, {0x2C28, {0x2C58}}, {0x2C29, {0x2C59}}, {0x2C2A, {0x2C5A}},
    {0x2C2B, {0x2C5B}}, {0x2C2C, {0x2C5C}}, {0x2C2D, {0x2C5D}}, {0x2C2E, {0x2C5E}},
    {0x2C60, {0x2C61}}, {0x2C62, {0x026B}}, {0x2C63, {0x1D7D}}, {0x2C64, {0x027D}},
    {0x2C67, {0x2C68}}, {0x2C69, {0x2C6A}}, {0x2C6B, {0x2C6C}}, {0x2C75, {0x2C76}},
    {0x2C80, {0x2C81}}, {0x2C82, {0x2C83}}, {0x2C84, {0x2C85}}, {0x2C86, {0x2C87}},
    {0x2C88, {0x2C89}}, {0x2C8A, {0x2C8B}}, {0x2C8C, {0x2C8D}}, {0x2C8E, {0x2C8F}},
    {0x2C90, {0x2C91}}, {0x2C92, {0x2C93}}, {0x2C94, {0x2C95}}, {0x2C96, {0x2C97}},
    {0x2C98, {0x2C99}}, {0x2C9A, {0x2C9B}}, {0x2C9C, {0x2C9D}}, {0x2C9E, {0x2C9F}},
    {0x2CA0, {0x2CA1}}, {0x2CA2, {0x2CA3}}, {0x2CA4, {0x2CA5}}, {0x2CA6, {0x2CA7}},
    {0x2CA8, {0x2CA9}}, {0x2CAA, {0x2CAB}}, {0x2CAC, {0x2CAD}}, {0x2CAE, {0x2CAF}},
    {0x2CB0, {0x2CB1}}, {0x2CB2, {0x2CB3}}, {0x2CB4, {0x2CB5}}, {0x2CB6, {0x2CB7}},
    {0x2CB8, {0x2CB9}}, {0x2CBA, {0x2CBB}}, {0x2CBC, {0x2CBD}}, {0x2CBE, {0x2CBF}},
    {0x2CC0, {0x2CC1}}, {0x2CC2, {0x2CC3}}, {0x2CC4, {0x2CC5}}, {0x2CC6, {0x2CC7}},
    {0x2CC8, {0x2CC9}}, {0x2CCA, {0x2CCB}}, {0x2CCC, {0x2CCD}}, {0x2CCE, {0x2CCF}},
    {0x2CD0, {0x2CD1}}, {0x2CD2, {0x2CD3}}, {0x2CD4, {0x2CD5}}, {0x2CD6, {0x2CD7}},
    {0x2CD8, {0x2CD9}}, {0x2CDA, {0x2CDB}}, {0x2CDC, {0x2CDD}}, {0x2CDE, {0x2CDF}},
    {0x2CE0, {0x2CE1}}, {0x2CE2, {0x2CE3}}, {0xFF21, {0xFF41}}, {0xFF22, {0xFF42}},
    {0xFF23, {0xFF43}}, {0xFF24, {0xFF44}}, {0xFF25, {0xFF45}}, {0xFF26, {0xFF46}},
    {0xFF27, {0xFF47}}, {0xFF28, {0xFF48}}, {0xFF29, {0xFF49}}, {0xFF2A, {0xFF4A}},
    {0xFF2B, {0xFF4B}}, {0xFF2C, {0xFF4C}}, {0xFF2D, {0xFF4D}}, {0xFF2E, {0xFF4E}},
    {0xFF2F, {0xFF4F}}, {0xFF30, {0xFF50}}, {0xFF31, {0xFF51}}, {0xFF32, {0xFF52}},
    {0xFF33, {0xFF53}}, {0xFF34, {0xFF54}}, {0xFF35, {0xFF55}}, {0xFF36, {0xFF56}},
    {0xFF37, {0xFF57}}, {0xFF38, {0xFF58}}, {0xFF39, {0xFF59}}, {0xFF3A, {0xFF5A}},
    {0x10400, {0x10428}}, {0x10401, {0x10429}}, {0x10402, {0x1042A}}, {0x10403, {0x1042B}},
    {0x10404, {0x1042C}}, {0x10405, {0x1042D}}, {0x10406, {0x1042E}}, {0x10407, {0x1042F}},
    {0x10408, {0x10430}}, {0x10409, {0x10431}}, {0x1040A, {0x10432}}, {0x1040B, {0x10433}},
    {0x1040C, {0x10434}}, {0x1040D, {0x10435}}, {0x1040E, {0x10436}}, {0x1040F, {0x10437}},
    {0x10410, {0x10438}}, {0x10411, {0x10439}}, {0x10412, {0x1043A}}, {0x10413, {0x1043B}},
    {0x10414, {0x1043C}}, {0x10415, {0x1043D}}, {0x10416, {0x1043E}}, {0x10417, {0x1043F}},
    {0x10418, {0x10440}}, {0x10419, {0x10441}}, {0x1041A, {0x10442}}, {0x1041B, {0x10443}},
    {0x1041C, {0x10444}}, {0x1041D, {0x10445}}, {0x1041E, {0x10446}}, {0x1041F, {0x10447}},
    {0x10420, {0x10448}}, {0x10421, {0x10449}}, {0x10422, {0x1044A}}, {0x10423, {0x1044B}},
    {0x10424, {0x1044C}}, {0x10425, {0x1044D}}, {0x10426, {0x1044E}}, {0x10427, {0x1044F}},
};

constexpr int kCaseTableSize = static_cast<int>(sizeof(kCaseTable) / sizeof(kCaseTable[0]));

const CaseMapping* FindCaseMapping(uint32_t codePoint) {
    int low = 0;
    int high = kCaseTableSize - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const uint32_t key = kCaseTable[middle].key;
        if (key == codePoint) return &kCaseTable[middle];
        if (key < codePoint) {
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    return nullptr;
}

}  // namespace

const CaseMapping* GetCaseTable() { return kCaseTable; }

int GetCaseTableSize() { return kCaseTableSize; }

}  // namespace KX
