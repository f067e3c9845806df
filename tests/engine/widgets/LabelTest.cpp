// Labels laid out with DejaVu Sans (Debian's fonts-dejavu-core): the label's
// size from its text block, layouts only on real changes, fonts by name and
// size, texts by id, descriptions, reset and the Lua class.

#include "engine/widgets/Label.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ObjectFactory.h"
#include "engine/framework/AnimTree.h"
#include "engine/graphics/Font.h"
#include "engine/io/DataManager.h"
#include "engine/widgets/WidgetServices.h"
#include "tests/support/GLWindow.h"
#include "tests/support/ScriptTestState.h"
#include "tests/support/TestFont.h"
#include "tests/support/WindowRenderer.h"

using namespace KX;

namespace {

using TestSupport::WindowRenderer;

// A window for the glyph pages, a Lua state, and fonts made at 32 pixels
// whatever size is asked for, by the resource name "dejavu".
class LabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_Window.IsOpen()) FAIL() << "no OpenGL window: " << m_Window.GetError();
        if (!TestSupport::HasDejaVuSans()) FAIL() << "DejaVu Sans is not installed";
        m_Renderer = std::make_unique<WindowRenderer>(m_Window);
        ASSERT_EQ(m_Renderer->Initialize(), 0);
        ASSERT_EQ(m_Renderer->Reset(), 0);
        Label::RegisterLuaClass(lua.State());
        font = TestSupport::MakeDejaVuSans(32.0f);
        WidgetServices services;
        services.getFont = [this](const utf8string& name, float size) -> std::shared_ptr<Font> {
            asked.push_back(name.Bytes() + "/" + std::to_string(int(size)));
            return name.StartsWith("dejavu") ? font : nullptr;
        };
        SetWidgetServices(services);
    }
    void TearDown() override { SetWidgetServices(WidgetServices()); }

    SmartPtr<Label> MakeLabel(const char* text, float textSize = 32.0f) {
        SmartPtr<Label> label(new Label());
        label->SetTextSize(textSize);
        label->SetFont(font);
        label->SetText(text);
        return label;
    }

    TestSupport::GLWindow m_Window{64, 64};
    std::unique_ptr<WindowRenderer> m_Renderer;
    KX::Test::ScriptTestState lua;
    std::shared_ptr<Font> font;
    std::vector<std::string> asked;
};

}  // namespace

TEST_F(LabelTest, SizeIsTheCeilingOfTheTextBlock) {
    SmartPtr<Label> label = MakeLabel("Hello, World");
    const float width = font->GetTextWidth("Hello, World", false);
    const TextBlock block = label->GetTextOffset();
    EXPECT_FLOAT_EQ(block.width, width);
    EXPECT_FLOAT_EQ(block.height, font->GetLineHeight());
    EXPECT_NE(block.width, std::ceil(block.width));  // the ceiling is a real step here
    EXPECT_FLOAT_EQ(label->GetWidth(), std::ceil(block.width));
    EXPECT_FLOAT_EQ(label->GetHeight(), std::ceil(block.height));
    EXPECT_EQ(label->GetLineCount(), 1);
    ASSERT_EQ(label->GetGlyphs().layers.Count(), 1);
    EXPECT_EQ(label->GetGlyphs().layers[0].Count(), 11);  // the space has no quad

    // At half the font's size the block and the quads are halved.
    SmartPtr<Label> half = MakeLabel("Hello, World", 16.0f);
    EXPECT_FLOAT_EQ(half->GetTextScale(), 0.5f);
    EXPECT_FLOAT_EQ(half->GetTextOffset().width, width * 0.5f);
    EXPECT_FLOAT_EQ(half->GetWidth(), std::ceil(width * 0.5f));
    const Rectf full = label->GetGlyphs().layers[0][0].quad->GetBounds();
    const Rectf small = half->GetGlyphs().layers[0][0].quad->GetBounds();
    EXPECT_NEAR(small.width, full.width * 0.5f, 1e-4f);

    // Two lines: the step is the font's line height.
    SmartPtr<Label> two = MakeLabel("Hello\\nWorld");
    EXPECT_EQ(two->GetLineCount(), 2);
    EXPECT_FLOAT_EQ(two->GetTextOffset().height, 2.0f * font->GetLineHeight());
    EXPECT_FLOAT_EQ(two->GetHeight(), std::ceil(2.0f * font->GetLineHeight()));
}

