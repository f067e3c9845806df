// The window's arithmetic and its messages, driven through its event
// handlers without a native window (no display needed). The display tests
// drive the same handlers through GLFW and real X input.
#include "engine/framework/GameWindowGLFW.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include "GameWindowTestSupport.h"
#include "engine/framework/CancelMessage.h"
#include "engine/framework/GlfwKeys.h"
#include "engine/framework/InputHandler.h"
#include "engine/framework/KeyboardMessageData.h"
#include "engine/framework/MessageTypes.h"
#include "engine/framework/MouseMessageData.h"
#include "engine/framework/ScrollMessageData.h"
#include "engine/framework/TemplateMessageData.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/Mouse.h"

namespace {

using KX::GameWindowGLFW;
using KX::KeyboardMessageData;
using KX::MouseMessageData;
using KX::test::LogCapture;
using KX::test::MessageRecorder;

// Drives a GameWindowGLFW through its event handlers and reads the result from the recorder.
// Messages sent at once are recorded during the handler call, queued ones only when Dispatch runs,
// and fromQueue tells the two apart; many tests therefore check that nothing was recorded before
// they dispatch.
class GameWindowGLFWTest : public ::testing::Test {
protected:
    // As the application makes its window, short of the native window.
    void SetUp() override {
        // With 1024 pixels showing 2048 units the scale is 0.5, so window coordinates double on
        // their way into messages.
        window.SetUnitSize(2048, 1536);
        window.SetBuiltForSize(2048, 1536);
        window.SetSize(1024, 768);
    }

    // Reads the flag of the last message of that type. A missing payload fails the test and reads
    // as false, so an expected false cannot pass unnoticed without a message.
    bool FlagOf(int type) const {
        auto data = recorder.LastData<KX::TemplateMessageData<bool>>(type);
        EXPECT_TRUE(data) << "no payload for " << type;
        return data && data->value;
    }

