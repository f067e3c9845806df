/*
 * Checks text lookup in the scripts' texts table, the matching of format conversions to arguments
 * before formatting, and the number strings offered to scripts. Most expectations depend on the
 * Lua globals set just before them.
 */
#include <gtest/gtest.h>

#include "engine/core/LocalizedText.h"
#include "engine/core/Log.h"
#include "engine/script/Lua.h"
#include "tests/support/ScriptTestState.h"

using KX::utf8string;
using KX::Test::ScriptTestState;

namespace {

TEST(LocalizedText, DefaultsWithoutAnApplication) {
    // The fallbacks below hold only without a main Lua state, so one left over from elsewhere
    // stops the test here.
    ASSERT_EQ(KX::LuaState::GetMain(), nullptr);
    EXPECT_EQ(KX::GetText("ANY"), ",");
    EXPECT_EQ(KX::GetSymbolText("FRACTION_SYMBOL"), ".");
    EXPECT_EQ(KX::GetBuildIdentifier(), "");
    EXPECT_EQ(KX::FormatText("ANY", 1), "");
}

TEST(LocalizedText, LookupRules) {
    ScriptTestState lua(false);
    lua.Run(
        "texts = { SPACE = '_', B = 'bee', NUMBER = 5, FRACTION_SYMBOL = ',', ['A|B'] = nil,\n"
        "          GREETING = 'Hello %s, you have %d coins', GREETING_WIN = 'unused', ONLY_WIN = 'win %d',\n"
        "          BAD = 'Hello %s %s' }\n"
        "BUILD_IDENTIFIER = 'build-7'");
    // GetText returns an en space (U+2002) for this entry, while GetSymbolText below returns the
    // stored underscore.
    EXPECT_EQ(KX::GetText("SPACE"), "\xE2\x80\x82");
    EXPECT_EQ(KX::GetText("MISSING"), ",");
    // The entry is a number, not a string, so it counts as missing.
    EXPECT_EQ(KX::GetText("NUMBER"), ",");
    // No text exists for A, so the alternative after the bar is used. GetSymbolText does not split
    // keys and gives its default instead.
    EXPECT_EQ(KX::GetText("A|B"), "bee");
    EXPECT_EQ(KX::GetSymbolText("FRACTION_SYMBOL"), ",");
    EXPECT_EQ(KX::GetSymbolText("SPACE"), "_");
    EXPECT_EQ(KX::GetSymbolText("A|B"), ".");
    EXPECT_EQ(KX::GetBuildIdentifier(), "build-7");

    EXPECT_EQ(KX::FormatText("GREETING", "Ann", 3), "Hello Ann, you have 3 coins");
    // ONLY has no entry, so ONLY_WIN supplies the format; GREETING above exists and wins over
    // GREETING_WIN.
    EXPECT_EQ(KX::FormatText("ONLY", 2), "win 2");
    EXPECT_EQ(KX::FormatText("MISSING"), "");
    // A translation whose conversions do not fit the arguments is not formatted.
    EXPECT_EQ(KX::FormatText("BAD", "Ann"), "Hello %s %s");
    // The count fits but the order does not: %s would read the integer 3 as a pointer.
    EXPECT_EQ(KX::FormatText("GREETING", 3, "Ann"), "Hello %s, you have %d coins");
}

TEST(LocalizedText, FormatConversionsAreMatchedToArguments) {
    using K = KX::FormatArgKind;
    const K intString[] = {K::Integer, K::String};
    EXPECT_TRUE(KX::FormatMatchesArguments("%d of %s %%", intString, 2));
    // The * takes an integer argument of its own for the width, so two conversions need three
    // arguments; %% above takes none.
    EXPECT_TRUE(KX::FormatMatchesArguments("%-*d %.3s", (const K[]){K::Integer, K::Integer, K::String}, 3));
    EXPECT_TRUE(KX::FormatMatchesArguments("%I64u %lld %5.2f", (const K[]){K::Integer, K::Integer, K::Float}, 3));
    EXPECT_FALSE(KX::FormatMatchesArguments("%s", intString, 2));
    EXPECT_FALSE(KX::FormatMatchesArguments("%d %s %d", intString, 2));
    // %n writes through its argument, so it is refused even when a pointer is supplied.
    EXPECT_FALSE(KX::FormatMatchesArguments("%n", (const K[]){K::Pointer}, 1));
    // A lone % at the end is an incomplete conversion.
    EXPECT_FALSE(KX::FormatMatchesArguments("100%", intString, 0));
}

TEST(LocalizedText, NumberStringsForScripts) {
    ScriptTestState lua(false);
    KX::RegisterToNumberString(lua.State());
    KX::LuaVar result = lua.Run(
        "return { KX.toNumberString(1234.56, 0), KX.toNumberString(1234.56), KX.toNumberString(1234.5, 2),\n"
        "         KX.toNumberString(-1234.5, 2), KX.toNumberString(1234.9, true), KX.toNumberString(1234.5, 'x') }");
    ASSERT_TRUE(result.IsTable());
    // With 0 decimals the fraction is cut off, not rounded: 1234.56 gives 1,234. Passing true does
    // the same to 1234.9.
    EXPECT_EQ(result.Get(1).ToString(), "1,234");
    EXPECT_EQ(result.Get(2).ToString(), "1,234.560059");  // read as a float
    EXPECT_EQ(result.Get(3).ToString(), "1,234.50");
    EXPECT_EQ(result.Get(4).ToString(), "-1,234.50");
    EXPECT_EQ(result.Get(5).ToString(), "1,234");
    // A second argument that is neither number nor boolean acts as if absent, giving six decimals.
    EXPECT_EQ(result.Get(6).ToString(), "1,234.500000");
    lua.Run("texts = { DIGIT_GROUPING_SYMBOL = '.', FRACTION_SYMBOL = ',' }");
    // 1234567.25 fits a float exactly, so the .25 survives.
    EXPECT_EQ(lua.Run("return KX.toNumberString(1234567.25, 2)").ToString(), "1.234.567,25");
}

}  // namespace