TEST_F(LabelTest, UnchangedValuesDoNotLayOutAgain) {
    SmartPtr<Label> label = MakeLabel("Hello");
    const int count = label->GetLayoutCount();
    label->SetText("Hello");
    label->SetTextSize(32.0f);
    label->SetMaxWidth(0.0f);
    label->SetMaxHeight(0.0f);
    label->SetLineHeight(-1.0f);
    label->SetAutoFitHeight(true);
    label->SetWrapStyle(eWrapAuto);
    label->SetTextOrientation(eTextHorizontal);
    label->SetAlign(eAlignLeft);
    label->SetLayerColor(Color::White, 0);
    label->SetLayerAlpha(1.0f, 0);
    label->SetAnchorKind(label->GetAnchor().kind);
    EXPECT_EQ(label->GetLayoutCount(), count);
    label->SetText("Hello!");
    EXPECT_EQ(label->GetLayoutCount(), count + 1);
    label->SetAlign(eAlignRight);
    label->SetLayerAlpha(0.5f, 1);
    EXPECT_EQ(label->GetLayoutCount(), count + 3);
}

TEST_F(LabelTest, WrappedLabelsTakeTheirLimits) {
    SmartPtr<Label> label = MakeLabel("one two three four five");
    label->SetWrapStyle(eWrapWord);
    // No limit: lines of single characters, and the size is left alone.
    const float before = label->GetWidth();
    EXPECT_GT(label->GetLineCount(), 10);
    EXPECT_FLOAT_EQ(label->GetWidth(), before);
    label->SetMaxWidth(150.0f);
    EXPECT_GT(label->GetLineCount(), 1);
    EXPECT_LE(label->GetWidth(), 150.0f);
    EXPECT_FLOAT_EQ(label->GetWidth(), std::ceil(std::min(150.0f, label->GetTextOffset().width)));
    // Without auto-fit the height is limited by the maximum height.
    label->SetAutoFitHeight(false);
    EXPECT_FLOAT_EQ(label->GetHeight(), 0.0f);
    label->SetMaxHeight(40.0f);
    EXPECT_FLOAT_EQ(label->GetHeight(), 40.0f);
}

TEST_F(LabelTest, NewLabelAndReset) {
    SmartPtr<Label> label(new Label());
    EXPECT_FLOAT_EQ(label->GetTextSize(), 38.0f);
    EXPECT_FALSE(label->GetFont());
    EXPECT_EQ(label->GetLineCount(), 0);
    EXPECT_TRUE(label->HasFlag(roundPos));
    // Without a font the text is kept but nothing is laid out.
    label->SetText("Hello");
    EXPECT_EQ(label->GetLineCount(), 0);
    EXPECT_FLOAT_EQ(label->GetWidth(), 0.0f);

    SmartPtr<Label> shown = MakeLabel("Hello");
    shown->SetFontByName("dejavu");
    shown->Reset();
    EXPECT_FLOAT_EQ(shown->GetTextSize(), 1.0f);
    EXPECT_FALSE(shown->GetFont());
    EXPECT_TRUE(shown->GetText().IsEmpty());
    EXPECT_EQ(shown->GetFontName(), utf8string("dejavu"));
    // A font set after the reset draws at 1 / its size.
    shown->SetFont(font);
    EXPECT_FLOAT_EQ(shown->GetTextScale(), 1.0f / 32.0f);
}

TEST_F(LabelTest, FontNamesCarryTheirSize) {
    SmartPtr<Label> label(new Label());
    label->SetFontByName("dejavu@24");
    EXPECT_EQ(label->GetFontName(), utf8string("dejavu"));
    EXPECT_FLOAT_EQ(label->GetTextSize(), 24.0f);
    EXPECT_EQ(label->GetFont(), font);
    label->SetTextSize(20.0f);
    label->SetFontByName("@dejavu");
    EXPECT_EQ(label->GetFontName(), utf8string("@dejavu"));
    EXPECT_FLOAT_EQ(label->GetTextSize(), 20.0f);
    EXPECT_EQ(asked, (std::vector<std::string>{"dejavu@24/24", "dejavu/20", "@dejavu/20"}));
    // An empty name clears only the name.
    label->SetFontByName("");
    EXPECT_TRUE(label->GetFontName().IsEmpty());
    EXPECT_FALSE(label->GetFont());  // "@dejavu" is no font of the services
}

