// The demo's language choice drawn in a real window of 1280 x 1024 with its
// own pictures and fonts, and read back: each language's bubble wears its
// own picture with the language's name below it on the page, the frame
// stands around the current language, and OK and cancel carry their
// captions inside their buttons.

#include <gtest/gtest.h>

#include "engine/framework/Scene.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "source/dialogs/LanguageDialog.h"
#include "tests/source/dialogs/DemoDrawSupport.h"

namespace {

const std::string kLanguageChoiceGame = std::string(GameTest::kHeadlessScript) +
                                        "{ name = 'GameWindow', width = 1280, height = 1024, unitWidth = 2048, "
                                        "unitHeight = 1536 },\n{ name = 'Renderer' },\n";

class LanguageDialogDrawTest : public DemoDraw::DemoWorld {
protected:
    LanguageDialogDrawTest() : DemoDraw::DemoWorld(kLanguageChoiceGame) {}
    void SetUp() override {
        DemoDraw::DemoWorld::SetUp();
        ASSERT_NE(world.ShowProbeScene(), nullptr);
        RunCheckoutFile("content/branding/branding.lua");
        RunCheckoutFile("content/script/Dialogs.lua");
        world.Run("dialogs.languageDialog.doShowAnimation = false");
    }
    KX::Scene* Scene() { return world.App().GetSceneManager()->GetActiveScene().Get(); }
};

TEST_F(LanguageDialogDrawTest, EachLanguageShowsItsPictureAndNameAndTheFrameMarksTheCurrentOne) {
    KX::SmartPtr<LanguageDialog> dialog = CreateDialogOf<LanguageDialog>(Scene(), KX::utf8string("languageDialog"));
    ASSERT_TRUE(dialog);
    Scene()->ShowDialog(KX::SmartPtr<KX::Dialog>(dialog.Get()));
    Draw(Scene());
    const DemoDraw::ScreenRect paper = DemoDraw::ScreenPlaceOf(dialog.Get());
    const auto place = [&](const char* name) {
        auto* button = dialog->FindChild<KX::Button>(KX::utf8string(name), true);
        EXPECT_NE(button, nullptr) << name;
        return button ? DemoDraw::ScreenPlaceOf(button) : DemoDraw::ScreenRect{};
    };
    const DemoDraw::ScreenRect english = place("lang.en");
    const DemoDraw::ScreenRect german = place("lang.de");
    const DemoDraw::ScreenRect confirm = place("confirm");

    struct Language {
        const char* button;
        DemoDraw::ScreenRect where;
        DemoDraw::Rgb bubble;  // art/language/language_*.svg
        bool current;
    };
    for (const Language& language :
         {Language{"lang.en", english, 0x2F6DB5, true}, Language{"lang.de", german, 0xC0392B, false}}) {
        SCOPED_TRACE(language.button);
        const DemoDraw::ScreenRect& r = language.where;
        // On the page below the title band, and its own picture at its size.
        EXPECT_GE(r.top, paper.top + 160.0f);
        EXPECT_GE(r.left, paper.left + 40.0f);
        EXPECT_LE(r.right, paper.right - 40.0f);
        EXPECT_NEAR(r.right - r.left, 320.0f, 1.0f);
        const float x = r.left + (r.right - r.left) * 0.2f;
        const float y = r.top + (r.bottom - r.top) * 0.2f;
        EXPECT_TRUE(All(x, y, x + 8.0f, y + 8.0f, Is(language.bubble, 20)));
        // Its name below it, above OK and cancel, in dark letters.
        ASSERT_NE(dialog->FindChild<KX::Button>(KX::utf8string(language.button), true), nullptr);
        KX::Label* name = dialog->FindChild<KX::Button>(KX::utf8string(language.button), true)->GetLabel().Get();
        ASSERT_NE(name, nullptr);
        const DemoDraw::ScreenRect n = DemoDraw::ScreenPlaceOf(name);
        EXPECT_GE(n.top, r.bottom - 4.0f);
        EXPECT_LE(n.bottom, confirm.top - 8.0f);
        EXPECT_NEAR(n.MiddleX(), r.MiddleX(), 8.0f);
        EXPECT_GT(Count(n.left, n.top, n.right, n.bottom, [](DemoDraw::Rgb p) { return Near(p, 0x000000, 60); }), 20);
        // The gold frame stands just outside the current language's bubble.
        const int gold = Count(r.left - 18.0f, r.MiddleY(), r.left - 2.0f, r.MiddleY() + 4.0f, Is(0xF4C430, 40));
        if (language.current) {
            EXPECT_GT(gold, 0);
        } else {
            EXPECT_EQ(gold, 0);
        }
    }
    EXPECT_GE(german.left, english.right + 40.0f) << "the bubbles stand apart";

    // OK and cancel carry their white captions inside them.
    for (const char* name : {"confirm", "cancel"}) {
        SCOPED_TRACE(name);
        auto* button = dialog->FindChild<KX::Button>(KX::utf8string(name), true);
        ASSERT_NE(button->GetLabel(), nullptr);
        const DemoDraw::ScreenRect b = DemoDraw::ScreenPlaceOf(button);
        const DemoDraw::ScreenRect caption = DemoDraw::ScreenPlaceOf(button->GetLabel().Get());
        EXPECT_GE(caption.left, b.left);
        EXPECT_LE(caption.right, b.right);
        EXPECT_GT(Count(caption.left, caption.top, caption.right, caption.bottom, Is(0xFFFFFF, 30)), 20);
        EXPECT_LE(b.bottom, paper.bottom - 16.0f);
    }
}

}  // namespace
