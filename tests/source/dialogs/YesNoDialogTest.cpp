// The question dialog: made by name from a blueprint with its text ids and
// warning sign, turned into a message, fitted to its message, answered
// through its buttons' handlers from native code and from Lua.

#include <gtest/gtest.h>

#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "source/dialogs/YesNoDialog.h"
#include "tests/source/cm/objects/SpriteExtTestSupport.h"
#include "tests/source/dialogs/DialogTestSupport.h"
#include "tests/support/DisplayTurn.h"
#include "tests/support/TestFont.h"

namespace {

// Makes question and message dialogs from Lua blueprints, by the native factories, from a
// description or through a scene's script call, and checks their texts, buttons, size and answers.
// Made only creates a dialog and Show hands it to the active scene; they are apart because one
// test must change the font and note the layout in between. Answers are tested by clicking the
// buttons and reading the Lua globals that the handlers set.
class YesNoDialogTest : public DialogTest::DialogWorld {
protected:
    KX::SmartPtr<YesNoDialog> Made(const char* message, const char* header, bool warning = false) {
        return YesNoDialog::Create(KX::utf8string("asked"), KX::utf8string(message), KX::utf8string(header),
                                   KX::utf8string("yes_no"), Active(), warning);
    }
    void Show(YesNoDialog* dialog) { Active()->ShowDialog(KX::SmartPtr<KX::Dialog>(dialog)); }
    // The label is used without a null check, so it must exist in the blueprint.
    static KX::utf8string TextOf(YesNoDialog* dialog, const char* label) {
        return dialog->FindChild<KX::Label>(KX::utf8string(label), true)->GetText();
    }
};

TEST_F(YesNoDialogTest, ShowsTheTextsOfItsIdsWithTheTitleIdFromTheMessageIdWhenNoneIsGiven) {
    world.Run(R"(
        texts.TROPHY_UNLOCK_EXPLANATION = 'Serve more patients'
        texts.TROPHY_UNLOCK_EXPLANATION_HEADER = 'Trophies'
    )");
    struct Case {
        const char* message;
        const char* header;
        const char* headerId;
        const char* shownMessage;
        const char* shownHeader;
    };
    // With no header given, the title id is the message id with _HEADER added; a given one is kept
    // as it is. Ids without a text still make a dialog, with both labels empty.
    for (const Case& c :
         {Case{"TROPHY_UNLOCK_EXPLANATION", "", "TROPHY_UNLOCK_EXPLANATION_HEADER", "Serve more patients", "Trophies"},
          Case{"QUESTION_QUIT", "QUIT_HEADER", "QUIT_HEADER", "Leave the hospital for today?", "Quit"},
          Case{"NO_SUCH_TEXT", "", "NO_SUCH_TEXT_HEADER", "", ""}}) {
        SCOPED_TRACE(c.message);
        KX::SmartPtr<YesNoDialog> dialog = Made(c.message, c.header);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->GetName(), "asked");
        EXPECT_EQ(dialog->GetHeaderId(), c.headerId);
        Show(dialog.Get());
        EXPECT_EQ(TextOf(dialog.Get(), "message"), c.shownMessage);
        EXPECT_EQ(TextOf(dialog.Get(), "dialogTitle"), c.shownHeader);
    }
    // Each Create replaced the dialog of that name before it.
    int asked = 0;
    // Each match adds one, so three dialogs made under one name must leave a count of one.
    for (const KX::SmartPtr<KX::Dialog>& dialog : Active()->GetDialogs()) asked += dialog->GetName() == "asked";
    EXPECT_EQ(asked, 1);
    // Without a scene to belong to, Create returns a null pointer.
    EXPECT_FALSE(YesNoDialog::Create(KX::utf8string("asked"), KX::utf8string("QUESTION_QUIT"), KX::utf8string(),
                                     KX::utf8string("yes_no"), nullptr, false));
}

TEST_F(YesNoDialogTest, TheWarningSignShowsOnlyWhenAskedFor) {
    for (const bool warning : {true, false}) {
        KX::SmartPtr<YesNoDialog> dialog = Made("QUESTION_QUIT", "", warning);
        ASSERT_TRUE(dialog);
        // The sign's node is there in both cases; only its visibility follows the flag.
        ASSERT_NE(dialog->FindChild(KX::utf8string("warning"), true), nullptr);
        EXPECT_EQ(dialog->FindChild(KX::utf8string("warning"), true)->IsVisible(), warning);
    }
}

