/*
 * Holds text as UTF-8 bytes in a std::string and serves callers that mostly count in characters. A
 * table gives the sequence length for each lead byte, and the methods step through the bytes by it
 * to turn a character index into a byte offset and back, so access by index costs a walk from the
 * start. m_count caches the number of characters, with -1 for not counted yet; code that changes
 * m_bytes must update or reset it, and Length fills it in on demand. Malformed input is not
 * rejected: a sequence cut short by the end decodes to 0. Lower-casing uses a sorted table
 * searched by code point.
 */
#include "engine/core/utf8string.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <vector>

#include "engine/platform/TextConversion.h"

namespace KX {

namespace {

// A stray continuation byte (0x80 to 0xBF) counts as a character of its own, so each byte value
// has a length of at least 1 and a walk through malformed text still advances.
constexpr int SequenceLengthOf(unsigned byte) {
    return byte < 0xC0 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : byte < 0xF8 ? 4 : byte < 0xFC ? 5 : 6;
}

struct SequenceLengthTable {
    unsigned char length[256];
    constexpr SequenceLengthTable() : length() {
        for (unsigned b = 0; b < 256; ++b) length[b] = static_cast<unsigned char>(SequenceLengthOf(b));
    }
};

// Being constexpr, the table is ready before any static object is constructed, so strings built
// during start-up can use it.
constexpr SequenceLengthTable kSequenceLength;

// What the shifted sum of a sequence of each length carries from its marker
// bits; subtracting it leaves the code point.
constexpr uint32_t kDecodeOffset[7] = {0, 0x00000000u, 0x00003080u, 0x000E2080u, 0x03C82080u, 0xFA082080u, 0x82082080u};

inline int SeqLen(char lead) { return kSequenceLength.length[static_cast<unsigned char>(lead)]; }

// Decodes the sequence at offset; 0 when it would run past the end.
uint32_t DecodeBounded(const std::string& bytes, size_t offset, int length) {
    if (offset + static_cast<size_t>(length) > bytes.size()) return 0;
    uint32_t value = static_cast<unsigned char>(bytes[offset]);
    // Marker bits are summed along with the payload and taken off at the end. For 0xC3 0xA9: 195 *
    // 64 + 169 = 12649, less 0x3080 (12416) gives 233, which is U+00E9. A six-byte sum passes 32
    // bits, but its offset is reduced modulo 2^32 in the same way.
    for (int k = 1; k < length; ++k) value = value * 64u + static_cast<unsigned char>(bytes[offset + k]);
    return value - kDecodeOffset[length];
}

// Declared early for ToLower; the definition has to follow the table near the end.
const CaseMapping* FindCaseMapping(uint32_t codePoint);

bool IsSlash(char c) { return c == '/' || c == '\\'; }

}  // namespace

// --- construction ---

utf8string::utf8string() : m_count(0) {}

// Null is taken as an empty text.
utf8string::utf8string(const char* text) : m_bytes(text ? text : ""), m_count(-1) {}

// The byte count decides the size, so zero bytes inside the text are kept.
utf8string::utf8string(const char* bytes, size_t byteCount)
    : m_bytes(bytes ? std::string(bytes, byteCount) : std::string()), m_count(-1) {}

utf8string::utf8string(const std::string& bytes) : m_bytes(bytes), m_count(-1) {}

utf8string::utf8string(std::string&& bytes) : m_bytes(std::move(bytes)), m_count(-1) {}

utf8string::utf8string(utf8string&& other) noexcept : m_bytes(std::move(other.m_bytes)), m_count(other.m_count) {
    // The standard leaves a moved-from string with unspecified content; it is cleared so that its
    // bytes agree with the count of 0.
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
    // Compares bytes without normalising, so an accented letter written as one code point differs
    // from the same letter written as base plus accent. A string holding a zero byte equals no C
    // string.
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
            // The last step may go beyond size when the final sequence is cut short; that
            // remainder still counts as one character.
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
    // A character takes at least one byte, so an index at or above the byte size can be turned
    // down without a walk.
    if (i >= size && !(allowEnd && i == size)) return -1;
    int pos = 0;
    for (int k = 0; k < i; ++k) {
        if (pos >= size) return -1;
        pos += SeqLen(m_bytes[pos]);
    }
    // For "aé" (3 bytes) index 1 gives offset 1; index 2 gives 3 with allowEnd and -1 without it.
    if (pos < size || (allowEnd && pos == size)) return pos;
    return -1;
}

int utf8string::CharIndexOfByte(int byteOffset) const {
    int pos = 0;
    int index = 0;
    // The loop has no check of its own against the end, so byteOffset must not exceed the byte
    // size. An offset inside a character gives the index of the next one: 2 in "aé" gives 2.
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
    // Zero yields no bytes, as do values above 0x1FFFFF, so callers must expect an empty result.
    if (cp == 0) return out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // U+00E9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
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
    // Works on the bytes, so equal strings hash alike whether or not they have been counted. The
    // product wraps modulo 2^32, and the xor has to come before the multiplication to keep the
    // values the same.
    for (unsigned char byte : m_bytes) hash = (hash ^ byte) * 16777619u;
    return hash;
}

// --- comparison ---

bool utf8string::StartsWith(const utf8string& prefix) const {
    return prefix.m_bytes.size() <= m_bytes.size() && m_bytes.compare(0, prefix.m_bytes.size(), prefix.m_bytes) == 0;
}

bool utf8string::EndsWith(const utf8string& suffix) const {
    return suffix.m_bytes.size() <= m_bytes.size() &&
           m_bytes.compare(m_bytes.size() - suffix.m_bytes.size(), suffix.m_bytes.size(), suffix.m_bytes) == 0;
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
    // A negative start means 0 here, whereas FindChar and FindFirstOf answer -1 for it.
    if (start < 0) start = 0;
    if (start >= Length()) return -1;
    const int from = ByteOffsetOfChar(start);
    if (from < 0) return -1;
    // Searching bytes is enough: in well-formed UTF-8 a lead byte never looks like a continuation
    // byte, so a match begins at a character. An empty needle is found at start itself.
    const size_t found = m_bytes.find(needle.m_bytes, static_cast<size_t>(from));
    if (found == std::string::npos) return -1;
    return CharIndexOfByte(static_cast<int>(found));
}

int utf8string::FindChar(uint32_t codePoint, int start) const {
    if (start < 0 || start >= Length()) return -1;
    const size_t size = m_bytes.size();
    // The range test above must come first: ByteOffsetOfChar answers -1 for a bad index, and the
    // cast would turn that into a huge offset.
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
    // A start beyond the end is brought back to the last character; negative values other than -1
    // find nothing.
    if (start == -1 || start >= length) start = length - 1;
    if (start < 0) return -1;
    int found = -1;
    size_t pos = 0;
    // Lengths are known from lead bytes only, which allows stepping forwards but not back. The
    // walk therefore runs from the beginning up to start and keeps the latest hit.
    for (int index = 0; index <= start && pos < bytes.size(); ++index) {
        const int sequence = SeqLen(bytes[pos]);
        if (matches(DecodeBounded(bytes, pos, sequence))) found = index;
        pos += sequence;
    }
    return found;
}

}  // namespace