    // The sender comes first because the recorder and the window both keep its address; being
    // declared first, it is also destroyed last.
    KX::MessageSender sender;
    MessageRecorder recorder{&sender};
    GameWindowGLFW window{&sender};
};

TEST_F(GameWindowGLFWTest, UnitSizeAndScaleOfTheBuiltForWindow) {
    EXPECT_TRUE(window.IsBuiltForEnabled());
    EXPECT_EQ(window.GetUnitWidth(), 2048.0f);
    EXPECT_EQ(window.GetUnitHeight(), 1536.0f);  // round(768 / 1024 * 2048 + 0.5) = 1536
    EXPECT_EQ(window.GetScaleFactor(), 0.5f);
    EXPECT_EQ(window.GetBuiltForWidth(), 2048);
    EXPECT_EQ(window.GetBuiltForHeight(), 1536);

    // The rounding adds 0.5 and then rounds ties to even: an exact odd
    // height goes up by one, an exact even one stays.
    window.SetSize(2048, 1535);
    // 1535 + 0.5 = 1535.5 goes to the even 1536, while 1534 + 0.5 = 1534.5 goes to the even 1534
    // below.
    EXPECT_EQ(window.GetUnitHeight(), 1536.0f);
    window.SetSize(2048, 1534);
    EXPECT_EQ(window.GetUnitHeight(), 1534.0f);
}

TEST_F(GameWindowGLFWTest, WidthBeyondTheMaximumAspectDoesNotGrowTheScale) {
    window.SetAspectRatioLimits(4.0f / 3.0f, 16.0f / 9.0f);
    // At a height of 768 the limit of 16:9 falls at 1365.33, so 1365 is the widest whole width
    // within it. The window of 2048 is scaled as if it were 1365 wide, giving 1365 / 2048 instead
    // of 1.
    window.SetSize(1365, 768);
    const float atTheLimit = window.GetScaleFactor();
    window.SetSize(2048, 768);
    EXPECT_EQ(window.GetUnitWidth(), 2048.0f);
    EXPECT_FLOAT_EQ(window.GetScaleFactor(), atTheLimit);
    EXPECT_FLOAT_EQ(atTheLimit, 1365.0f / 2048.0f);

    // Without a built-for size the height decides, and a window narrower than
    // the minimum aspect has its height cut.
    window.SetBuiltForSize(0, 0);
    window.SetSize(1024, 768);
    const float fourThirds = window.GetScaleFactor();
    // A square window is narrower than 4:3, so its height counts as 1024 / (4 / 3) = 768 and the
    // scale equals that of the 1024x768 window.
    window.SetSize(1024, 1024);
    EXPECT_FLOAT_EQ(window.GetScaleFactor(), fourThirds);
}

TEST_F(GameWindowGLFWTest, MissingSidesOfUnitAndBuiltForSizesFollowTheWindow) {
    struct Case {
        float unitWidth, unitHeight;
        float expectedWidth, expectedHeight;
    };
    // The window is 1024x768, so a width of 1000 gives 1000 * 768 / 1024 = 750 and a height of 600
    // gives 600 * 1024 / 768 = 800. With both given the window's aspect plays no part.
    const Case unitCases[] = {
        {1000, 0, 1000, 750},  // height from the window's aspect
        {0, 600, 800, 600},    // width from the window's aspect
        {500, 300, 500, 300},  // both given
    };
    for (const Case& c : unitCases) {
        window.SetUnitSize(c.unitWidth, c.unitHeight);
        EXPECT_EQ(window.GetUnitWidth(), c.expectedWidth) << c.unitWidth << "x" << c.unitHeight;
        EXPECT_EQ(window.GetUnitHeight(), c.expectedHeight) << c.unitWidth << "x" << c.unitHeight;
    }

    // The built-for side is derived with the whole-number quotient.
    window.SetBuiltForSize(2048, 0);
    EXPECT_EQ(window.GetBuiltForHeight(), 2 * 768);
    // 3000 / 1024 is 2.93, cut to 2, so the height is the same as for a width of 2048.
    window.SetBuiltForSize(3000, 0);
    EXPECT_EQ(window.GetBuiltForHeight(), 2 * 768);
    // 1600 / 768 is cut to 2 in the same way. A width is worked out, yet a size given by its
    // height alone does not switch the built-for mode on.
    window.SetBuiltForSize(0, 1600);
    EXPECT_FALSE(window.IsBuiltForEnabled());
    EXPECT_EQ(window.GetBuiltForWidth(), 2 * 1024);
}

TEST_F(GameWindowGLFWTest, AspectRatioLockKeepsBetweenFourThirdsAndSixteenNinths) {
    struct Case {
        int width, height, numerator, denominator;
    };
    // 1280x1024 is 1.25 and is raised to 4:3; 2560x1080 is 2.37 and is lowered to 16:9. 1920x1200
    // lies between the two and keeps its own ratio, reduced by 240 to 8:5.
    const Case cases[] = {
        {1280, 1024, 4, 3}, {2560, 1080, 16, 9}, {1920, 1200, 8, 5}, {1024, 768, 4, 3}, {1920, 1080, 16, 9},
    };
    for (const Case& c : cases) {
        int numerator = 0, denominator = 0;
        ASSERT_TRUE(GameWindowGLFW::ComputeAspectRatioLock(c.width, c.height, numerator, denominator));
        EXPECT_EQ(numerator, c.numerator) << c.width << "x" << c.height;
        EXPECT_EQ(denominator, c.denominator) << c.width << "x" << c.height;
    }
    int numerator = 0, denominator = 0;
    // An empty size has no ratio, which the false result reports.
    EXPECT_FALSE(GameWindowGLFW::ComputeAspectRatioLock(0, 0, numerator, denominator));
}

TEST_F(GameWindowGLFWTest, MouseMessagesAreSentAtOnceInUnitCoordinates) {
    // At a scale of 0.5 this is (200, 100) in units, the position the button messages below carry
    // too, as a button event brings no coordinates of its own.
    window.OnCursorPos(100, 50);
    window.OnMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, GLFW_MOD_SHIFT);
    window.OnMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, 0);
    window.OnMouseButton(GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS, 0);
    window.OnMouseButton(GLFW_MOUSE_BUTTON_MIDDLE, GLFW_PRESS, GLFW_MOD_CONTROL | GLFW_MOD_ALT);
    window.OnMouseButton(GLFW_MOUSE_BUTTON_MIDDLE, GLFW_RELEASE, 0);
    window.OnMouseButton(GLFW_MOUSE_BUTTON_RIGHT, GLFW_RELEASE, 0);
    // Other buttons send nothing but still set the modifiers.
    window.OnMouseButton(GLFW_MOUSE_BUTTON_4, GLFW_PRESS, GLFW_MOD_SHIFT);
    window.OnCursorPos(0, 0);

    // In order: move, left down, left up, right down, middle down, middle up, right up, move. The
    // fourth button leaves no entry.
    EXPECT_EQ(recorder.Types(), (std::vector<int>{1, 2, 3, 6, 4, 5, 7, 1}));
    EXPECT_EQ(sender.GetQueuedCount(), 0);
    // Buttons are 1 left, 2 right and 4 middle; modifiers are 8 shift, 16 control and 32 alt. A
    // press already includes its own button and a release no longer does: middle pressed while
    // right is held gives 2 | 4 | 16 | 32, and 2 after its release. The last move still has the 8
    // left by the fourth button.
    const int expectedFlags[] = {0, 1 | 8, 0, 2, 2 | 4 | 16 | 32, 2, 0, 8};
    for (size_t i = 0; i < recorder.entries.size(); ++i) {
        const auto& entry = recorder.entries[i];
        EXPECT_FALSE(entry.fromQueue);
        auto mouse = entry.message.GetData<MouseMessageData>();
        ASSERT_TRUE(mouse);
        EXPECT_EQ(mouse->flags, expectedFlags[i]) << "message " << i;
        EXPECT_EQ(mouse->doubleClick, 0);
        EXPECT_EQ(mouse->origin, 0);
        // The eighth message is the move to (0, 0).
        if (i < 7) {
            EXPECT_EQ(mouse->x, 200.0f);
            EXPECT_EQ(mouse->y, 100.0f);
        }
    }
    EXPECT_EQ(window.GetMousePosition(), KX::Pointf(0, 0));
    window.OnCursorPos(512, 384);
    // The free function gives unit coordinates as well, 512 / 0.5 = 1024 and 384 / 0.5 = 768, and
    // the origin when there is no window.
    EXPECT_EQ(KX::GetMousePosition(&window), KX::Pointf(1024, 768));
    EXPECT_EQ(KX::GetMousePosition(nullptr), KX::Pointf(0, 0));
}