TEST_F(YesNoDialogTest, AMessageHasOneCentredOkButton) {
    // Two ways lead to a message: the factory turns the question blueprint into one, while this
    // description borrows the same children and asks for it by its type field.
    world.Run("dialogs.notice = { class = 'YesNoDialog', type = 'message', children = dialogs.yes_no.children }");
    KX::SmartPtr<YesNoDialog> made =
        YesNoDialog::CreateMessageDialog(KX::utf8string("note"), KX::utf8string("QUESTION_QUIT"), KX::utf8string(),
                                         KX::utf8string("yes_no"), Active(), false);
    KX::SmartPtr<YesNoDialog> described = CreateDialogOf<YesNoDialog>(Active(), KX::utf8string("notice"));
    for (YesNoDialog* dialog : {made.Get(), described.Get()}) {
        ASSERT_NE(dialog, nullptr);
        // Not shown by being made.
        EXPECT_EQ(dialog->GetState(), KX::Dialog::kStateNew);
        EXPECT_FALSE(dialog->GetNoButton()->IsVisible());
        EXPECT_FALSE(dialog->GetNoButton()->IsEnabled());
        // With the other button hidden, this one moves to x 0, the middle.
        EXPECT_EQ(dialog->GetYesButton()->GetX(), 0.0f);
        EXPECT_EQ(dialog->GetYesButton()->GetLabel()->GetText(), "OK");
    }
}

TEST_F(YesNoDialogTest, AThreeLineMessageInAOneLineLayoutGrowsTheDialogAndMovesBothButtonsByHalf) {
    // Glyphs are measured through a renderer.
    KX::Test::DisplayTurn turn;
    SpriteExtTest::DrawnLevel drawn;
    if (!drawn.Open()) FAIL() << "no OpenGL window";
    if (!KX::TestSupport::HasDejaVuSans()) FAIL() << "DejaVu Sans is not installed";
    const auto font = KX::TestSupport::MakeDejaVuSans(48.0f);
    world.Run(
        "texts.LONG_NOTICE = 'The ward closes early today, so every patient still waiting should be "
        "seen before the night shift arrives'");
    // Measures a text in a label of its own. Font, size, wrapping and width must match the
    // dialog's message, or the two heights could not be compared.
    auto height = [&font](const char* text) {
        KX::SmartPtr<KX::Label> probe(new KX::Label());
        probe->SetFont(font);
        probe->SetTextSize(48.0f);
        probe->SetWrapStyle(KX::eWrapWord);
        probe->SetMaxWidth(1040.0f);
        probe->SetText(KX::utf8string(text));
        // Only the single space has its terminator at index 1, so it should take one line and the
        // long notice three.
        EXPECT_EQ(probe->GetLineCount(), text[1] ? 3 : 1) << text;
        return probe->GetHeight();
    };
    // The extra height of three lines over the one line the layout has room for.
    const float grown = height(world.Run("return texts.LONG_NOTICE").ToString().c_str()) - height(" ");
    ASSERT_GT(grown, 0.0f);

    KX::SmartPtr<YesNoDialog> dialog = Made("LONG_NOTICE", "");
    ASSERT_TRUE(dialog);
    ASSERT_NE(dialog->FindChild<KX::Label>(KX::utf8string("message"), true), nullptr);
    // The font must be set before Show, because the dialog is fitted to its message when shown.
    // The height and button positions are noted before it for the same reason.
    dialog->FindChild<KX::Label>(KX::utf8string("message"), true)->SetFont(font);
    const float dialogHeight = dialog->GetHeight();
    const float yesY = dialog->GetYesButton()->GetY();
    const float noY = dialog->GetNoButton()->GetY();
    Show(dialog.Get());
    EXPECT_NEAR(dialog->GetHeight() - dialogHeight, grown, 0.01f);
    // The buttons move by half the growth: if the message needed 100 units more, the dialog would
    // be 100 taller and each button would shift by 50.
    EXPECT_NEAR(dialog->GetYesButton()->GetY() - yesY, grown / 2.0f, 0.01f);
    EXPECT_NEAR(dialog->GetNoButton()->GetY() - noY, grown / 2.0f, 0.01f);
}

