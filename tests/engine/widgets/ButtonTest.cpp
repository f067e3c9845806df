// Buttons driven by scripted input through the input handler: press and
// release, the flash with its input lock, drags, hit masks, fire keys, the
// frame of each state, the label fit and the description keys.

#include "engine/widgets/Button.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ObjectFactory.h"
#include "engine/framework/GameNode.h"
#include "engine/framework/InputHandler.h"
#include "engine/framework/KeyboardMessageData.h"
#include "engine/framework/Message.h"
#include "engine/framework/MessageTypes.h"
#include "engine/framework/MouseMessageData.h"
#include "engine/framework/TaskRender.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Mask.h"
#include "engine/graphics/RendererOpenGLES2.h"
#include "engine/platform/DebugOutput.h"
#include "engine/widgets/Callback.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/WidgetServices.h"
#include "tests/support/GLWindow.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/RecordingRenderer.h"
#include "tests/support/ScriptTestState.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFont.h"

using namespace KX;

namespace {

class CountingListener : public Callback {
public:
    void OnClick(int id) override { ids.push_back(id); }
    std::vector<int> ids;
};

// A 100 x 50 button at (100, 100) under a root node, with an image of four
// frames, a Lua handler counting its clicks in the global "clicks", and the
// input handler of the root as the widgets' input handler.
class ButtonTest : public ::testing::Test {
protected:
    ButtonTest() {
        Button::RegisterLuaClass(lua.State());
        Label::RegisterLuaClass(lua.State());
        lua.Run("clicks = 0");
        data = std::make_shared<test::RecordingImageData>(&renderer, "button.png", 64, 64);
        image = std::make_shared<Image>(data, 4, 2);
        button = MakeButton("{ onClick = function() clicks = clicks + 1 end }");
        WidgetServices services;
        services.inputHandler = &handler;
        SetWidgetServices(services);
    }
    ~ButtonTest() override {
        SetWidgetServices(WidgetServices());
        button = nullptr;
        root = nullptr;
    }

    SmartPtr<Button> MakeButton(const std::string& description) {
        SmartPtr<Button> made(new Button(100.0f, 100.0f, image));
        made->SetAutoSize(false);
        made->SetSize(100.0f, 50.0f);
        made->Setup(lua.Run("return " + description));
        root->AddChild(made.Get());
        return made;
    }

    static Message Mouse(int type, float x, float y, int flags = 0) {
        return Message(type, std::make_shared<MouseMessageData>(x, y, flags));
    }
    static Message Key(int type, int character, const char* text, KeyCode code = 0) {
        return Message(type, std::make_shared<KeyboardMessageData>(character, text, code, false));
    }
    void Press(float x, float y) { handler.OnMessage(Mouse(eMsgMouseLeftDown, x, y, MouseMessageData::kLeft)); }
    void Release(float x, float y) { handler.OnMessage(Mouse(eMsgMouseLeftUp, x, y)); }
    void Move(float x, float y, int flags = 0) { handler.OnMessage(Mouse(eMsgMouseMove, x, y, flags)); }
    void Deliver() { handler.Update(16); }
    int Clicks() { return static_cast<int>(lua.Run("return clicks").ToNumber()); }

    KX::Test::ScriptTestState lua;
    test::RecordingRenderer renderer;
    std::shared_ptr<test::RecordingImageData> data;
    std::shared_ptr<Image> image;
    SmartPtr<GameNode> root{new GameNode("root")};
    InputHandler handler{nullptr, root.Get()};
    SmartPtr<Button> button;
};

}  // namespace

TEST_F(ButtonTest, ReleaseInsideClicksAtOnceWithoutFlash) {
    CountingListener listener;
    button->SetClickListener(&listener, 7);
    Press(150, 120);
    Deliver();
    EXPECT_EQ(button->GetState(), Button::kHighlight | Button::kPressed);
    EXPECT_EQ(button->GetFrame(), 2);
    Release(150, 120);
    Deliver();
    EXPECT_EQ(Clicks(), 1);
    EXPECT_EQ(listener.ids, std::vector<int>{7});
    EXPECT_EQ(button->GetState(), 0);
}

