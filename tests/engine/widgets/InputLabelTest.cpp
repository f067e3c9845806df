// Text fields: what may be typed, pasted, deleted and selected, the password
// mask, words on a double click, the focus holder and its messages, a field
// destroyed while it holds the focus, and what an unfocused touch field draws.

#include "engine/widgets/InputLabel.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/framework/Application.h"
#include "engine/framework/Message.h"
#include "engine/framework/MessageTypes.h"
#include "engine/framework/TaskRender.h"
#include "engine/framework/TemplateMessageData.h"
#include "engine/framework/iMessageListener.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/RendererOpenGLES2.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/Keys.h"
#include "tests/engine/widgets/WidgetTestSupport.h"
#include "tests/support/GLWindow.h"
#include "tests/support/RecordingRenderer.h"
#include "tests/support/TestFont.h"

using namespace KX;
using KXTest::Char;
using KXTest::Key;
using KXTest::Mouse;

namespace {

// Three U+2022 bullets in UTF-8, three bytes each: what the label shows for the three-letter
// password 'abc', one bullet for each character.
constexpr char kBullets3[] = "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2";

// Keeps the two kinds of focus message in the order they arrive, each with its field, so a test
// can compare a whole sequence at once. The pointers are only compared, not followed, so an entry
// may outlive its field.
class FocusMessages : public iMessageListener {
public:
    void OnMessage(const Message& message) override {
        // The type is tested before the data is read: the cast to TemplateMessageData<InputLabel*>
        // holds for these two types, and other messages may carry something else.
        if (message.type == eMsgInputFocusGained || message.type == eMsgInputFocusLost)
            seen.push_back({message.type, message.GetData<TemplateMessageData<InputLabel*>>()->value});
    }
    std::vector<std::pair<int, InputLabel*>> seen;
};

// An application (the focus holder and the message queue) and text fields
// 400 x 40 at (100, 100) whose label uses DejaVu Sans at 32 when asked for;
// "textChanged", "onReturn" and friends count through counter(name).
class InputLabelTest : public ::testing::Test {
public:
    // Fields ask this source for the modifier keys, as the key messages built here carry none. The
    // lambda looks into held at the moment of the question, so Press can change the answer from
    // one key to the next.
    InputLabelTest() {
        SetKeyStateSource([this](KeyCode key) { return held.count(key) > 0; });
        application.AddListener(&messages);
    }
    // The source captured this, so it has to be taken out before the fixture goes. Emptying the
    // clipboard keeps one test's text out of the next test's paste.
    ~InputLabelTest() override {
        SetKeyStateSource(nullptr);
        WriteClipboardText(nullptr, utf8string());
    }

    // Builds a field under the root from a Lua table written as text. The label takes whatever
    // font is set at that moment, so a test that measures glyphs calls OpenFont first; otherwise
    // the font is null.
    SmartPtr<InputLabel> MakeField(const std::string& description = "{}") {
        SmartPtr<Label> label(new Label());
        label->SetFont(font);
        SmartPtr<InputLabel> field(new InputLabel(label, 100, 100, 400, 40));
        world.root->AddChild(field.Get());
        LuaVar table = field->GetTable();
        // The counters go in before Setup, so a change made by the description itself is counted:
        // "{ text = 'abc' }" already gives a textChanged of 1.
        for (const char* event : {"textChanged", "onReturn", "onEscape", "onTab"})
            table[event] = world.Run(std::string("return counter('") + event + "')");
        field->Setup(world.Run("return " + description));
        return field;
    }

    static void Type(InputLabel& field, const std::string& text) {
        // The lambda is called on the spot and its vector lives as long as the loop. The field
        // thus gets one OnChar for each code point, not for each byte.
        for (uint32_t c : [&] {
                 std::vector<uint32_t> points;
                 Utf8ToCodePoints(points, text.c_str());
                 return points;
             }())
            field.OnChar(Char(c));
    }
    // A key pressed and let go with the modifiers held.
    void Press(InputLabel& field, KeyCode code, int32_t character = 0, std::set<KeyCode> modifiers = {}) {
        // The modifiers stay down for both messages and are cleared afterwards, so a later key or
        // click in the same test does not see them.
        held = modifiers;
        field.OnKeyDown(Key(code, character));
        field.OnKeyUp(Key(code, character));
        held.clear();
    }
    // The key code is 0, so a shortcut can be recognised by its character alone.
    void Control(InputLabel& field, char letter) { Press(field, 0, letter, {InputLabel::kKeyControl}); }
    // DejaVu Sans for the fields' labels; glyphs are measured once the GL
    // renderer has cached them. False when there is no window or font.
    bool OpenFont() {
        // Each step needs the one before it: an open window for the renderer, and a renderer that
        // has been initialized and reset before the font is made. Both renderer calls return 0 on
        // success.
        if (!window.IsOpen() || !TestSupport::HasDejaVuSans()) return false;
        gl = std::make_unique<RendererOpenGLES2>(nullptr);
        if (gl->Initialize() != 0 || gl->Reset() != 0) return false;
        font = TestSupport::MakeDejaVuSans(32.0f);
        return true;
    }
    // The screen x of the caret position between characters i - 1 and i.
    float ScreenXOf(InputLabel& field, int i) { return field.GetLabel()->GetScreenX() + field.GetCaretX(i); }