int utf8string::ReverseFindChar(uint32_t codePoint, int start) const {
    return LastMatchingIndex(m_bytes, Length(), start, [codePoint](uint32_t cp) { return cp == codePoint; });
}

int utf8string::FindLastOf(const utf8string& set, int start) const {
    return LastMatchingIndex(m_bytes, Length(), start, [&set](uint32_t cp) { return set.ContainsChar(cp); });
}

int utf8string::FindNth(const utf8string& needle, int n, int start) const {
    if (n < 1) n = 1;
    for (int k = 1;; ++k) {
        const int found = Find(needle, start);
        if (found < 0 || k == n) return found;
        // Going on after the whole match means that matches do not overlap: the second "aa" in
        // "aaaa" is at 2, not at 1.
        start = found + needle.Length();
    }
}

int utf8string::ReverseFind(const utf8string& needle, int bytePosition) const {
    if (needle.m_bytes.size() > m_bytes.size()) return -1;
    // Both the position and the result are byte offsets here, not character indices. The position
    // is the last place where a match may begin; a negative one allows the whole text.
    const size_t from = bytePosition < 0 ? std::string::npos : static_cast<size_t>(bytePosition);
    const size_t found = m_bytes.rfind(needle.m_bytes, from);
    return found == std::string::npos ? -1 : static_cast<int>(found);
}