TEST_F(ButtonTest, FlashDelaysTheClickAndDropsInputMeanwhile) {
    SmartPtr<Button> flashing = MakeButton("{ flash = true, onClick = function() clicks = clicks + 10 end }");
    EXPECT_EQ(flashing->GetFlashDuration(), Button::kDefaultFlashMs);
    Press(150, 120);
    Release(150, 120);
    Deliver();
    EXPECT_EQ(Clicks(), 0);
    EXPECT_TRUE(flashing->HoldsInputLock());
    EXPECT_EQ(handler.inputLock->GetLockCount(), 1);

    // Everything that arrives during the flash is lost.
    Press(150, 120);
    Release(150, 120);
    handler.OnMessage(Key(eMsgKeyDown, 'a', "a"));
    EXPECT_EQ(handler.GetQueuedCount(), 0);

    flashing->Tick(200);
    EXPECT_EQ(Clicks(), 0);
    EXPECT_GT(flashing->GetCurrentFeedbackAlpha(), 0.0f);
    flashing->Tick(171);
    EXPECT_EQ(Clicks(), 0);
    flashing->Tick(1);
    EXPECT_EQ(Clicks(), 10);
    EXPECT_FALSE(flashing->HoldsInputLock());
    EXPECT_EQ(handler.inputLock->GetLockCount(), 0);
    EXPECT_EQ(flashing->GetCurrentFeedbackAlpha(), 0.0f);

    // Input is taken again; a reset during a flash does not stop its click.
    Press(150, 120);
    Release(150, 120);
    Deliver();
    flashing->ResetInputState();
    EXPECT_EQ(handler.inputLock->GetLockCount(), 0);
    flashing->Tick(372);
    EXPECT_EQ(Clicks(), 20);
}

TEST_F(ButtonTest, WithoutAnInputHandlerTheFlashClicksAtOnce) {
    SetWidgetServices(WidgetServices());
    SmartPtr<Button> flashing = MakeButton("{ flash = 500, onClick = function() clicks = clicks + 10 end }");
    Press(150, 120);
    Release(150, 120);
    Deliver();
    EXPECT_EQ(Clicks(), 10);
}

TEST_F(ButtonTest, DragOffFiresNothing) {
    Press(150, 120);
    Move(300, 300, MouseMessageData::kLeft);
    Release(300, 300);
    Deliver();
    EXPECT_EQ(Clicks(), 0);
    EXPECT_EQ(button->GetState(), 0);

    // Out and back in, then released: the click fires.
    Press(150, 120);
    Move(300, 300, MouseMessageData::kLeft);
    Move(160, 120, MouseMessageData::kLeft);
    Release(160, 120);
    Deliver();
    EXPECT_EQ(Clicks(), 1);

    // A drag that began elsewhere does not light the button up.
    Move(160, 120, MouseMessageData::kLeft);
    Deliver();
    EXPECT_EQ(button->GetState() & Button::kHighlight, 0);
    Move(160, 120);
    Deliver();
    EXPECT_EQ(button->GetState(), Button::kHighlight);
    EXPECT_EQ(button->GetFrame(), 1);
}

namespace {

// A 100 x 50 bit mask whose right half is solid.
std::shared_ptr<Mask> RightHalfMask(const KX::Test::TempFolder& folder) {
    std::vector<uint8_t> pixels(100 * 50, 0);
    for (int y = 0; y < 50; ++y)
        for (int x = 50; x < 100; ++x) pixels[size_t(y) * 100 + size_t(x)] = 255;
    const std::string path = folder / "mask.png";
    if (!TestSupport::WriteFile(path, TestSupport::EncodePng({100, 50, PNG_COLOR_TYPE_GRAY, 8, false, pixels})))
        return nullptr;
    auto mask = std::make_shared<Mask>(path, Mask::kBitMask);
    return mask->Load(0.5f) == -1 ? mask : nullptr;
}

}  // namespace

TEST_F(ButtonTest, HitMaskIgnoresTransparentPixels) {
    KX::Test::TempFolder folder("button_mask");
    std::shared_ptr<Mask> mask = RightHalfMask(folder);
    ASSERT_TRUE(mask);
    button->SetMask(mask);

    Press(120, 120);
    Release(120, 120);
    Deliver();
    EXPECT_EQ(Clicks(), 0);
    Press(180, 120);
    Release(180, 120);
    Deliver();
    EXPECT_EQ(Clicks(), 1);
}