    // Members are destroyed from the last to the first, so the world and the fields under its root
    // go while the application, which knows the focused field, still exists.
    Application application{"script/Application.lua"};
    KXTest::WidgetWorld world;
    test::RecordingRenderer renderer;
    FocusMessages messages;
    std::set<KeyCode> held;
    // Declared before the renderer so that the renderer is destroyed while its window is still
    // open.
    TestSupport::GLWindow window{64, 64};
    std::unique_ptr<RendererOpenGLES2> gl;
    std::shared_ptr<Font> font;
};

// One row of the editing table: a field made from description, one action on it, and the state
// expected afterwards. The field's own text and the text its label shows are checked apart because
// a password makes them differ. Equal selection ends mean a caret with nothing selected.
struct EditCase {
    const char* name;
    const char* description;
    std::function<void(InputLabelTest&, InputLabel&)> act;
    const char* text;
    const char* shown;
    int selectionStart;
    int selectionEnd;
    // Counts from the description onwards and for this row's field alone: the second row expects 1
    // and the third expects 0 again.
    int textChanged;
};

}  // namespace

TEST_F(InputLabelTest, EditingFollowsTheFiltersLimitsMaskAndSelections) {
    const EditCase cases[] = {
        {"a letter through a digit filter", "{ filter = '0123456789', focused = true }",
         [](InputLabelTest&, InputLabel& f) { Type(f, "a"); }, "", "", 0, 0, 0},
        {"a digit through a digit filter", "{ filter = '0123456789', focused = true }",
         [](InputLabelTest&, InputLabel& f) { Type(f, "a7"); }, "7", "7", 1, 1, 1},
        {"four pasted into a length of '3'", "{ maxLength = '3', focused = true }",
         [](InputLabelTest& t, InputLabel& f) {
             // A paste that does not fit is refused whole, not cut down to "abc": the text stays
             // empty and no change is reported.
             WriteClipboardText(nullptr, "abcd");
             t.Control(f, 'v');
         },
         "", "", 0, 0, 0},
        {"three pasted into a length of '3'", "{ maxLength = '3', focused = true }",
         [](InputLabelTest& t, InputLabel& f) {
             // Exactly at the limit the paste is taken, as a single change, and the caret ends up
             // behind it at 3. The capital 'V' shows that the shortcut ignores case.
             WriteClipboardText(nullptr, "abc");
             t.Control(f, 'V');
         },
         "abc", "abc", 3, 3, 1},
        {"a password is masked from the start", "{ text = 'abc', password = true }",
         [](InputLabelTest&, InputLabel&) {}, "abc", kBullets3, 0, 0, 1},
        {"a password is neither copied nor cut to the clipboard", "{ text = 'abc', password = true, focused = true }",
         [](InputLabelTest& t, InputLabel& f) {
             // A marker that must survive both the copy and the cut.
             WriteClipboardText(nullptr, "before");
             t.Control(f, 'a');
             t.Control(f, 'c');
             EXPECT_EQ(ReadClipboardText(nullptr), utf8string("before"));
             // The cut still deletes the selected text although nothing reaches the clipboard.
             // That makes two changes: the description's and this one.
             t.Control(f, 'x');
             EXPECT_EQ(ReadClipboardText(nullptr), utf8string("before"));
         },
         "", "", 0, 0, 2},
        {"backspace at the start", "{ text = 'abc', focused = true }",
         [](InputLabelTest& t, InputLabel& f) {
             // With the caret at 0 there is nothing in front of it to delete, so the only change
             // counted is the description's.
             t.Press(f, InputLabel::kKeyHome);
             t.Press(f, InputLabel::kKeyBackspace);
         },
         "abc", "abc", 0, 0, 1},
        {"backspace and delete at the caret", "{ text = 'abcd', focused = true }",
         [](InputLabelTest& t, InputLabel& f) {
             // The caret goes from 4 to 3, backspace takes 'c' and leaves "abd" with the caret at
             // 2, then delete takes 'd'. With the description's change that makes three.
             t.Press(f, InputLabel::kKeyEnd);
             t.Press(f, InputLabel::kKeyLeft);
             t.Press(f, InputLabel::kKeyBackspace);
             t.Press(f, InputLabel::kKeyDelete);
         },
         "ab", "ab", 2, 2, 3},
        {"shift and the arrows select and shrink", "{ text = 'abcd', focused = true }",
         [](InputLabelTest& t, InputLabel& f) {
             // The fixed end of the selection stays at 3 while the caret goes to 2, to 1 and back
             // to 2. The selection is therefore 2 to 3, then 1 to 3 ("bc"), then 2 to 3 again.
             f.MoveCaret(3, false, true);
             t.Press(f, InputLabel::kKeyLeft, 0, {InputLabel::kKeyShift});
             EXPECT_EQ(f.GetSelectionStart(), 2);
             EXPECT_EQ(f.GetSelectionEnd(), 3);
             t.Press(f, InputLabel::kKeyLeft, 0, {InputLabel::kKeyShift});
             EXPECT_EQ(f.GetSelectedText(), utf8string("bc"));
             t.Press(f, InputLabel::kKeyRight, 0, {InputLabel::kKeyShift});
         },
         "abcd", "abcd", 2, 3, 1},
        {"typing replaces the selection", "{ text = 'abcd', focused = true }",
         [](InputLabelTest& t, InputLabel& f) {
             // Home and then shift with End select 0 to 4. The 'z' replaces all four letters as
             // one change, not a removal followed by an insertion, so the count is 2 with the
             // description's.
             t.Press(f, InputLabel::kKeyHome);
             t.Press(f, InputLabel::kKeyEnd, 0, {InputLabel::kKeyShift});
             Type(f, "z");
         },
         "z", "z", 1, 1, 2},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<InputLabel> field = MakeField(c.description);
        c.act(*this, *field);
        EXPECT_EQ(field->GetText(), utf8string(c.text));
        EXPECT_EQ(field->GetLabel()->GetText(), utf8string(c.shown));
        EXPECT_EQ(field->GetSelectionStart(), c.selectionStart);
        EXPECT_EQ(field->GetSelectionEnd(), c.selectionEnd);
        EXPECT_EQ(world.Count("textChanged"), c.textChanged);
        // Takes the field out of the root before the next row makes its own, so that no earlier
        // field is left in the tree.
        field->SetObsolete(true);
        GameNode::PurgeObsolete(world.root.Get());
    }
}

