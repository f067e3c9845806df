/*
 * Looks up translated texts in the Lua table "texts" and builds formatted strings and numbers from
 * them. Each lookup fetches the table again from the main Lua state and falls back to its own
 * default when the table or the entry is unusable. Formatted texts pass through
 * FormatMatchesArguments before any printf call, because a format from the table is not known to
 * the compiler. Number formatting takes its separators from the same table and is offered to
 * scripts through the engine table.
 */
#include "engine/core/LocalizedText.h"

#include <cstdarg>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/platform/PlatformIdentity.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"

namespace KX {

namespace {

LuaVar TextsTable() {
    LuaState* state = LuaState::GetMain();
    // An empty LuaVar fails the IsTable test in the callers, which then return their defaults.
    if (!state) return LuaVar();
    return state->GetGlobals().Get(utf8string("texts"));
}

}  // namespace

utf8string GetText(const utf8string& id) {
    LuaVar texts = TextsTable();
    utf8string text;
    if (!texts.IsTable() || !texts.TryGetString(id, text)) return utf8string(",");
    if (text == "_") return utf8string("\xE2\x80\x82");
    return text;
}

utf8string GetSymbolText(const utf8string& id) {
    LuaVar texts = TextsTable();
    if (!texts.IsTable()) return utf8string(".");
    utf8string text;
    LuaVar value = texts[id];
    return value.TryToString(text) ? text : utf8string(".");
}

utf8string GetFormatText(const utf8string& id) {
    LuaVar texts = TextsTable();
    if (!texts.IsTable()) return utf8string();
    utf8string text;
    LuaVar value = texts[id];
    if (value.TryToString(text)) return text;
    // The plain key wins; the key with the platform's name appended is tried only when the plain
    // one gives no string.
    LuaVar platformValue = texts[id + "_" + GetPlatformName()];
    if (platformValue.TryToString(text)) return text;
    return utf8string();
}

utf8string GetBuildIdentifier() {
    LuaState* state = LuaState::GetMain();
    utf8string text;
    if (state) state->GetGlobals().Get(utf8string("BUILD_IDENTIFIER")).TryToString(text);
    return text;
}

bool FormatMatchesArguments(const char* format, const FormatArgKind* kinds, int count) {
    int next = 0;
    // Consumes the next argument only when its kind fits; a failed attempt leaves the position
    // alone, so another kind can be tried on the same argument.
    auto take = [&](FormatArgKind kind) {
        if (next >= count || kinds[next] != kind) return false;
        ++next;
        return true;
    };
    // Walks one conversion per round in printf order: flags, width, precision, length, letter.
    // "%-*.2f" takes an Integer for the "*", skips ".2", then takes a Float.
    for (const char* p = format; p && *p; ++p) {
        if (*p != '%') continue;
        ++p;
        if (*p == '%') continue;
        while (*p && std::strchr("-+ #0'", *p)) ++p;  // flags
        if (*p == '*') {
            if (!take(FormatArgKind::Integer)) return false;
            ++p;
        }
        while (*p >= '0' && *p <= '9') ++p;
        if (*p == '.') {
            ++p;
            if (*p == '*') {
                if (!take(FormatArgKind::Integer)) return false;
                ++p;
            }
            while (*p >= '0' && *p <= '9') ++p;
        }
        // Length modifiers, with the Microsoft "I64" among them.
        if (std::strncmp(p, "I64", 3) == 0) p += 3;
        while (*p && std::strchr("hlLqjzt", *p)) ++p;
        // The text ended inside a conversion, as in "50%", so there is no letter to match.
        if (!*p) return false;
        switch (*p) {
            case 'd':
            case 'i':
            case 'u':
            case 'o':
            case 'x':
            case 'X':
            case 'c':
                if (!take(FormatArgKind::Integer)) return false;
                break;
            case 'e':
            case 'E':
            case 'f':
            case 'F':
            case 'g':
            case 'G':
            case 'a':
            case 'A':
                if (!take(FormatArgKind::Float)) return false;
                break;
            case 's':
                if (!take(FormatArgKind::String)) return false;
                break;
            case 'p':
                // A char pointer is classed as String, yet "%p" may print it too.
                if (!take(FormatArgKind::Pointer) && !take(FormatArgKind::String)) return false;
                break;
            default: return false;  // "%n" and anything unknown
        }
    }
    // Left-over arguments also count as a mismatch; a null format therefore fits only an empty
    // argument list.
    return next == count;
}

namespace FormatTextDetail {

utf8string FormatChecked(const utf8string& id, const utf8string& format, int matches, ...) {
    // Must come before va_start: reading arguments under a format that does not fit them is
    // undefined behaviour. The flag is an int because va_start may not follow a parameter whose
    // type changes under default promotion, as bool does.
    if (!matches) {
        KX_LOG_WARNING("Text '%s' does not fit its arguments; shown unformatted", id.c_str());
        return format;
    }
    va_list args;
    va_start(args, matches);
    utf8string text = FormatV(format.c_str(), args);
    va_end(args);
    return text;
}

}  // namespace FormatTextDetail

utf8string LuaToNumberString(const LuaVar& value, const LuaVar& precision) {
    const float number = static_cast<float>(value.ToNumber());
    int digits = -1;
    bool integer = false;
    if (precision.IsNumber()) {
        digits = TruncateToInt(precision.ToNumber());
        // Tested after truncation, so a precision of 0.5 also selects the integer form.
        integer = digits == 0;
    } else if (precision.IsBoolean() && precision.ToBoolean()) {
        integer = true;
    }
    const utf8string separator = GetText("DIGIT_GROUPING_SYMBOL");
    if (integer) return FormatGroupedInteger(TruncateToInt(number), separator);
    // The fraction symbol uses GetSymbolText because its default is "."; GetText would give ",",
    // the same as the default grouping symbol.
    return FormatGroupedDecimal(number, digits, separator, GetSymbolText("FRACTION_SYMBOL"));
}

void RegisterToNumberString(LuaState* state) {
    if (!state) return;
    LuaVar engine = state->GetEngineTable();
    if (engine.IsTable()) engine["toNumberString"].BindFunction(&LuaToNumberString);
}

}  // namespace KX