TEST_F(ButtonTest, FireKeysClickIt) {
    SmartPtr<Button> keyed =
        MakeButton("{ fireKey = { '#41', 'X', '', 5 }, onClick = function() clicks = clicks + 10 end }");
    ASSERT_EQ(keyed->GetFireKeys().Count(), 2);
    EXPECT_EQ(keyed->GetFireKeys()[0].character, 0x41);
    EXPECT_EQ(keyed->GetFireKeys()[0].text, utf8string("a"));
    EXPECT_EQ(keyed->GetFireKeys()[1].text, utf8string("x"));

    handler.OnMessage(Key(eMsgKeyDown, 'A', "a"));
    Deliver();
    EXPECT_EQ(keyed->GetState() & Button::kPressed, Button::kPressed);
    handler.OnMessage(Key(eMsgKeyUp, 'A', "a"));
    Deliver();
    EXPECT_EQ(Clicks(), 10);
    EXPECT_EQ(keyed->GetState() & Button::kPressed, 0);
    // A key with a key code of its own never matches; nor does a disabled button.
    handler.OnMessage(Key(eMsgKeyUp, 'X', "x", 65));
    Deliver();
    EXPECT_EQ(Clicks(), 10);
    keyed->SetEnabled(false);
    handler.OnMessage(Key(eMsgChar, 'x', "x"));
    Deliver();
    EXPECT_EQ(Clicks(), 10);

    // Described as Setup reads them, so a described button keeps its keys.
    LuaVar description = lua.Run("return {}");
    keyed->Describe(description);
    EXPECT_EQ(description.Get("fireKey").Get(1).ToString(), utf8string("#41"));
    EXPECT_EQ(description.Get("fireKey").Get(2).ToString(), utf8string("#58"));
    SmartPtr<Button> copy(new Button());
    copy->Setup(description);
    ASSERT_EQ(copy->GetFireKeys().Count(), 2);
    EXPECT_EQ(copy->GetFireKeys()[1].text, utf8string("x"));
    EXPECT_TRUE(description.Get("enabled").IsBoolean());
}

TEST_F(ButtonTest, DisabledAndFadedButtonsTakeNoPress) {
    button->SetEnabled(false);
    EXPECT_EQ(button->GetFrame(), 3);
    Press(150, 120);
    Release(150, 120);
    Deliver();
    EXPECT_EQ(Clicks(), 0);
    EXPECT_EQ(button->GetFrame(), 3);
    button->SetEnabled(true);

    // An ancestor below half alpha hides the button from presses.
    SmartPtr<Sprite> faded(new Sprite());
    faded->SetAlpha(0.4f);
    root->AddChild(faded.Get());
    faded->AddChild(button.Get());
    Press(150, 120);
    Release(150, 120);
    Deliver();
    EXPECT_EQ(Clicks(), 0);
}

TEST_F(ButtonTest, FireOnDownClicksOnThePress) {
    button->SetFireOnDown(true);
    Press(150, 120);
    Deliver();
    EXPECT_EQ(Clicks(), 1);
    Release(150, 120);
    Deliver();
    EXPECT_EQ(Clicks(), 1);
}

TEST_F(ButtonTest, FramesOfTheStates) {
    // Two frames: pressed shows frame 1 (2 clamped), disabled frame 1.
    SmartPtr<Button> two(new Button(0, 0, std::make_shared<Image>(data, 2, 2)));
    two->SetStateFlag(Button::kHighlight | Button::kPressed, true);
    EXPECT_EQ(two->GetFrame(), 1);
    two->SetEnabled(false);
    EXPECT_EQ(two->GetFrame(), 1);

    struct Case {
        const char* flags;
        int pressedAndHovered;
    };
    for (const Case& c : {Case{"{ hasPressedDownFrame = false }", 1},
                          Case{"{ hasPressedDownFrame = false, hasHighlightFrame = false }", 0}}) {
        SmartPtr<Button> b = MakeButton(c.flags);
        b->SetStateFlag(Button::kHighlight, true);
        b->SetStateFlag(Button::kPressed, true);
        EXPECT_EQ(b->GetFrame(), c.pressedAndHovered) << c.flags;
    }
    // The same image again changes nothing.
    button->SetFrame(3);
    button->SetImage(image);
    EXPECT_EQ(button->GetFrame(), 3);
}

