/*
 * Checks that a colour's four float components and its packed 32-bit word stay in step through
 * construction, arithmetic and Lua values. Components come in the order alpha, red, green, blue,
 * with alpha in the word's top byte. The first two tests work on plain values; the ColorLuaTest
 * fixture evaluates Lua expressions and turns the results into colours and back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/graphics/Color.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaVar.h"

using namespace KX;

TEST(ColorTest, PackingRoundsAndClampsOnlyTheWord) {
    struct Case {
        float component;
        uint32_t byte;
    };
    // A byte is the component times 255, rounded to nearest: 0.5 gives 127.5 and so 0x80, 0.0019
    // gives 0.48 and so 0, 0.002 gives 0.51 and so 1.
    const Case cases[] = {{0.5f, 0x80}, {0.0019f, 0}, {0.002f, 1}, {1.2f, 255}, {-0.3f, 0}, {1.0f, 255}};
    for (const Case& c : cases) EXPECT_EQ(Color(c.component, 0.0f, 0.0f, 0.0f).packed >> 24, c.byte) << c.component;
    const Color over(1.0f, 1.2f, -0.3f, 0.0f);
    EXPECT_EQ(over.red, 1.2f);  // the component itself stays
    EXPECT_EQ(over.packed, 0xFFFF0000u);
    // NaN packs as 0; it must not reach an integer conversion, which is undefined for it.
    EXPECT_EQ(Color(1.0f, NAN, 0.0f, 0.0f).packed, 0xFF000000u);

    // Unpacking then packing gives every word back.
    for (uint32_t b = 0; b < 256; ++b) {
        // Each of the four bytes runs through all 256 values, and they differ within a word, so
        // swapped channels would show.
        const uint32_t word = (b << 24) | ((255 - b) << 16) | (b << 8) | (b ^ 0x5A);
        Color c(word);
        EXPECT_EQ(c.UpdatePacked(), word);
    }
}

TEST(ColorTest, NamedColoursAndArithmetic) {
    EXPECT_EQ(Color::White.packed, 0xFFFFFFFFu);
    EXPECT_EQ(Color::Gray.packed, 0xFF808080u);
    EXPECT_EQ(Color::Magenta.packed, 0xFFFF00FFu);
    EXPECT_EQ(Color().packed, 0xFFFFFFFFu);
    // A single float is the alpha of a white colour: 0.25 * 255 = 63.75, which rounds to 0x40.
    EXPECT_EQ(Color(0.25f).packed, 0x40FFFFFFu);

    const Color a(1.0f, 0.5f, 0.5f, 1.0f);
    const Color b(0.5f, 1.0f, 0.0f, 0.5f);
    EXPECT_EQ(a * b, Color(0.5f, 0.5f, 0.0f, 0.5f));
    EXPECT_EQ((a * b).packed, Color(0.5f, 0.5f, 0.0f, 0.5f).packed);
    EXPECT_EQ(a * 2.0f, Color(2.0f, 1.0f, 1.0f, 2.0f));
    // The difference b - a has negative components, such as -0.5 for alpha. Clamping them at 0
    // would break interpolation, here 1 - 0.25 = 0.75.
    const Color mid = a + (b - a) * 0.5f;
    EXPECT_EQ(mid, Color(0.75f, 0.75f, 0.25f, 0.75f));
    EXPECT_EQ(a.ScaleAlpha(0.5f), Color(0.5f, 0.5f, 0.5f, 1.0f));
    Color c = a;
    c *= b;
    EXPECT_EQ(c.packed, (a * b).packed);
    c.SetRGB(Color::Blue);
    EXPECT_EQ(c, Color(0.5f, 0.0f, 0.0f, 1.0f));
    // Equality looks at the components: NaN differs from itself although both words are the same.
    EXPECT_NE(Color(1.0f, NAN, 0.0f, 0.0f), Color(1.0f, NAN, 0.0f, 0.0f));
}

class ColorLuaTest : public ::testing::Test {
protected:
    LuaVar Eval(const char* expression) { return lua.DoString(utf8string("return ") + utf8string(expression)); }
    LuaState lua;
};

TEST_F(ColorLuaTest, ReadsTablesNumbersAndStrings) {
    // A component the table lacks is 1, so red = 0 alone leaves cyan.
    EXPECT_EQ(Color(Eval("{ r = 0 }")), Color::Cyan);
    EXPECT_EQ(Color(Eval("{ 1, 0, 0, 1 }")), Color::Blue);
    EXPECT_EQ(Color(Eval("{ a = 0.5 }")).alpha, 0.5f);
    EXPECT_EQ(Color(Eval("{ alpha = 0.5 }")).alpha, 0.5f);
    EXPECT_EQ(Color(Eval("{ 0.5 }")), Color(0.5f, 1.0f, 1.0f, 1.0f));
    // Index 3 and the name green mean the same component; the name wins.
    EXPECT_EQ(Color(Eval("{ 0.5, green = 0, [3] = 0.25 }")), Color(0.5f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(Color(Eval("0xFF0000FF")), Color::Blue);
    EXPECT_EQ(Color(Eval("'grey'")), Color::Gray);
    EXPECT_EQ(Color(Eval("'yellow'")).packed, 0xFFFFFF00u);
    EXPECT_EQ(Color(Eval("'#80FF0000'")).packed, 0x80FF0000u);
    // Six digits: no alpha byte, so the colour is fully transparent.
    EXPECT_EQ(Color(Eval("'#FF0000'")).packed, 0x00FF0000u);
    EXPECT_EQ(Color(Eval("'0x40102030'")).packed, 0x40102030u);
    // Names are case-sensitive. An unknown name, like a value of the wrong type, constructs white.
    EXPECT_EQ(Color(Eval("'Red'")), Color::White);
    EXPECT_EQ(Color(Eval("true")), Color::White);
    EXPECT_EQ(Color(Eval("nil")), Color::White);

    // Assignment keeps what the value does not give.
    Color c(0.5f, 0.1f, 0.2f, 0.3f);
    c = Eval("{ g = 1 }");
    EXPECT_EQ(c, Color(0.5f, 0.1f, 1.0f, 0.3f));
    EXPECT_EQ(c.packed, Color(0.5f, 0.1f, 1.0f, 0.3f).packed);
    // Unlike construction, assigning an unknown name changes nothing.
    c = Eval("'Red'");
    EXPECT_EQ(c, Color(0.5f, 0.1f, 1.0f, 0.3f));
}

TEST_F(ColorLuaTest, WritesOnlyComponentsThatAreNotOne) {
    LuaVar t = lua.NewTable();
    Color::White.ToLua(t);
    EXPECT_EQ(t.CountEntries(), 0);

    LuaVar u = lua.NewTable();
    // No component is 1, so all four are written; zeros are not left out.
    Color(0.5f, 0.0f, 0.0f, 0.0f).ToLua(u);
    EXPECT_EQ(u.CountEntries(), 4);
    EXPECT_EQ(u.Get("a").ToNumber(), 0.5);
    EXPECT_EQ(u.Get("r").ToNumber(), 0.0);
    EXPECT_EQ(Color(u), Color(0.5f, 0.0f, 0.0f, 0.0f));

    LuaVar notATable = Eval("5");
    // A target that is not a table is replaced by a new one.
    Color::Red.ToLua(notATable);
    EXPECT_TRUE(notATable.IsTable());
    EXPECT_EQ(Color(notATable), Color::Red);
}
