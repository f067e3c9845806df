// Colours read from and written to Lua values: tables (named or positional
// components), packed numbers and strings (colour names or hexadecimal).

#include "engine/graphics/Color.h"

#include <cmath>
#include <cstring>

#include "engine/core/NumberFormat.h"
#include "engine/core/utf8string.h"
#include "engine/script/LuaVar.h"

namespace KX {

namespace {

struct NamedColor {
    const char* name;
    const Color* color;
};

// Compared in this order; "gray" and "grey" are the same colour.
const NamedColor kNamedColors[] = {
    {"gray", &Color::Gray},       {"grey", &Color::Gray},     {"black", &Color::Black}, {"white", &Color::White},
    {"red", &Color::Red},         {"green", &Color::Green},   {"blue", &Color::Blue},   {"cyan", &Color::Cyan},
    {"magenta", &Color::Magenta}, {"yellow", &Color::Yellow},
};

struct ComponentKey {
    const char* key;
    float Color::*component;
};

// The order is also the positional order in Lua tables, alpha first: {0.5, 1, 0, 0} is a
// half-transparent red. ToLua's key list runs parallel to it.
const ComponentKey kComponentKeys[4] = {
    {"alpha|a", &Color::alpha},
    {"red|r", &Color::red},
    {"green|g", &Color::green},
    {"blue|b", &Color::blue},
};

// Wraps modulo 2^32, so 4294967297 gives 1. Negative values pass through a signed integer, because
// converting a negative double straight to an unsigned type is undefined; -1 gives 0xFFFFFFFF.
uint32_t NumberToWord(double value) {
    if (!std::isfinite(value)) return 0;
    if (value >= 0.0) return static_cast<uint32_t>(static_cast<uint64_t>(std::fmod(value, 4294967296.0)));
    return static_cast<uint32_t>(static_cast<int64_t>(std::fmod(value, 4294967296.0)));
}

}  // namespace

Color::Color(const LuaVar& value) {
    FromLua(value);
    UpdatePacked();
}

// Starts from the current colour rather than white, so assigning a table with just a = 0.5 to red
// gives a half-transparent red.
Color& Color::operator=(const LuaVar& value) {
    FromLua(value);
    UpdatePacked();
    return *this;
}

void Color::FromLua(const LuaVar& value) {
    if (value.IsTable()) {
        for (int i = 0; i < 4; ++i) {
            const LuaVar field = value.Get(kComponentKeys[i].key);
            float component = this->*kComponentKeys[i].component;
            // A named number wins over the positional one: {0.2, a = 0.7} sets alpha to 0.7.
            if (field.IsNumber())
                component = static_cast<float>(field.ToNumber());
            else
                value.TryGetFloatAt(i + 1, component);
            this->*kComponentKeys[i].component = component;
        }
        return;
    }
    if (value.IsNumber()) {
        // The caller's repacking yields the same word, since each byte survives the trip through
        // its float: 128 / 255 * 255 + 0.5 truncates to 128.
        SetPacked(NumberToWord(value.AsNumber()));
        return;
    }
    if (value.IsString()) {
        utf8string text;
        value.TryToString(text);
        for (const NamedColor& named : kNamedColors) {
            if (text == named.name) {
                *this = *named.color;
                return;
            }
        }
        // Names are tried first, so "yellow" never gets here. An unmatched text of length five or
        // less, such as "pink", leaves the colour unchanged.
        if (text.Length() > 5) SetPacked(static_cast<uint32_t>(StringToInt(text)));
    }
}

void Color::ToLua(LuaVar& target) const {
    if (!target.IsTable()) target.SetNewTable();
    const char* const keys[4] = {"a", "r", "g", "b"};
    for (int i = 0; i < 4; ++i) {
        const float component = this->*kComponentKeys[i].component;
        // A component left out stands for 1, the value a fresh Color starts with: opaque red
        // writes just g = 0 and b = 0.
        if (component != 1.0f) target[keys[i]] = component;
    }
}

}  // namespace KX