TEST_F(ButtonTest, ImpossibleLabelFitEnds) {
    // No room at all between the borders, and a label whose width never shrinks.
    SmartPtr<Button> narrow = MakeButton("{}");
    narrow->SetSize(20.0f, 20.0f);
    narrow->SetBorders(15.0f, 15.0f, 0.0f, 0.0f);
    SmartPtr<Label> label(new Label());
    label->SetText("Start");
    narrow->SetLabel(label);
    EXPECT_EQ(narrow->GetLabel(), label);
    EXPECT_EQ(label->GetParent(), narrow.Get());
    EXPECT_EQ(label->GetAnchor().kind, AnchorPoint::Center);
    EXPECT_GE(label->GetTextSize(), 1.0f);

    // A new label makes the old one obsolete; unequal borders move it.
    narrow->SetBorders(10.0f, 4.0f, 0.0f, 0.0f);
    SmartPtr<Label> second(new Label());
    narrow->SetLabel(second);
    EXPECT_TRUE(label->IsObsolete());
    EXPECT_FLOAT_EQ(second->GetX(), 10.0f + 3.0f);
    narrow->SetCaption("Go");
    EXPECT_EQ(narrow->GetText(), utf8string("Go"));
}

// The label's centre sits on the button's centre (plus the label's own
// offset), where the hit test looks for it, and follows the button's size.
TEST_F(ButtonTest, TheLabelIsCentredAndStaysCentredAsTheButtonResizes) {
    SmartPtr<Button> b = MakeButton("{}");
    b->SetSize(100.0f, 40.0f);
    SmartPtr<Label> label(new Label());
    label->SetY(3.0f);
    b->SetLabel(label);
    EXPECT_FLOAT_EQ(label->GetX(), 50.0f);
    EXPECT_FLOAT_EQ(label->GetY(), 23.0f);
    b->SetSize(200.0f, 60.0f);
    EXPECT_FLOAT_EQ(label->GetX(), 100.0f);
    EXPECT_FLOAT_EQ(label->GetY(), 33.0f);
    b->StretchToSize(20.0f, 20.0f);
    EXPECT_FLOAT_EQ(label->GetX(), 10.0f);
    EXPECT_FLOAT_EQ(label->GetY(), 13.0f);
}

// The label's rectangle counts where the label stands, offset included: a
// caption hung below the button is clicked on its words, and the middle a
// moved caption left behind, over a hole of the mask, is no hit.
TEST_F(ButtonTest, TheHitTestFindsTheLabelAtItsOffset) {
    KX::Test::TempFolder folder("button_label_mask");
    const struct {
        int anchor;
        float offsetX, offsetY;
        bool masked;
        float x, y;  // global
        bool inside;
    } cases[] = {
        // Top-left anchor: the 40 x 20 label's centre at (150, 165), below the 100 x 50 button.
        {AnchorPoint::TopLeft, 0.0f, 40.0f, false, 150.0f, 165.0f, true},
        {AnchorPoint::TopLeft, 0.0f, 40.0f, false, 150.0f, 176.0f, false},
        {AnchorPoint::TopLeft, 0.0f, 40.0f, false, 125.0f, 165.0f, false},
        // Centre anchor: the button spans (50, 75) to (150, 125), the label's centre at (100, 140).
        {AnchorPoint::Center, 0.0f, 40.0f, false, 100.0f, 140.0f, true},
        {AnchorPoint::Center, 0.0f, 40.0f, false, 100.0f, 152.0f, false},
        // Moved right, onto the solid half: the empty left middle does not count.
        {AnchorPoint::TopLeft, 25.0f, 0.0f, true, 140.0f, 125.0f, false},
        {AnchorPoint::TopLeft, 25.0f, 0.0f, true, 160.0f, 125.0f, true},
    };
    for (const auto& c : cases) {
        SmartPtr<Button> b = MakeButton("{}");
        b->SetAnchorKind(c.anchor);
        if (c.masked) b->SetMask(RightHalfMask(folder));
        SmartPtr<Label> label(new Label());
        label->SetSize(40.0f, 20.0f);
        label->SetLocation(c.offsetX, c.offsetY);
        b->SetLabel(label);
        EXPECT_EQ(b->IsInside(c.x, c.y), c.inside)
            << c.anchor << " " << c.offsetX << "," << c.offsetY << " at " << c.x << "," << c.y;
    }
}