TEST_F(LabelTest, NewlineEscapesAndTextIds) {
    SmartPtr<Label> label = MakeLabel("a\\nb");
    EXPECT_EQ(label->GetText(), utf8string("a\nb"));
    label->SetTextFlags(0);
    label->SetText("c\\nd");
    EXPECT_EQ(label->GetText(), utf8string("c\\nd"));
    EXPECT_EQ(label->GetLineCount(), 1);

    // Without an application the id is only kept.
    label->SetTextId("GREETING");
    EXPECT_EQ(label->GetText(), utf8string("c\\nd"));
    EXPECT_EQ(label->GetTextId(), utf8string("GREETING"));

    lua.Run("texts = { GREETING = 'Hi there', ONLY_WIN = 'platform' }");
    ObjectFactory factory(lua.State());
    DataManager data(&factory, lua.State());
    WidgetServices services = GetWidgetServices();
    services.dataManager = &data;
    SetWidgetServices(services);
    label->SetTextId("GREETING");
    EXPECT_EQ(label->GetText(), utf8string("Hi there"));
    label->SetTextId("ONLY");
    EXPECT_EQ(label->GetText(), utf8string("platform"));
    label->Setup(lua.Run("return { textId = 'GREETING', text = 'ignored' }"));
    EXPECT_EQ(label->GetText(), utf8string("Hi there"));
    label->Setup(lua.Run("return { text = 'plain' }"));
    EXPECT_EQ(label->GetText(), utf8string("plain"));
}

TEST_F(LabelTest, DescriptionKeys) {
    SmartPtr<Label> label = MakeLabel("Hi");
    label->Setup(
        lua.Run("return { align = 'right', alignH = 'center', wrapStyle = 'nonsense', color1 = 'red', "
                "alpha3 = 0.5, alpha5 = 0.5, maxWidth = -5, textSize = 32 }"));
    EXPECT_EQ(label->GetAlign(), eAlignRight);
    EXPECT_EQ(label->GetWrapStyle(), eWrapAuto);
    EXPECT_FLOAT_EQ(label->GetMaxWidth(), 0.0f);
    EXPECT_EQ(label->GetLayerColor(1), Color::Red);
    // Layers from 3 on only while they continue: alpha5 after a missing alpha4 is not read.
    EXPECT_EQ(label->GetLayerColors().Count(), 4);
    EXPECT_FLOAT_EQ(label->GetLayerAlpha(3), 0.5f);
    label->Setup(lua.Run("return { alignH = 'center' }"));
    EXPECT_EQ(label->GetAlign(), eAlignCenter);

    SmartPtr<Label> red = MakeLabel("Hi");
    red->SetLayerColor(Color::Red, 0);
    LuaVar description = lua.Run("return {}");
    red->Describe(description);
    const LuaVar color0 = description.Get("color0");
    ASSERT_TRUE(color0.IsTable());
    EXPECT_EQ(color0.CountEntries(), 2);
    EXPECT_EQ(color0.Get("g").ToNumber(), 0.0);
    EXPECT_EQ(color0.Get("b").ToNumber(), 0.0);
    EXPECT_TRUE(description.Get("alpha0").IsNil());
    EXPECT_TRUE(description.Get("color1").IsNil());
    for (const char* key : {"maxWidth", "maxHeight", "textSize", "lineHeight", "font"})
        EXPECT_FALSE(description.Get(key).IsNil()) << key;
    EXPECT_EQ(description.Get("text").ToString(), utf8string("Hi"));
    EXPECT_DOUBLE_EQ(description.Get("lineHeight").ToNumber(), font->GetLineHeight());

    red->SetLayerAlpha(0.5f, 0);
    LuaVar again = lua.Run("return {}");
    red->Describe(again);
    EXPECT_EQ(again.Get("color0").Get("a").ToNumber(), 0.5);
    EXPECT_EQ(again.Get("alpha0").ToNumber(), 0.5);
}