// --- editing ---

void utf8string::GetWindow(int start, int count, int& firstByte, int& endByte) const {
    const int length = Length();
    // Equal offsets stand for the empty window, which is what the early return leaves behind;
    // Substring and Erase test for it.
    firstByte = endByte = 0;
    // With -1 the window runs to the end of the text, provided start is not negative; other
    // negative counts give the empty window.
    if (count == -1) count = length;
    const int s = start < 0 ? 0 : start;
    // The part of the window that lies before the text uses up count: on "hello", start -2 and
    // count 5 leave 3 characters, "hel". The wider type keeps a very low start from overflowing
    // the sum.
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
    // An empty needle would match for ever without removing a byte.
    if (needle.m_bytes.empty() || m_bytes.empty()) return;
    size_t pos = m_bytes.find(needle.m_bytes);
    while (pos != std::string::npos) {
        m_bytes.erase(pos, needle.m_bytes.size());
        m_count = -1;
        if (!all) break;
        // The search goes on from the cut, not from before it: removing "ab" from "aabb" leaves
        // "ab", because the newly joined match begins one byte earlier.
        pos = m_bytes.find(needle.m_bytes, pos);
    }
}

void utf8string::Replace(const utf8string& find, const utf8string& replacement, bool all) {
    // An empty pattern would match again after each insertion and the text would grow without end.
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
    // A part that is empty or made of slashes alone leaves the path as it was.
    if (skip == p.size()) return;
    m_count = -1;
    if (m_bytes.empty()) {
        // The first part loses its leading slashes as well, so "/a" added to an empty path gives
        // "a".
        m_bytes.assign(p, skip, std::string::npos);
        return;
    }
    bool removed = false;
    // Slashes of both kinds are dropped from the end before a single '/' joins the two: "dir//"
    // and "/file" give "dir/file".
    while (m_bytes.size() >= 2 && IsSlash(m_bytes.back())) {
        m_bytes.pop_back();
        removed = true;
    }
    if (!(removed && m_bytes.size() == 1 && IsSlash(m_bytes[0]))) m_bytes += '/';
    m_bytes.append(p, skip, std::string::npos);
}

utf8string utf8string::Trim(bool left, bool right) const {
    // Built on the first call and kept. Line breaks are not in the set, so they stay.
    static const utf8string kSpaces(" \t\xE2\x80\x82\xC2\xA0");
    return TrimChars(kSpaces, left, right);
}

utf8string utf8string::TrimChars(const utf8string& set, bool left, bool right) const {
    if (m_bytes.empty()) return *this;
    // Byte offset of every character, plus the end.
    std::vector<size_t> offsets;
    std::vector<uint32_t> codePoints;
    // The right end has to be examined backwards, which the bytes alone do not allow, so the whole
    // text is decoded first.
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
    // The cut falls where the character after the last kept one begins. For " é " the offsets are
    // 0, 1 and 3; first and last are both 1, so bytes 1 and 2 are kept.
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
            // One character may become up to four code points; a zero ends a shorter list.
            for (int k = 0; k < 4 && mapping->lower[k] != 0; ++k) out.m_bytes += FromCodePoint(mapping->lower[k]);
        } else {
            // Characters without a mapping keep their own bytes (overlong and
            // cut-short forms included).
            out.m_bytes.append(m_bytes, pos, length);
        }
        pos += length;
    }
    // The count was 0 from construction and is out of date once bytes have been added directly.
    out.m_count = -1;
    return out;
}