// Lua gives a number as its text where text is asked for: a limit holds
// whichever way a description writes it, and one no length can be changes
// nothing.
TEST_F(InputLabelTest, TheLengthLimitHoldsWrittenAsANumberOrAsText) {
    struct LimitCase {
        // Lua source pasted into the description, so 3 arrives as a number and '3' as a string. A
        // fraction is dropped: 3.9 allows three characters. Zero, a word, a huge value of either
        // sign and a table all leave the field unlimited.
        const char* maxLength;
        const char* typed;
    } const cases[] = {
        {"3", "abc"},          {"'3'", "abc"},       {"3.9", "abc"},        {"'3.9'", "abc"},     {"0", "abcdefg"},
        {"'none'", "abcdefg"}, {"1e300", "abcdefg"}, {"-1e300", "abcdefg"}, {"{ 3 }", "abcdefg"},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.maxLength);
        SmartPtr<InputLabel> field = MakeField(std::string("{ maxLength = ") + c.maxLength + ", focused = true }");
        // Typed characters are judged one at a time, so the first three stay and the rest are
        // refused, unlike a paste that is too long.
        Type(*field, "abcdefg");
        EXPECT_EQ(field->GetText(), utf8string(c.typed));
        field->SetObsolete(true);
        GameNode::PurgeObsolete(world.root.Get());
    }
}

