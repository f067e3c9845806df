#pragma once
// The engine's colour value: four float components (alpha first, so the four
// can be handled as one vector) and the packed 0xAARRGGBB word the renderer
// writes into vertices. Components are never clamped; only the packed word is.
// Every operation here keeps the packed word equal to the packing of the
// components; code that writes a component directly calls UpdatePacked.

#include <cstdint>

namespace KX {

class LuaVar;

class Color {
public:
    float alpha = 1.0f;
    float red = 1.0f;
    float green = 1.0f;
    float blue = 1.0f;
    uint32_t packed = 0xFFFFFFFFu;

    // Named colours (opaque).
    static const Color White;
    static const Color Gray;
    static const Color Black;
    static const Color Red;
    static const Color Green;
    static const Color Blue;
    static const Color Cyan;
    static const Color Magenta;
    static const Color Yellow;

    constexpr Color() = default;
    constexpr Color(const Color&) = default;
    constexpr explicit Color(uint32_t packedWord) { SetPacked(packedWord); }
    constexpr explicit Color(float a) : alpha(a) { UpdatePacked(); }
    constexpr Color(float r, float g, float b) : red(r), green(g), blue(b) { UpdatePacked(); }
    constexpr Color(float a, float r, float g, float b) : alpha(a), red(r), green(g), blue(b) { UpdatePacked(); }
    // Opaque white, then whatever the Lua value gives.
    explicit Color(const LuaVar& value);

    Color& operator=(const Color&) = default;
    Color& operator=(const LuaVar& value);

    // Exact float comparison of the four components; the packed word is not compared.
    bool operator==(const Color& o) const {
        return alpha == o.alpha && red == o.red && green == o.green && blue == o.blue;
    }
    bool operator!=(const Color& o) const { return !(*this == o); }

    Color operator*(const Color& o) const {
        return Color(alpha * o.alpha, red * o.red, green * o.green, blue * o.blue);
    }
    Color operator*(float f) const { return Color(alpha * f, red * f, green * f, blue * f); }
    Color operator+(const Color& o) const {
        return Color(alpha + o.alpha, red + o.red, green + o.green, blue + o.blue);
    }
    Color operator-(const Color& o) const {
        return Color(alpha - o.alpha, red - o.red, green - o.green, blue - o.blue);
    }
    Color& operator*=(const Color& o) {
        alpha *= o.alpha;
        red *= o.red;
        green *= o.green;
        blue *= o.blue;
        UpdatePacked();
        return *this;
    }
    Color ScaleAlpha(float factor) const { return Color(alpha * factor, red, green, blue); }

    void Set(float a, float r, float g, float b) {
        alpha = a;
        red = r;
        green = g;
        blue = b;
        UpdatePacked();
    }
    constexpr void SetPacked(uint32_t word) {
        alpha = static_cast<float>((word >> 24) & 0xFFu) / 255.0f;
        red = static_cast<float>((word >> 16) & 0xFFu) / 255.0f;
        green = static_cast<float>((word >> 8) & 0xFFu) / 255.0f;
        blue = static_cast<float>(word & 0xFFu) / 255.0f;
        packed = word;
    }
    void SetRGB(const Color& o) {
        red = o.red;
        green = o.green;
        blue = o.blue;
        UpdatePacked();
    }
    constexpr uint32_t UpdatePacked() {
        packed = Pack(alpha, red, green, blue);
        return packed;
    }

    // One component as a byte: x * 255 + 0.5 in single precision, truncated,
    // clamped to 0..255 (NaN gives 0).
    static constexpr uint32_t ComponentToByte(float x) {
        const float v = x * 255.0f + 0.5f;
        if (!(v > 0.0f)) return 0;
        if (v >= 255.0f) return 255;
        return static_cast<uint32_t>(v);
    }
    static constexpr uint32_t Pack(float a, float r, float g, float b) {
        return (ComponentToByte(a) << 24) | (ComponentToByte(r) << 16) | (ComponentToByte(g) << 8) | ComponentToByte(b);
    }

    // Reads a table, a packed number or a colour string into this colour
    // without repacking (callers repack).
    void FromLua(const LuaVar& value);
    // Writes the components that are not exactly 1 as "a", "r", "g", "b".
    void ToLua(LuaVar& target) const;
};

inline constexpr Color Color::White{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::Gray{1.0f, 0.5f, 0.5f, 0.5f};
inline constexpr Color Color::Black{1.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Color Color::Red{1.0f, 1.0f, 0.0f, 0.0f};
inline constexpr Color Color::Green{1.0f, 0.0f, 1.0f, 0.0f};
inline constexpr Color Color::Blue{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::Cyan{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::Magenta{1.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::Yellow{1.0f, 1.0f, 1.0f, 0.0f};

}  // namespace KX