TEST_F(LabelTest, LuaClass) {
    SmartPtr<Label> label = MakeLabel("Hi");
    LuaVar self = label->GetTable();
    self["text"] = "Hello";
    self["wrapStyle"] = "truncate";
    self["textOrientation"] = "sideways";
    EXPECT_EQ(label->GetText(), utf8string("Hello"));
    EXPECT_EQ(label->GetWrapStyle(), eWrapTruncate);
    EXPECT_EQ(label->GetTextOrientation(), eTextHorizontal);
    EXPECT_EQ(self.Get("wrapStyle").ToString(), utf8string("truncate"));
    // Truncated without room: one empty line.
    EXPECT_EQ(self.Get("lines").ToNumber(), 1.0);
    EXPECT_EQ(label->GetGlyphs().layers[0].Count(), 0);
    self["wrapStyle"] = "auto";
    EXPECT_EQ(label->GetGlyphs().layers[0].Count(), 5);

    // getLayerAlpha of layer 3 grows the colours to four opaque whites.
    const LuaVar alpha = lua.Run("return function(l) return l:getLayerAlpha(3) end").Call(self);
    EXPECT_EQ(alpha.ToNumber(), 1.0);
    EXPECT_EQ(label->GetLayerColors().Count(), 4);
    lua.Run("return function(l) l:setLayerColor({r = 0}, 1) end").Call(self);
    const LuaVar color = lua.Run("return function(l) return l:getLayerColor(1) end").Call(self);
    EXPECT_EQ(color.Get("r").ToNumber(), 0.0);
    EXPECT_TRUE(color.Get("g").IsNil());

    // The font handed to scripts comes back as itself; a name fetches one;
    // another object leaves none.
    const LuaVar handed = self.Get("font");
    EXPECT_TRUE(handed.IsLightUserdata());
    self["font"] = handed;
    EXPECT_EQ(label->GetFont(), font);
    SmartPtr<Label> other(new Label());
    self["font"] = other->GetTable();
    EXPECT_FALSE(label->GetFont());
    self["font"] = "dejavu@16";
    EXPECT_EQ(label->GetFont(), font);
    EXPECT_FLOAT_EQ(label->GetTextSize(), 16.0f);
    self["font"] = 12;
    EXPECT_EQ(label->GetFont(), font);
}

// a.font = b.font: a measures and draws with b's font; the address of a font
// that is gone leaves a without one.
TEST_F(LabelTest, TheFontPropertyTakesAnotherLabelsFont) {
    std::shared_ptr<Font> small = TestSupport::MakeDejaVuSans(16.0f);
    SmartPtr<Label> a = MakeLabel("Hello");
    SmartPtr<Label> b = MakeLabel("Hello");
    b->SetFont(small);
    LuaVar aTable = a->GetTable();
    aTable["font"] = b->GetTable().Get("font");
    EXPECT_EQ(a->GetFont(), small);
    EXPECT_FLOAT_EQ(a->GetTextScale(), 2.0f);
    EXPECT_FLOAT_EQ(a->GetTextOffset().width, b->GetTextOffset().width);
    ASSERT_EQ(a->GetGlyphs().layers.Count(), 1);
    ASSERT_GT(a->GetGlyphs().layers[0].Count(), 0);
    EXPECT_EQ(a->GetGlyphs().layers[0][0].page, b->GetGlyphs().layers[0][0].page);

    SmartPtr<Label> c = MakeLabel("Hello");
    std::shared_ptr<Font> gone = TestSupport::MakeDejaVuSans(20.0f);
    c->SetFont(gone);
    const LuaVar stale = c->GetTable().Get("font");
    c->SetFont(font);
    gone.reset();
    aTable["font"] = stale;
    EXPECT_FALSE(a->GetFont());
}

TEST_F(LabelTest, ToStringShowsTheEscapedText) {
    SmartPtr<Label> label = MakeLabel("a\\nb\tc");
    const std::string text = label->ToString().Bytes();
    EXPECT_NE(text.find(" \"a\\nb\\tc\"; "), std::string::npos) << text;
}

TEST_F(LabelTest, TextAndLayerColourKeywords) {
    SmartPtr<Label> label = MakeLabel("Hi");
    auto owned = std::make_shared<AnimTree>(lua.State());
    AnimTree& tree = *owned;
    // Without a duration both are function modifiers; the colour name keeps the alpha.
    label->CreateModifier(tree, lua.Run("return { text = 'Later', layerColor = 'red', layer = 1 }"), 0);
    EXPECT_EQ(label->GetText(), utf8string("Hi"));
    tree.Advance(16);
    EXPECT_EQ(label->GetText(), utf8string("Later"));
    EXPECT_EQ(label->GetLayerColor(1), Color::Red);

    // With a duration the colour blends over time, alpha included for a table with "a".
    auto second = std::make_shared<AnimTree>(lua.State());
    std::shared_ptr<Modifier> blend =
        label->CreateModifier(*second, lua.Run("return { layerColor = { a = 0, r = 1, g = 1, b = 1 } }"), 100);
    ASSERT_TRUE(blend);
    second->Advance(50);
    EXPECT_NEAR(label->GetLayerAlpha(0), 0.5f, 0.05f);
    second->Advance(60);
    EXPECT_FLOAT_EQ(label->GetLayerAlpha(0), 0.0f);
}