TEST_F(InputLabelTest, ADoubleClickSelectsAWordWithoutTheFullStopAndWithTheSpace) {
    // Caret positions come from measured glyphs, so without a font the clicks below would have no
    // meaning. FAIL also leaves the test here.
    if (!OpenFont()) FAIL() << "needs an OpenGL window and DejaVu Sans";
    const struct {
        const char* text;
        // Index of the character to click: 8 is the 'r' of "world", 2 is the first 'l' of "Hello".
        int inside;
        const char* word;
    } cases[] = {{"Hello world.", 8, "world"}, {"Hello world", 2, "Hello "}};
    for (const auto& c : cases) {
        SmartPtr<InputLabel> field = MakeField(std::string("{ text = '") + c.text + "' }");
        // The middle of the character, halfway between the caret positions on either side, so
        // rounding cannot move the click to a neighbour.
        const float x = (ScreenXOf(*field, c.inside) + ScreenXOf(*field, c.inside + 1)) / 2.0f;
        // The final 1 is what sets this press apart from the plain one in the next test. The field
        // was not focused, so the same press has to give it the focus and select the word.
        field->OnMouseLeftDown(Mouse(x, 110, MouseMessageData::kLeft, 1));
        field->OnMouseLeftUp(Mouse(x, 110));
        EXPECT_TRUE(field->IsFocused());
        EXPECT_EQ(field->GetSelectedText(), utf8string(c.word)) << c.text;
        field->SetFocused(false);
    }
}

TEST_F(InputLabelTest, ClicksPlaceTheCaretAndDragsSelect) {
    if (!OpenFont()) FAIL() << "needs an OpenGL window and DejaVu Sans";
    SmartPtr<InputLabel> field = MakeField("{ text = 'abcdef' }");
    // One pixel to the right of position 1 and, below, one to the left of position 4: each goes to
    // the nearest caret position, which gives the selection 1 to 4, "bcd".
    field->OnMouseLeftDown(Mouse(ScreenXOf(*field, 1) + 1, 110, MouseMessageData::kLeft));
    EXPECT_EQ(field->GetCaret(), 1);
    field->OnMouseMove(Mouse(ScreenXOf(*field, 4) - 1, 110, MouseMessageData::kLeft));
    field->OnMouseLeftUp(Mouse(ScreenXOf(*field, 4) - 1, 110));
    EXPECT_EQ(field->GetSelectedText(), utf8string("bcd"));
    // A press outside takes the focus away.
    field->OnMouseLeftDown(Mouse(10, 10, MouseMessageData::kLeft));
    EXPECT_FALSE(field->IsFocused());
    // Losing the focus also moves the caret to the end of the text and so gives up the selection.
    EXPECT_EQ(field->GetCaret(), 6);
}

TEST_F(InputLabelTest, EnterUnfocusesWithOneFocusLostMessage) {
    SmartPtr<InputLabel> field = MakeField("{ text = 'abc', focused = true }");
    EXPECT_EQ(application.GetFocusedInputLabel(), field.Get());
    // Selects everything first, so the checks below show that Enter drops a selection and does not
    // merely find none.
    Press(*field, 0, 'a', {InputLabel::kKeyControl});
    // Delivers the message queued when the field was made focused, then forgets it, so seen holds
    // only what Enter and the later presses cause.
    application.DispatchQueued();
    messages.seen.clear();
    Press(*field, InputLabel::kKeyEnter);
    application.DispatchQueued();
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(application.GetFocusedInputLabel(), nullptr);
    EXPECT_EQ(field->GetCaret(), 3);
    EXPECT_EQ(field->GetSelectionStart(), field->GetSelectionEnd());
    EXPECT_EQ(world.Count("onReturn"), 1);
    // Presses outside the unfocused field change no focus: no message.
    field->OnMouseLeftDown(Mouse(10, 10, MouseMessageData::kLeft));
    field->OnMouseLeftDown(Mouse(10, 10, MouseMessageData::kLeft));
    application.DispatchQueued();
    EXPECT_EQ(messages.seen, (std::vector<std::pair<int, InputLabel*>>{{eMsgInputFocusLost, field.Get()}}));
}

TEST_F(InputLabelTest, FocusingASecondFieldUnfocusesTheFirstFirst) {
    SmartPtr<InputLabel> first = MakeField("{ focused = true }");
    SmartPtr<InputLabel> second = MakeField();
    application.DispatchQueued();
    messages.seen.clear();
    // Nobody unfocuses the first field here: giving the focus to the second must do it, and the
    // loss must be queued before the gain.
    second->SetFocused(true);
    application.DispatchQueued();
    EXPECT_FALSE(first->IsFocused());
    EXPECT_EQ(application.GetFocusedInputLabel(), second.Get());
    EXPECT_EQ(messages.seen, (std::vector<std::pair<int, InputLabel*>>{{eMsgInputFocusLost, first.Get()},
                                                                       {eMsgInputFocusGained, second.Get()}}));
}