utf8string utf8string::ToLowerAscii() const {
    std::string out(m_bytes);
    for (char& c : out) {
        // All bytes of a multi-byte character are 0x80 or above and so fall outside A to Z; only
        // ASCII letters change.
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
    // "a,,b," split at "," gives "a", an empty piece if keepEmpty is set, and "b". A separator at
    // the very end adds no empty piece, even with keepEmpty, because pos has then reached the
    // size.
    if (pos < bytes.size()) add(utf8string(bytes.substr(pos)));
}

}  // namespace

void utf8string::Split(KXVector<utf8string>& out, const utf8string& separator, bool keepEmpty) const {
    // The vector is not cleared first; pieces are added to what it already holds.
    SplitBytes(m_bytes, separator.m_bytes, keepEmpty, [&out](const utf8string& piece) { out.PushBack(piece); });
}

void utf8string::SplitToVector(std::vector<utf8string>& out, const utf8string& separator, bool keepEmpty) const {
    SplitBytes(m_bytes, separator.m_bytes, keepEmpty, [&out](const utf8string& piece) { out.push_back(piece); });
}

void utf8string::Append(const utf8string& other) {
    m_bytes += other.m_bytes;
    // Adding two known counts saves a recount; if either is unknown, the sum is too.
    m_count = (m_count >= 0 && other.m_count >= 0) ? m_count + other.m_count : -1;
}

void utf8string::AppendPrefix(const char* text, int n) {
    if (!text || n <= 0) return;
    const char* p = text;
    // The limit n is in characters, not bytes: for "aéb" and 2 the pointer moves 3 bytes.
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
        // A call to vsnprintf uses up its argument list, so each try with a larger buffer needs a
        // fresh copy.
        va_copy(copy, args);
        const int written = std::vsnprintf(buffer.data(), buffer.size(), format, copy);
        va_end(copy);
        // Zero means that there is nothing to add, a negative value that formatting failed;
        // callers get an empty string for both.
        if (written <= 0) return utf8string();
        // The terminator is not included in written, so 256 characters do not fit the first buffer
        // of 256 and are formatted again with 512.
        if (static_cast<size_t>(written) < buffer.size()) {
            utf8string result;
            // A byte count serves as the character limit here. It is never too small, since a
            // character has at least one byte, and the terminator ends the copy. A zero byte
            // printed with %c therefore ends the text early.
            result.AppendPrefix(buffer.data(), written);
            return result;
        }
        const size_t next = buffer.size() == 256 ? 512 : buffer.size() * 2;
        // Sizes double from 256, so the largest buffer tried is 2^29 bytes; longer output gives an
        // empty string.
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
        // The terminator is the only bound known here, so the bytes are tested in order and
        // nothing behind it is read.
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
    // The byte length is an upper limit for the number of code points, so the loop never has to
    // reallocate.
    out.reserve(out.size() + std::strlen(text));
    for (const char* p = text; *p;) {
        const int length = SeqLen(*p);
        for (int k = 1; k < length; ++k) {
            // Without this check the step by length could jump over the terminator. A sequence cut
            // short adds nothing, although Length counts it as a character.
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
    // The whole run goes in one erase, so the remaining code points are moved only once.
    codePoints.erase(codePoints.begin(), codePoints.begin() + static_cast<std::ptrdiff_t>(n));
    return static_cast<int>(n);
}

// --- the lower-case table ---

namespace {

// The lower-case table of the Unicode Character Database 5.0.0, made by the
// generator under tools/casetable.
const CaseMapping kCaseTable[] = {
#include "engine/core/utf8stringCaseTable.inc"
};

constexpr int kCaseTableSize = static_cast<int>(sizeof(kCaseTable) / sizeof(kCaseTable[0]));

const CaseMapping* FindCaseMapping(uint32_t codePoint) {
    int low = 0;
    int high = kCaseTableSize - 1;
    // Halving the range works only while the table is in ascending order of key; an entry out of
    // order could be missed and its character left in its own case.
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

// The table is static and stays owned here; GetCaseTableSize gives its number of entries, as no
// end marker is added.
const CaseMapping* GetCaseTable() { return kCaseTable; }

int GetCaseTableSize() { return kCaseTableSize; }

}  // namespace KX
