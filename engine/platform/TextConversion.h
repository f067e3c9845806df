#pragma once
// UTF-8 and UTF-16 conversion. wchar_t is 32-bit on Linux, so UTF-16 text is
// held in std::u16string. Both directions stop at the first NUL and turn every
// ill-formed sequence into U+FFFD, one replacement per maximal ill-formed part.

#include "engine/core/utf8string.h"

#include <cstddef>
#include <string>

namespace KX {

std::u16string Utf8ToWide(const char* bytes, size_t byteCount);
std::u16string Utf8ToWide(const utf8string& text);

utf8string WideToUtf8(const char16_t* units, size_t unitCount);
utf8string WideToUtf8(const std::u16string& text);

}  // namespace KX
