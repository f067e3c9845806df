#pragma once
// Localised texts from the Lua global table "texts", and the engine table's
// KX.toNumberString. Without an application Lua state every lookup gives its
// default.

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/utf8string.h"

namespace KX {

class LuaState;
class LuaVar;

// texts[id] with '|' alternatives, when it is a string; "_" gives one en
// space (U+2002). A missing id, a value that is not a string, or no
// application gives "," (which doubles as the default grouping symbol).
utf8string GetText(const utf8string& id);
// texts[id] by the plain key when it is a string, else "." (the default
// fraction symbol).
utf8string GetSymbolText(const utf8string& id);
// The Lua global BUILD_IDENTIFIER when it is a string, else empty.
utf8string GetBuildIdentifier();
// texts[id], else texts[id .. "_WIN"], else empty (the data manager's lookup).
utf8string GetFormatText(const utf8string& id);

// What one printf argument can stand for.
enum class FormatArgKind { Integer, Float, String, Pointer, Other };
// Whether a format's conversions take exactly these kinds of argument, in
// order ("%%" takes none, "*" widths take an integer; "%n" is never accepted).
bool FormatMatchesArguments(const char* format, const FormatArgKind* kinds, int count);

namespace FormatTextDetail {
template <class T>
constexpr FormatArgKind KindOf() {
    using P = std::decay_t<T>;
    if constexpr (std::is_same_v<P, const char*> || std::is_same_v<P, char*>)
        return FormatArgKind::String;
    else if constexpr (std::is_pointer_v<P>)
        return FormatArgKind::Pointer;
    else if constexpr (std::is_floating_point_v<P>)
        return FormatArgKind::Float;
    else if constexpr (std::is_integral_v<P> || std::is_enum_v<P>)
        return FormatArgKind::Integer;
    else
        return FormatArgKind::Other;
}
utf8string FormatChecked(const utf8string& id, const utf8string& format, int matches, ...);
}  // namespace FormatTextDetail

// The text of id used as a printf format with the arguments. A translation's
// format is content: when its conversions do not fit the arguments, the text
// is not formatted (the format itself is returned) and the log says so.
template <class... Args>
utf8string FormatText(const utf8string& id, Args... args) {
    static_assert(((FormatTextDetail::KindOf<Args>() != FormatArgKind::Other) && ...),
                  "FormatText takes numbers, C strings and pointers");
    const utf8string format = GetFormatText(id);
    constexpr int count = static_cast<int>(sizeof...(Args));
    const FormatArgKind kinds[count > 0 ? count : 1] = {FormatTextDetail::KindOf<Args>()...};
    const bool matches = FormatMatchesArguments(format.c_str(), kinds, count);
    return FormatTextDetail::FormatChecked(id, format, matches ? 1 : 0, args...);
}

// KX.toNumberString(value, precision): the value as a float; precision 0 or
// true gives the grouped integer (truncated), any other number p gives the
// grouped decimal at p, anything else the grouped decimal at -1.
utf8string LuaToNumberString(const LuaVar& value, const LuaVar& precision);
// Sets KX.toNumberString on the state's engine table.
void RegisterToNumberString(LuaState* state);

}  // namespace KX