TEST_F(GameWindowGLFWTest, KeyMessagesAreQueuedWithTheKeysCharacter) {
    window.OnKey(GLFW_KEY_LEFT_SHIFT, 0, GLFW_PRESS, 0);
    window.OnKey(GLFW_KEY_1, 0, GLFW_PRESS, GLFW_MOD_SHIFT);
    window.OnChar('!');
    window.OnKey(GLFW_KEY_1, 0, GLFW_REPEAT, GLFW_MOD_SHIFT);
    window.OnKey(GLFW_KEY_1, 0, GLFW_RELEASE, GLFW_MOD_SHIFT);
    window.OnKey(GLFW_KEY_LEFT_SHIFT, 0, GLFW_RELEASE, GLFW_MOD_SHIFT);
    EXPECT_TRUE(recorder.entries.empty());
    EXPECT_EQ(sender.GetQueuedCount(), 6);
    recorder.Dispatch();
    // 258 is a press, 261 a typed character and 260 a release. A held key repeats as another 258,
    // told from the first only by its repeat flag.
    EXPECT_EQ(recorder.Types(), (std::vector<int>{258, 258, 261, 258, 260, 260}));

    struct Expected {
        int character;
        const char* text;
        int keyCode;
        bool repeat;
    };
    // The left shift key is 340 in GLFW, whose low byte 84 is 'T'. Its press comes without the
    // shift modifier and is lowered to 't'; its release still carries the modifier and stays 'T'.
    const Expected expected[] = {
        // The low byte of GLFW's shift key, as the window has always sent it.
        {'t', "t", 7, false}, {'!', "!", 0, false}, {'!', "!", 0, false},
        {'!', "!", 0, true},  {'!', "!", 0, false}, {'T', "t", 7, false},
    };
    for (size_t i = 0; i < recorder.entries.size(); ++i) {
        EXPECT_TRUE(recorder.entries[i].fromQueue);
        auto key = recorder.entries[i].message.GetData<KeyboardMessageData>();
        ASSERT_TRUE(key);
        EXPECT_EQ(key->character, expected[i].character) << "message " << i;
        EXPECT_EQ(key->text, expected[i].text) << "message " << i;
        EXPECT_EQ(key->keyCode, expected[i].keyCode) << "message " << i;
        EXPECT_EQ(key->keyCodeCopy, expected[i].keyCode) << "message " << i;
        EXPECT_EQ(key->repeat, expected[i].repeat) << "message " << i;
        EXPECT_EQ(key->reserved, 0);
    }

    // Modifiers held at a key event show in the next mouse message.
    recorder.Clear();
    window.OnKey(GLFW_KEY_LEFT_CONTROL, 0, GLFW_PRESS, GLFW_MOD_CONTROL);
    window.OnCursorPos(1, 1);
    ASSERT_TRUE(recorder.LastData<MouseMessageData>(1));
    EXPECT_EQ(recorder.LastData<MouseMessageData>(1)->flags, 16);
}