// The button's own coordinates start at its anchor point: a button anchored
// at its centre has its centre at (0, 0), whether the anchor came before the
// label or after it, and keeps the label there as it resizes.
TEST_F(ButtonTest, ACentreAnchoredButtonKeepsItsLabelOnItsMiddle) {
    for (bool anchorFirst : {true, false}) {
        SmartPtr<Button> b = MakeButton("{}");
        b->SetSize(100.0f, 40.0f);
        if (anchorFirst) b->SetAnchorKind(AnchorPoint::Center);
        SmartPtr<Label> label(new Label());
        label->SetY(3.0f);
        b->SetLabel(label);
        if (!anchorFirst) b->SetAnchorKind(AnchorPoint::Center);
        EXPECT_FLOAT_EQ(label->GetX(), 0.0f) << anchorFirst;
        EXPECT_FLOAT_EQ(label->GetY(), 3.0f) << anchorFirst;
        b->SetSize(200.0f, 60.0f);
        EXPECT_FLOAT_EQ(label->GetX(), 0.0f) << anchorFirst;
        EXPECT_FLOAT_EQ(label->GetY(), 3.0f) << anchorFirst;
        b->SetAnchorKind(AnchorPoint::BottomRight);
        EXPECT_FLOAT_EQ(label->GetX(), -100.0f) << anchorFirst;
        EXPECT_FLOAT_EQ(label->GetY(), -27.0f) << anchorFirst;
    }
}

TEST_F(ButtonTest, LabelFromLuaAndScriptProperties) {
    ObjectFactory factory(lua.State());
    factory.RegisterFactory("Label", std::make_shared<Label::LabelFactory>());
    LuaVar self = button->GetTable();
    self["label"] = lua.Run("return { text = 'Play', normal = { text = 'Play!' } }");
    ASSERT_TRUE(button->GetLabel());
    EXPECT_EQ(button->GetLabel()->GetAlign(), eAlignCenter);
    EXPECT_EQ(button->GetText(), utf8string("Play!"));
    EXPECT_EQ(self.Get("text").ToString(), utf8string("Play!"));
    self["text"] = "Again";
    EXPECT_EQ(button->GetText(), utf8string("Again"));
    EXPECT_EQ(self.Get("label"), button->GetLabel()->GetTable());

    self["enabled"] = false;
    EXPECT_FALSE(button->IsEnabled());
    EXPECT_FALSE(self.Get("enabled").ToBoolean());
    self["downScale"] = 0.9;
    EXPECT_FLOAT_EQ(button->GetDownScale(), 0.9f);
    lua.Run("return function(b) b:setSoundId('click', 'tick') end").Call(self);
    EXPECT_EQ(button->GetSounds().Get("click").ToString(), utf8string("tick"));
    button->SetSound("click", "");
    EXPECT_TRUE(button->GetSounds().Get("click").IsNil());

    // An onClick string is the body of a function of self that gives the handler.
    SmartPtr<Button> scripted = MakeButton("{ onClick = 'return function(b) clicks = clicks + 100 end' }");
    Press(150, 120);
    Release(150, 120);
    Deliver();
    EXPECT_EQ(Clicks(), 100);
    LuaVar description = lua.Run("return {}");
    scripted->Describe(description);
    EXPECT_EQ(description.Get("__onClickString").ToString(),
              utf8string("return function(b) clicks = clicks + 100 end"));
}

TEST_F(ButtonTest, ResetKeepsTheLabelAndRestoresTheFlags) {
    SmartPtr<Button> b =
        MakeButton("{ flash = 100, fireOnDown = true, hasHighlightFrame = false, sounds = { click = 'tick' } }");
    SmartPtr<Label> label(new Label());
    b->SetLabel(label);
    b->Reset();
    EXPECT_EQ(b->GetFlashDuration(), -1);
    EXPECT_EQ(b->GetLabel(), label);
    EXPECT_TRUE(b->GetSounds().IsTable());
    EXPECT_TRUE(b->GetSounds().Get("click").IsNil());
    LuaVar description = lua.Run("return {}");
    b->Describe(description);
    EXPECT_TRUE(description.Get("hasHighlightFrame").ToBoolean());
}

