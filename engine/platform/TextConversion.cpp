/*
 * Converts text between UTF-8 and UTF-16 one code point at a time. Each direction decodes a code
 * point from its input and hands it to the Append function of the other encoding, which trusts the
 * value it is given. Validation therefore belongs to the decoding side: DecodeUtf8 for bytes, and
 * the surrogate tests in WideToUtf8 for units.
 */
#include "engine/platform/TextConversion.h"

#include <cstdint>

namespace KX {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Expects a code point that is no surrogate and at most U+10FFFF. U+1F600 becomes 0xF600 after the
// subtraction; its upper ten bits (0x3D) give 0xD83D and its lower ten (0x200) give 0xDE00.
void AppendUtf16(std::u16string& out, char32_t code) {
    if (code < 0x10000) {
        out.push_back(static_cast<char16_t>(code));
    } else {
        code -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    }
}

// The lead byte's high bits tell the length, and each following byte carries six bits. U+20AC
// becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// Decodes one character at text[i]; advances i past it, or past the maximal
// ill-formed part (returning U+FFFD) when the bytes are not well-formed.
char32_t DecodeUtf8(const unsigned char* text, size_t count, size_t& i) {
    // The caller guarantees i < count. The lead byte is consumed whatever it is, so every call
    // makes progress and the caller's loop ends.
    const unsigned char lead = text[i++];
    if (lead < 0x80) return lead;
    size_t length = 0;
    char32_t code = 0;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    // C0 and C1 are left out because they could only start overlong forms of ASCII characters.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        // Reached by a stray continuation byte and by lead bytes that no well-formed text
        // contains; just that one byte is replaced.
        return kReplacement;
    }
    for (size_t k = 1; k < length; ++k) {
        // On failure i stays at the offending byte, which is then read as the start of the next
        // character: E2 82 41 gives U+FFFD and then "A". A NUL left in place this way ends the
        // caller's loop.
        if (i >= count || text[i] == 0) return kReplacement;
        const unsigned char next = text[i];
        if (k == 1 ? (next < low || next > high) : (next < 0x80 || next > 0xBF)) return kReplacement;
        // For E2 82 AC the code grows from 0x2 to 0x82 to 0x20AC.
        code = (code << 6) | (next & 0x3F);
        ++i;
    }
    return code;
}

}  // namespace

std::u16string Utf8ToWide(const char* bytes, size_t byteCount) {
    std::u16string out;
    if (!bytes) return out;
    const auto* text = reinterpret_cast<const unsigned char*>(bytes);
    // Enough for any input: no byte yields more than one unit, and four-byte characters yield two.
    out.reserve(byteCount);
    size_t i = 0;
    while (i < byteCount && text[i] != 0) AppendUtf16(out, DecodeUtf8(text, byteCount, i));
    return out;
}

std::u16string Utf8ToWide(const utf8string& text) { return Utf8ToWide(text.Bytes().data(), text.Bytes().size()); }

utf8string WideToUtf8(const char16_t* units, size_t unitCount) {
    std::string out;
    if (!units) return utf8string();
    // The upper bound is three bytes per unit; a surrogate pair needs four bytes for its two
    // units.
    out.reserve(unitCount * 3);
    for (size_t i = 0; i < unitCount && units[i] != 0; ++i) {
        const char16_t unit = units[i];
        // A high surrogate counts only with a low one right after it. D83D DE00 gives 0x10000 +
        // 0xF400 + 0x200 = 0x1F600, and the extra increment skips the second half.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < unitCount && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            AppendUtf8(out, kReplacement);  // an unpaired surrogate
        } else {
            AppendUtf8(out, unit);
        }
    }
    return utf8string(std::move(out));
}

utf8string WideToUtf8(const std::u16string& text) { return WideToUtf8(text.data(), text.size()); }

}  // namespace KX
