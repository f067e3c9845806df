// The typed label: how many of its glyphs each character index draws
// (counted in characters, not bytes), where they stand, and the index as
// scripts write it.

#include "source/utils/TypeLabel.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/framework/TaskRender.h"
#include "engine/graphics/Font.h"
#include "tests/support/GLWindow.h"
#include "tests/support/RecordingRenderer.h"
#include "tests/support/ScriptTestState.h"
#include "tests/support/TestFont.h"
#include "tests/support/WindowRenderer.h"

namespace {

// A window for the glyph pages; the label is drawn into a renderer that
// records what it is given.
class TypeLabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(window.IsOpen()) << "no OpenGL window: " << window.GetError();
        ASSERT_TRUE(KX::TestSupport::HasDejaVuSans()) << "fonts-dejavu-core is missing";
        gl = std::make_unique<KX::TestSupport::WindowRenderer>(window);
        ASSERT_EQ(gl->Initialize(), 0);
        ASSERT_EQ(gl->Reset(), 0);
        TypeLabel::RegisterLuaClass(lua.State());
        font = KX::TestSupport::MakeDejaVuSans(32.0f);
        target = std::make_shared<KX::test::RecordingTarget>(&recorder, 1024, 768);
        recorder.SetRenderTarget(target);
    }

    KX::SmartPtr<TypeLabel> Make(const char* text) {
        KX::SmartPtr<TypeLabel> label(new TypeLabel());
        label->SetTextSize(32.0f);
        label->SetFont(font);
        label->SetText(KX::utf8string(text));
        return label;
    }
    // The glyph quads' vertices the label draws, in order.
    std::vector<KX::PackedVertex> Draw(TypeLabel& label) {
        recorder.ClearRecords();
        std::shared_ptr<KX::Graphics> g = recorder.GetBackBufferGraphics();
        EXPECT_TRUE(g->Begin());
        KX::TaskRender::RenderNode(&label, *g);
        g->End();
        std::vector<KX::PackedVertex> vertices;
        for (const KX::test::RecordedDraw& draw : recorder.draws)
            vertices.insert(vertices.end(), draw.vertices.begin(), draw.vertices.end());
        return vertices;
    }

    KX::TestSupport::GLWindow window{64, 64};
    std::unique_ptr<KX::TestSupport::WindowRenderer> gl;
    KX::Test::ScriptTestState lua;
    std::shared_ptr<KX::Font> font;
    KX::test::RecordingRenderer recorder;
    std::shared_ptr<KX::test::RecordingTarget> target;
};

TEST_F(TypeLabelTest, TheIndexCountsCharactersAndTheTypedGlyphsStandWhereTheWholeTextPutsThem) {
    // Three characters of two bytes each; "a b" has a space without a glyph.
    KX::SmartPtr<TypeLabel> umlauts = Make("\xC3\xA4\xC3\xB6\xC3\xBC");
    KX::SmartPtr<TypeLabel> spaced = Make("a b");
    ASSERT_EQ(umlauts->GetGlyphs().layers[0].Count(), 3);
    const std::vector<KX::PackedVertex> whole = Draw(*umlauts);
    ASSERT_EQ(whole.size(), 12u);
    const struct {
        TypeLabel* label;
        int index;
        size_t glyphs;
    } cases[] = {
        {umlauts.Get(), -1, 3}, {umlauts.Get(), 0, 0}, {umlauts.Get(), 1, 1},
        {umlauts.Get(), 2, 2},  {umlauts.Get(), 3, 3}, {umlauts.Get(), 6, 3},
        {spaced.Get(), 1, 1},   {spaced.Get(), 2, 1},  {spaced.Get(), 3, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        c.label->SetCharacterIndex(c.index);
        const std::vector<KX::PackedVertex> drawn = Draw(*c.label);
        ASSERT_EQ(drawn.size(), c.glyphs * 4);
        if (c.label != umlauts.Get()) continue;
        for (size_t v = 0; v < drawn.size(); ++v) {
            EXPECT_FLOAT_EQ(drawn[v].x, whole[v].x);
            EXPECT_FLOAT_EQ(drawn[v].y, whole[v].y);
        }
    }
    // No text, no glyph, whatever the index.
    KX::SmartPtr<TypeLabel> empty = Make("");
    EXPECT_TRUE(Draw(*empty).empty());
}

TEST_F(TypeLabelTest, ScriptsWriteTheIndexTruncatedTowardZero) {
    KX::SmartPtr<TypeLabel> label = Make("Hello");
    KX::LuaVar self = label->GetTable();
    EXPECT_EQ(self.Get("characterIndex").ToNumber(), -1.0);
    self["characterIndex"] = 2.9;
    EXPECT_EQ(label->GetCharacterIndex(), 2);
    EXPECT_EQ(Draw(*label).size(), 2u * 4u);
    self["characterIndex"] = -0.5;
    EXPECT_EQ(label->GetCharacterIndex(), 0);
    EXPECT_TRUE(Draw(*label).empty());
    self["characterIndex"] = -1.7;
    EXPECT_EQ(label->GetCharacterIndex(), -1);
    EXPECT_EQ(Draw(*label).size(), 5u * 4u);
    // The text is still a label's.
    self["text"] = "Hi";
    EXPECT_EQ(label->GetText(), KX::utf8string("Hi"));
}

}  // namespace