TEST_F(GameWindowGLFWTest, KeyCharactersAndCodes) {
    struct Case {
        int key, mods;
        int character, keyCode;
    };
    // Each row gives a GLFW key and its modifiers, then the character and the engine's key code.
    // Enter is 257, so its low byte is 1; keypad Enter is 335, low byte 79, which is 'O', or 'o'
    // without shift. The byte is read as signed: GLFW_KEY_WORLD_1 is 161 and gives -95. Letters
    // and digits have key code 0 and are known by their character alone.
    const Case cases[] = {
        {GLFW_KEY_A, 0, 'a', 0},
        {GLFW_KEY_A, GLFW_MOD_SHIFT, 'A', 0},
        {GLFW_KEY_COMMA, GLFW_MOD_SHIFT, '<', 0},
        {GLFW_KEY_SLASH, GLFW_MOD_SHIFT, '?', 0},
        {GLFW_KEY_0, GLFW_MOD_SHIFT, ')', 0},
        {GLFW_KEY_9, GLFW_MOD_SHIFT, '(', 0},
        {GLFW_KEY_9, 0, '9', 0},
        {GLFW_KEY_SEMICOLON, GLFW_MOD_SHIFT, ';', 0},  // beyond 9: no shifted symbol
        {GLFW_KEY_EQUAL, 0, '=', 52},
        {GLFW_KEY_MINUS, 0, '-', 51},
        {GLFW_KEY_SPACE, 0, ' ', 17},
        // Keys beyond ASCII give their code's low byte, lowered in the A-Z range.
        {GLFW_KEY_ENTER, 0, 1, 5},
        {GLFW_KEY_KP_ENTER, 0, 'o', 5},
        {GLFW_KEY_KP_ENTER, GLFW_MOD_SHIFT, 'O', 5},
        {GLFW_KEY_ESCAPE, 0, 0, 16},
        {GLFW_KEY_F1, 0, '"', 54},
        {GLFW_KEY_F24, 0, '9', 77},
        {GLFW_KEY_KP_0, 0, '@', 33},
        {GLFW_KEY_KP_9, 0, 'i', 42},
        {GLFW_KEY_KP_SUBTRACT, 0, 'm', 46},
        {GLFW_KEY_PAGE_DOWN, 0, 11, 24},
        {GLFW_KEY_RIGHT_ALT, 0, 'z', 14},
        {GLFW_KEY_MENU, 0, '\\', 29},
        {GLFW_KEY_WORLD_1, 0, static_cast<signed char>(GLFW_KEY_WORLD_1), 0},
        {GLFW_KEY_UNKNOWN, 0, -1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KX::GlfwKeyToCharacter(c.key, c.mods), c.character) << "GLFW key " << c.key;
        EXPECT_EQ(KX::GlfwKeyToKeyCode(c.key), c.keyCode) << "GLFW key " << c.key;
    }
}