TEST_F(ButtonTest, DebugDumpWritesItsLines) {
    std::string text;
    DebugSink previous = SetDebugSink([&text](const std::string& t) { text += t; });
    button->SetName("ok");
    button->DebugDump();
    SetDebugSink(previous);
    EXPECT_NE(text.find("+++++Button: ok+++++\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\t m_FeedbackFlashDuration: -1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("+++++++++++++++++++\n"), std::string::npos) << text;
}

TEST_F(ButtonTest, LabelShrinksInStepsOfTwoUntilItFits) {
    TestSupport::GLWindow window(64, 64);
    if (!window.IsOpen()) FAIL() << "no OpenGL window: " << window.GetError();
    if (!TestSupport::HasDejaVuSans()) FAIL() << "DejaVu Sans is not installed";
    RendererOpenGLES2 gl(nullptr);
    ASSERT_EQ(gl.Initialize(), 0);
    ASSERT_EQ(gl.Reset(), 0);
    auto font = TestSupport::MakeDejaVuSans(32.0f);

    SmartPtr<Label> label(new Label());
    label->SetTextSize(32.0f);
    label->SetFont(font);
    label->SetText("Continue");
    const float room = 100.0f - 10.0f - 10.0f;
    ASSERT_GT(label->GetWidth(), room);
    // A button of its own, gone before the renderer its glyph pages belong to.
    SmartPtr<Button> framed(new Button(0.0f, 0.0f, image));
    framed->SetAutoSize(false);
    framed->SetSize(100.0f, 50.0f);
    framed->SetBorders(10.0f, 10.0f, 0.0f, 0.0f);
    framed->SetLabel(label);
    EXPECT_LE(label->GetWidth(), room);
    // The step before was still too wide.
    const float size = label->GetTextSize();
    EXPECT_EQ(std::fmod(32.0f - size, 2.0f), 0.0f);
    SmartPtr<Label> probe(new Label());
    probe->SetTextSize(size + 2.0f);
    probe->SetFont(font);
    probe->SetText("Continue");
    EXPECT_GT(probe->GetWidth(), room);
}

TEST_F(ButtonTest, FlashPassAndDownScaleDraw) {
    auto target = std::make_shared<test::RecordingTarget>(&renderer, 1024, 768);
    renderer.SetRenderTarget(target);
    std::shared_ptr<Graphics> g = renderer.GetBackBufferGraphics();
    SmartPtr<Button> b = MakeButton("{ flash = 300 }");
    Press(150, 120);
    Release(150, 120);
    Deliver();
    // 25 ms in: the triangle wave stands at 0.5.
    b->Tick(25);
    EXPECT_FLOAT_EQ(b->GetCurrentFeedbackAlpha(), 0.5f);

    ASSERT_TRUE(g->Begin());
    TaskRender::RenderNode(b.Get(), *g);
    EXPECT_EQ(g->GetCommandCount(), 2);
    g->End();
    ASSERT_EQ(renderer.draws.size(), 2u);
    EXPECT_EQ(renderer.draws[1].command.blendMode, 1);
    // Drawn once more at alpha x feedback squared.
    EXPECT_EQ(renderer.draws[1].vertices[0].color >> 24, 64u);
    EXPECT_FLOAT_EQ(b->GetColor().alpha, 1.0f);
    EXPECT_EQ(b->GetBlendMode(), 0);

    // Pressed and hovered with a down-scale: drawn at half size around the middle, then restored.
    b->Tick(300);
    SmartPtr<Button> small = MakeButton("{}");
    small->SetDownScale(0.5f);
    small->SetStateFlag(Button::kHighlight | Button::kPressed, true);
    renderer.ClearRecords();
    ASSERT_TRUE(g->Begin());
    TaskRender::RenderNode(small.Get(), *g);
    g->End();
    ASSERT_EQ(renderer.draws.size(), 1u);
    const std::vector<PackedVertex>& v = renderer.draws[0].vertices;
    EXPECT_FLOAT_EQ(v[0].x, 125.0f);
    EXPECT_FLOAT_EQ(v[0].y, 112.5f);
    EXPECT_FLOAT_EQ(v[2].x, 175.0f);
    EXPECT_FLOAT_EQ(small->GetScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(small->GetX(), 100.0f);
}