TEST_F(YesNoDialogTest, ReplacedHandlersAnswerWithoutClosingAndDescribedOnesStayPlainFields) {
    KX::SmartPtr<YesNoDialog> dialog = ShowCounted<YesNoDialog>("yes_no");
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->closeOnClickOutside);
    // Assigning yes on the live dialog replaces the click handler of its button, so the closing
    // that handler did is gone too.
    world.Run("d.yes = function() answered = 'yes' end");
    // The nil check comes first because two missing values would also compare equal.
    EXPECT_TRUE(world.Run("return d.yes ~= nil and d.yes == d:getChild('button_yes').onClick").ToBoolean());
    dialog->GetYesButton()->Click();
    EXPECT_EQ(world.Run("return answered").ToString(), "yes");
    // Input still being on shows that the click did not start to close the dialog.
    EXPECT_TRUE(dialog->IsSelfInputActive());
    dialog->GetNoButton()->Click();
    // The no button kept its own handler, which turns input off at once; the dialog itself leaves
    // only after its fade, within the next 208 ms.
    EXPECT_FALSE(dialog->IsSelfInputActive());
    Step(208);
    EXPECT_FALSE(Active()->HasDialog(KX::utf8string("yes_no")));
    // Leaving through a button's fade adds nothing to the count of closes.
    EXPECT_EQ(Number("closes"), 0);

    // A description's answers become plain functions of the table (code
    // text compiled); the buttons keep fading the dialog out.
    world.Run(R"(
        dialogs.asking = { class = 'YesNoDialog', children = dialogs.yes_no.children,
                           text = 'QUESTION_QUIT', header = 'QUIT_HEADER',
                           yes = "function() described = 'yes' end", no = 42 }
    )");
    KX::SmartPtr<YesNoDialog> described = ShowCounted<YesNoDialog>("asking");
    ASSERT_TRUE(described);
    // Its own text ids, with no Create to give them.
    EXPECT_EQ(TextOf(described.Get(), "message"), "Leave the hospital for today?");
    EXPECT_EQ(TextOf(described.Get(), "dialogTitle"), "Quit");
    // rawget passes over the metatable, so it finds yes only as a plain field of the table. The 42
    // given for no is not a function and leaves no field behind.
    EXPECT_TRUE(world.Run("local yes = rawget(d, 'yes'); yes(); return described == 'yes' and rawget(d, 'no') == nil")
                    .ToBoolean());
    // The described function did not take over the button, so this click still closes the dialog,
    // unlike the replaced handler above.
    described->GetYesButton()->Click();
    EXPECT_FALSE(described->IsSelfInputActive());
}

TEST_F(YesNoDialogTest, AScriptMessageOfTheGameScenesIsShownWithItsAnswer) {
    world.Run("scenes.messages = { class = 'MazScene', name = 'messages' }");
    world.App().GetSceneManager()->GotoScene("messages", 0, 0);
    // The change of scene takes effect during updates, so a few steps are run until the new scene
    // is active; the limit of five keeps a failed change from looping forever.
    for (int frame = 0; frame < 5 && Active()->GetName() != "messages"; ++frame)
        world.App().GetSceneManager()->Update(DialogTest::kStepMs);
    ASSERT_EQ(Active()->GetName(), "messages");
    // The script call takes its values by key or by place, in the order message, header,
    // blueprint, ok function. An unknown blueprint gives nil instead of a dialog.
    world.Run(R"(
        noAnswer = function() end
        byKey = scene:createMessageDialog({ message = 'QUESTION_QUIT', header = 'QUIT_HEADER',
                                            ok = function() okByKey = true end, no = noAnswer })
        byPlace = scene:createMessageDialog({ 'GAME_TITLE', nil, 'yes_no', function() okByPlace = true end })
        none = scene:createMessageDialog({ 'SPLASH_TITLE', setup = 'no_such_blueprint' })
    )");
    EXPECT_TRUE(world.Run("return none == nil").ToBoolean());
    // A dialog made this way carries its message id as its name, which is how it is found here.
    for (const char* name : {"QUESTION_QUIT", "GAME_TITLE"}) {
        SCOPED_TRACE(name);
        KX::SmartPtr<YesNoDialog> dialog = KX::SmartPtrCast<YesNoDialog>(Active()->FindDialog(KX::utf8string(name)));
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->GetState(), KX::Dialog::kStateShown);
        EXPECT_FALSE(dialog->GetNoButton()->IsVisible());
        dialog->GetYesButton()->Click();
    }
    // The dialog can still be found after its OK was clicked, since the given function answers
    // without closing it.
    EXPECT_EQ(TextOf(KX::SmartPtrCast<YesNoDialog>(Active()->FindDialog(KX::utf8string("QUESTION_QUIT"))).Get(),
                     "dialogTitle"),
              "Quit");
    EXPECT_TRUE(world.Run("return okByKey and okByPlace").ToBoolean());
    EXPECT_TRUE(world.Run("return byKey == scene:getDialog('QUESTION_QUIT')").ToBoolean());
    // A "no" is bound too, though a message keeps that button hidden.
    EXPECT_TRUE(world.Run("return byKey:getChild('button_no').onClick == noAnswer").ToBoolean());
}

}  // namespace