TEST_F(GameWindowGLFWTest, TypedCharactersScrollAndWindowStateArePosted) {
    window.OnChar(0xC9);  // É
    // Only the vertical part reaches the message: the 3.0 is dropped and x stays 0.
    window.OnScroll(3.0, -2.0);
    window.OnIconify(true);
    window.OnIconify(false);
    window.OnFocus(false);
    EXPECT_TRUE(recorder.entries.empty());
    recorder.Dispatch();
    // Restoring the window posts two messages, 517 with false and then 519, the one a change of
    // size posts too.
    EXPECT_EQ(recorder.Types(), (std::vector<int>{261, 8, 517, 517, 519, 518}));

    auto typed = recorder.LastData<KeyboardMessageData>(261);
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->character, 0xC9);
    EXPECT_EQ(typed->text, "\xC3\xA9");
    EXPECT_EQ(typed->keyCode, 0);
    auto scroll = recorder.LastData<KX::ScrollMessageData>(8);
    ASSERT_TRUE(scroll);
    EXPECT_EQ(scroll->x, 0.0f);
    EXPECT_EQ(scroll->y, -2.0f);
    EXPECT_EQ(scroll->fromWheel, 1);
    auto iconified = recorder.OfType(517);
    EXPECT_TRUE(iconified[0].message.GetData<KX::TemplateMessageData<bool>>()->value);
    EXPECT_FALSE(iconified[1].message.GetData<KX::TemplateMessageData<bool>>()->value);
    EXPECT_FALSE(window.IsMinimized());
    EXPECT_FALSE(FlagOf(518));
    EXPECT_FALSE(window.IsActive());
}

TEST_F(GameWindowGLFWTest, CloseRequestHidesAndStopsUnlessAListenerCancels) {
    int stops = 0;
    // The first hook runs a frame, the second stops the application; this test needs only the
    // second and counts its calls.
    window.SetApplicationHooks({nullptr, [&] { ++stops; }});
    // The listener answers by setting a flag in the request's own data. That works because the
    // request is sent at once: the answer is there when OnCloseRequest goes on, which a queued
    // message could not offer.
    recorder.onMessage = [](const KX::Message& message) {
        if (auto request = message.GetData<KX::CancelMessage>()) request->cancelled = true;
    };
    window.OnCloseRequest();
    ASSERT_EQ(recorder.Types(), (std::vector<int>{1026}));
    EXPECT_FALSE(recorder.entries[0].fromQueue);
    EXPECT_EQ(stops, 0);

    recorder.onMessage = nullptr;
    window.OnCloseRequest();
    EXPECT_EQ(stops, 1);
}

TEST_F(GameWindowGLFWTest, UnknownCursorFallsBackToTheArrowWithAWarning) {
    LogCapture log;
    window.SetCursor(9);
    // The window keeps the id it was asked for, although the arrow stands in for its shape.
    EXPECT_EQ(window.GetCursor(), 9);
    EXPECT_EQ(log.Count("Warning: Cursor #9 doesn't exists, set to arrow."), 1);
    // Asking again for the same unknown id warns again but posts no second change, so one message
    // is left for the dispatch below.
    window.SetCursor(9);
    EXPECT_EQ(log.Count("Warning: Cursor #9 doesn't exists, set to arrow."), 2);
    recorder.Dispatch();
    EXPECT_EQ(recorder.Types(), (std::vector<int>{524}));  // only when the id changes
}