TEST_F(InputLabelTest, AFieldDestroyedWhileFocusedLeavesNoHolderAndPostsNothing) {
    SmartPtr<InputLabel> field = MakeField("{ focused = true }");
    application.DispatchQueued();
    messages.seen.clear();
    // Marking, letting go of the test's own pointer and purging the root come in this order, so
    // the purge removes the last reference these lines know of and the field is destroyed while it
    // holds the focus.
    field->SetObsolete(true);
    field = nullptr;
    GameNode::PurgeObsolete(world.root.Get());
    EXPECT_EQ(application.GetFocusedInputLabel(), nullptr);
    // A message carries a bare InputLabel*, so one posted on destruction would reach the listeners
    // with a pointer to a field that is gone.
    EXPECT_EQ(application.GetQueuedCount(), 0);
    // The next field takes the focus without touching the gone one.
    SmartPtr<InputLabel> next = MakeField("{ focused = true }");
    application.DispatchQueued();
    EXPECT_EQ(messages.seen, (std::vector<std::pair<int, InputLabel*>>{{eMsgInputFocusGained, next.Get()}}));
}

TEST_F(InputLabelTest, AnUnfocusedTouchFieldDrawsOnlyItsChildren) {
    // Drawing goes to a recording target, so the commands can be counted without an OpenGL window.
    auto target = std::make_shared<test::RecordingTarget>(&renderer, 1024, 768);
    renderer.SetRenderTarget(target);
    std::shared_ptr<Graphics> g = renderer.GetBackBufferGraphics();
    SmartPtr<InputLabel> field = MakeField("{ touchToEdit = true }");
    // Gives the field something of its own to draw. Its label has no font here and adds nothing,
    // so the count is 0 without the focus and 1 with it.
    field->SetImage(
        std::make_shared<Image>(std::make_shared<test::RecordingImageData>(&renderer, "f.png", 64, 64), 1, 1));
    for (bool focused : {false, true}) {
        field->SetFocused(focused);
        ASSERT_TRUE(g->Begin());
        field->Render(*g);
        EXPECT_EQ(g->GetCommandCount(), focused ? 1 : 0);
        g->End();
    }
}

TEST_F(InputLabelTest, AFieldWithoutALabelIsInert) {
    // The default constructor gives no label. Focus is asked for first, so the refusals below
    // cannot be put down to a missing focus.
    SmartPtr<InputLabel> field(new InputLabel());
    field->SetFocused(true);
    application.DispatchQueued();
    EXPECT_FALSE(field->OnChar(Char('a')));
    EXPECT_FALSE(field->OnKeyDown(Key(InputLabel::kKeyBackspace)));
    EXPECT_FALSE(field->OnMouseLeftDown(Mouse(0, 0, MouseMessageData::kLeft)));
    EXPECT_EQ(field->GetText(), utf8string());
}

TEST_F(InputLabelTest, ScriptsMakeItByNameWithItsLabel) {
    // The class is chosen by name, and the nested label and caption tables become objects of their
    // own.
    world.Run(
        "f = root:newChild{ class = 'InputLabel', width = 200, height = 30, text = 'hi', keyboard = 'email',"
        " label = { class = 'Label' }, caption = { class = 'Label' }, placeholder = 'name' }");
    EXPECT_TRUE(
        world.Run("return f.className == 'InputLabel' and classes.InputLabel.__base == classes.Sprite").ToBoolean())
        << world.script.DebugText();
    // The cast gives null if the script made another class, which the assertion below catches
    // before the pointer is used. The script's f still refers to the object; this pointer owns
    // nothing.
    auto* field = dynamic_cast<InputLabel*>(world.Run("return f").ToLuaObject());
    ASSERT_TRUE(field && field->GetLabel() && field->GetCaption());
    EXPECT_EQ(field->GetLabel()->GetParent(), field);
    EXPECT_EQ(field->GetText(), utf8string("hi"));
    // The unfocused field shows its placeholder here although its text is 'hi', so the label's
    // text is not a way to read the field's value.
    EXPECT_EQ(field->GetLabel()->GetText(), utf8string("name"));
    EXPECT_EQ(field->GetKeyboard(), 7);
    // Reset lets go of the label as well, which leaves the field in the state the test above
    // covers.
    field->Reset();
    EXPECT_FALSE(field->GetLabel());
    EXPECT_EQ(field->GetBlinkOnMs(), 0);
}