// The mouse message is sent from within the event handler, so the listener calls SetFullscreen
// while the event is still being handled. The window then only notes the request; nothing here
// returns from polling, so it stays pending.
TEST_F(GameWindowGLFWTest, FullScreenAskedForInsideAnEventWaitsForPollingToReturn) {
    recorder.onMessage = [this](const KX::Message& message) {
        if (message.type == KX::eMsgMouseLeftDown) window.SetFullscreen(true);
    };
    window.OnMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 0);
    EXPECT_TRUE(window.HasPendingFullscreenSwitch());
    EXPECT_FALSE(window.IsFullscreen());
}

TEST_F(GameWindowGLFWTest, SizeEventRunsOneFrameDuringWhichInputWaits) {
    KX::InputHandler handler(&window, nullptr);
    // Gives the input handler one waiting key message, whose fate shows whether the frame run by
    // the size event let input through.
    handler.OnMessage(KX::Message(KX::eMsgKeyDown, std::make_shared<KeyboardMessageData>('a', "a", 0, false)));
    int frames = 0;
    bool inside = false;
    // The frame hook notes the flag as seen from inside the callback and updates the handler as a
    // normal frame would; after OnWindowSize the flag must be down again.
    window.SetApplicationHooks({[&] {
                                    ++frames;
                                    inside = GameWindowGLFW::IsInsideSizeCallback();
                                    handler.Update(16);
                                },
                                nullptr});
    window.OnWindowSize(800, 600);
    EXPECT_EQ(frames, 1);
    EXPECT_TRUE(inside);
    EXPECT_FALSE(GameWindowGLFW::IsInsideSizeCallback());
    EXPECT_EQ(handler.GetQueuedCount(), 1);  // the handler skipped that frame
    EXPECT_EQ(window.GetWidth(), 800);
    // 800x600 has the same 4:3 shape as the size before: 600 / 800 * 2048 = 1536.
    EXPECT_EQ(window.GetUnitHeight(), 1536.0f);
    recorder.Dispatch();
    EXPECT_EQ(recorder.Types(), (std::vector<int>{519}));

    window.OnWindowSize(0, 0);  // what a minimised window reports: ignored
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(window.GetWidth(), 800);
}

TEST_F(GameWindowGLFWTest, CreatingBeforeGlfwIsUpFailsWithTheDriversMessage) {
    // GLFW is not initialised in this process: the native window cannot be
    // made, and the player is told why.
    LogCapture log;
    std::string shown;
    // Catches the text instead of opening a box. The handler refers to the local string, so the
    // previous one is put back before the test ends.
    auto previous = KX::SetMessageBoxHandler([&](const KX::utf8string& text, const KX::utf8string& caption, int) {
        shown = std::string(caption.c_str()) + "|" + text.c_str();
        return 1;
    });
    EXPECT_FALSE(window.Create());
    KX::SetMessageBoxHandler(previous);
    // rfind with position 0 can match only at the start, so a result of 0 means that the caption
    // and text begin this way.
    EXPECT_EQ(shown.rfind("Graphics drivers error|Unable to initialize OpenGL.", 0), 0u) << shown;
    // 65537 is GLFW's code for a library that is not initialised. The wording after "Error
    // message: " comes from GLFW and is left out of the comparison.
    EXPECT_NE(shown.find("Error code: CS-1842\nVersion: 27\nOpenGL Window Error: 65537\nError message: "),
              std::string::npos)
        << shown;
    EXPECT_TRUE(log.Contains("GLFW error #65537")) << log.Text();
}

}  // namespace
