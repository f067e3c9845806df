// The speech balloon: its frame and tip, its layout and widening, keeping to
// the screen, its texts, its pop in and out with the owner told at the end,
// and the frame and tip drawn for real (Mesa under Xvfb).

#include "source/cm/feedback/BalloonDialog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/framework/AnimTree.h"
#include "engine/framework/Scene.h"
#include "engine/framework/SceneManager.h"
#include "engine/graphics/Image.h"
#include "engine/io/PlayerManager.h"
#include "engine/io/ResourceManager.h"
#include "engine/math/AnchorPoint.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Layer.h"
#include "engine/widgets/TextLayout.h"
#include "engine/widgets/WidgetServices.h"
#include "source/game/profile/Player.h"
#include "tests/source/cm/objects/SpriteExtTestSupport.h"
#include "tests/support/DisplayTurn.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFont.h"

namespace {

const std::string kWindowed =
    std::string(GameTest::kHeadlessScript) +
    "{ name = 'GameWindow', width = 256, height = 192, unitWidth = 1024, unitHeight = 768 },\n";

// The balloon pictures' descriptions, each filed in "gamescene" with its
// nine-slice borders: the plain balloon and a blue one. Without a renderer
// the game lists no pictures, so they are filed as masks: only their
// descriptions are read; the pictures come from the fixture.
const char* const kBalloonResources = R"(resourceList = {
    { class = "Mask", id = "balloon", alphaMask = "art/balloon.png", sections = "gamescene",
      borderLeft = 20, borderTop = 20, borderRight = 20, borderBottom = 20 },
    { class = "Mask", id = "balloon_blue", alphaMask = "art/balloon_blue.png", sections = "gamescene",
      borderLeft = 12, borderTop = 14, borderRight = 16, borderBottom = 18 },
})";

constexpr uint32_t kFrameColour = 0xF0E8D0;
constexpr uint32_t kTipColour = 0x2060C0;

struct DisplayFirst {
    KX::Test::DisplayTurn turn;
};

// A windowed game of 1024 x 768 units with a level, DejaVu Sans for the
// texts, a small drawing window and the balloon pictures: pictures are
// served by name from `pictures` (and their names recorded in `asked`).
class BalloonDialogTest : private DisplayFirst, public ::testing::Test {
protected:
    explicit BalloonDialogTest(const char* script = kWindowed.c_str())
        : world(script), m_Saved(KX::GetWidgetServices()) {}
    ~BalloonDialogTest() override { KX::SetWidgetServices(m_Saved); }

    void SetUp() override {
        if (!drawn.Open()) FAIL() << "no OpenGL window";
        if (!KX::TestSupport::HasDejaVuSans()) FAIL() << "DejaVu Sans is not installed";
        ASSERT_TRUE(world.Started());
        world.Content().Write("script/Balloons.lua", kBalloonResources);
        if (KX::ResourceManager* resources = world.App().GetResourceManager().get()) {
            resources->AddResourceListFile("script/Balloons.lua");
            resources->LoadResourceLists();
        }
        level = world.MakeLevel();
        ASSERT_NE(level, nullptr);
        tree = KX::AnimTree::GetGlobal();
        ASSERT_TRUE(tree);
        font = KX::TestSupport::MakeDejaVuSans(32.0f);

        pictures["balloon:gamescene"] = drawn.Solid(kFrameColour, 64, 64);
        pictures["balloon_blue:gamescene"] = drawn.Solid(kFrameColour, 64, 64);
        pictures["balloon_pointer1"] = drawn.Solid(kTipColour, 30, 60);
        pictures["balloon_pointer3"] = drawn.Solid(kTipColour, 50, 90);
        KX::WidgetServices services = m_Saved;
        services.getImage = [this](const KX::utf8string& name) -> std::shared_ptr<KX::Image> {
            asked.push_back(name.Bytes());
            auto found = pictures.find(name.Bytes());
            return found == pictures.end() ? nullptr : found->second;
        };
        services.resourceExists = [](const KX::utf8string& name, const KX::utf8string& section) {
            return section == "gamescene" && (name == "balloon" || name == "balloon_blue");
        };
        KX::SetWidgetServices(services);
    }

    // A balloon anchored at its top centre with a "message" label of
    // DejaVu Sans at 32 units, wrapped at `wrapAt`, and a "tip", in the
    // game layer until it is shown.
    KX::SmartPtr<BalloonDialog> Balloon(const char* text, float wrapAt = 200.0f) {
        KX::SmartPtr<BalloonDialog> balloon(new BalloonDialog());
        balloon->SetName("greeting");
        balloon->SetAnchorKind(KX::AnchorPoint::Top);
        balloon->SetPaddings(20.0f, 20.0f, 20.0f);
        KX::SmartPtr<KX::Label> message(new KX::Label());
        message->SetName("message");
        message->SetAnchorKind(KX::AnchorPoint::Top);
        message->SetFont(font);
        message->SetTextSize(32.0f);
        message->SetWrapStyle(KX::eWrapWord);
        message->SetMaxWidth(wrapAt);
        message->SetText(text);
        balloon->AddChild(message.Get());
        KX::SmartPtr<KX::Sprite> tip(new KX::Sprite());
        tip->SetName("tip");
        balloon->AddChild(tip.Get());
        level->GetGameLayer()->AddChild(balloon.Get());
        return balloon;
    }

    static KX::Label* Message(BalloonDialog* balloon) {
        return balloon->FindChild<KX::Label>(KX::utf8string("message"), true);
    }

    // The tip's point in the balloon's parent: on the target but for the
    // rounding of the balloon's place to whole units.
    static KX::Pointf TipInParent(BalloonDialog* balloon) {
        const KX::Pointf anchor = balloon->GetAnchor().GetPoint();
        return KX::Pointf(balloon->GetX() - anchor.x + balloon->GetTipOffset().x,
                          balloon->GetY() - anchor.y + balloon->GetTipOffset().y);
    }

    // The first wrapping width, in steps of 10 from 150, at which the text
    // makes that many lines; 0 when none does.
    float WidthForLines(const KX::utf8string& text, int lines) {
        for (float width = 150.0f; width < 1000.0f; width += 10.0f)
            if (LinesAt(text, width) == lines) return width;
        return 0.0f;
    }

    // Lines of the text laid out alone at that wrapping width.
    int LinesAt(const KX::utf8string& text, float width) {
        KX::SmartPtr<KX::Label> probe(new KX::Label());
        probe->SetFont(font);
        probe->SetTextSize(32.0f);
        probe->SetWrapStyle(KX::eWrapWord);
        probe->SetMaxWidth(width);
        probe->SetText(text);
        return probe->GetLineCount();
    }

    void Advance(int ms, int step) {
        for (int done = 0; done < ms; done += step) tree->Advance(step);
    }

    LevelTest::LevelWorld world;
    SpriteExtTest::DrawnLevel drawn;
    Level* level = nullptr;
    std::shared_ptr<KX::AnimTree> tree;
    std::shared_ptr<KX::Font> font;
    std::map<std::string, std::shared_ptr<KX::Image>> pictures;
    std::vector<std::string> asked;

private:
    KX::WidgetServices m_Saved;
};

const char* const kLongText = "Good morning! Please take a seat, the doctor will see you very soon.";

// ---------------------------------------------------------------------------
// The frame builder

TEST_F(BalloonDialogTest, TheFrameImageComesFromTheCustomNameWithItsBorders) {
    struct Case {
        const char* custom;
        const char* image;
        float left, right, top, bottom;
    } const cases[] = {
        {"", "balloon:gamescene", 20, 20, 20, 20},
        {"blue", "balloon_blue:gamescene", 12, 16, 14, 18},
        {"green", "balloon:gamescene", 20, 20, 20, 20},                        // no such picture: the plain one
        {"balloon_blue:gamescene", "balloon_blue:gamescene", 12, 16, 14, 18},  // a full name as it is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.custom);
        KX::SmartPtr<KX::BorderSprite> frame(new KX::BorderSprite());
        asked.clear();
        int height = -1;
        BalloonDialog::BuildFrame(frame.Get(), 200, 100, BalloonDialog::TipPoint, 0, height, nullptr, 0,
                                  KX::utf8string(c.custom));
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked.front(), c.image);
        EXPECT_EQ(frame->GetImage(), pictures[c.image]);
        EXPECT_FLOAT_EQ(frame->GetBorderLeft(), c.left);
        EXPECT_FLOAT_EQ(frame->GetBorderRight(), c.right);
        EXPECT_FLOAT_EQ(frame->GetBorderTop(), c.top);
        EXPECT_FLOAT_EQ(frame->GetBorderBottom(), c.bottom);
        EXPECT_FLOAT_EQ(frame->GetWidth(), 200.0f);
        EXPECT_EQ(height, -1);  // no tip child: no height written
    }
    // A sprite with an image keeps it (and its borders) without a custom name.
    KX::SmartPtr<KX::BorderSprite> kept(new KX::BorderSprite());
    kept->SetImage(pictures["balloon_pointer3"]);
    kept->SetBorders(1, 2, 3, 4);
    int height = 0;
    BalloonDialog::BuildFrame(kept.Get(), 80, 90, 1, 0, height, nullptr, 0, KX::utf8string());
    EXPECT_EQ(kept->GetImage(), pictures["balloon_pointer3"]);
    EXPECT_FLOAT_EQ(kept->GetBorderTop(), 3.0f);
    EXPECT_FLOAT_EQ(kept->GetHeight(), 90.0f);
}

TEST_F(BalloonDialogTest, TheTipHangsUnderTheBodyAtItsSideAndReportsItsPoint) {
    struct Case {
        const char* what;
        int width;
        int tipType;
        int side;
        int shift;
        float frameWidth;  // after the tip widened a narrow body
        float tipX;        // the tip's x from the body's centre, before the shift
    } const cases[] = {
        {"centre", 200, BalloonDialog::TipPoint, BalloonDialog::TipCenter, 0, 200, 0},
        {"left", 240, BalloonDialog::TipPoint, BalloonDialog::TipLeft, 0, 240, 15 + 20 - 100},
        {"right", 240, BalloonDialog::TipPoint, BalloonDialog::TipRight, 0, 240, 100 - (15 + 20)},
        {"shifted", 200, BalloonDialog::TipPoint, BalloonDialog::TipCenter, -37, 200, 0},
        // Inner width 40 under a tip 50 wide: the body grows by 10.
        {"narrow", 80, BalloonDialog::TipLongPoint, BalloonDialog::TipCenter, 0, 90, 0},
        // A custom tip on a sprite that is no balloon is the plain point.
        {"custom", 200, BalloonDialog::TipCustom, BalloonDialog::TipCenter, 0, 200, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KX::SmartPtr<KX::BorderSprite> frame(new KX::BorderSprite());
        frame->SetAnchorKind(KX::AnchorPoint::Bottom);
        KX::SmartPtr<KX::Sprite> tip(new KX::Sprite());
        tip->SetName("tip");
        frame->AddChild(tip.Get());
        int height = 0;
        KX::Pointf point(-1.0f, -1.0f);
        BalloonDialog::BuildFrame(frame.Get(), c.width, 120, c.tipType, c.side, height, &point, c.shift,
                                  KX::utf8string());
        EXPECT_FLOAT_EQ(frame->GetWidth(), c.frameWidth);
        EXPECT_EQ(height, 120);
        const float tipHeight = c.tipType == BalloonDialog::TipLongPoint ? 90.0f : 60.0f;
        EXPECT_EQ(tip->GetImage(),
                  pictures[c.tipType == BalloonDialog::TipLongPoint ? "balloon_pointer3" : "balloon_pointer1"]);
        EXPECT_FLOAT_EQ(tip->GetX(), c.tipX + float(c.shift));
        EXPECT_FLOAT_EQ(tip->GetY(), frame->GetLocalBottom());
        EXPECT_FLOAT_EQ(tip->GetAnchor().y, BalloonDialog::kTipOverlap);
        EXPECT_FLOAT_EQ(point.x, std::floor(c.tipX + float(c.shift)) + c.frameWidth / 2.0f);
        EXPECT_FLOAT_EQ(point.y, tipHeight + 120.0f - BalloonDialog::kTipOverlap);
    }
}

// ---------------------------------------------------------------------------
// Layout and widening

TEST_F(BalloonDialogTest, AShownBalloonWidensItsTextToItsLineCountAndPointsAtTheSpeaker) {
    const float fourLines = WidthForLines(KX::utf8string(kLongText), 4);
    ASSERT_GT(fourLines, 0.0f) << "the fixture text wraps into 4 lines";
    struct Case {
        int maxLines;
        float minWidth;  // the game's defaultMessageBalloonWidth
    } const cases[] = {{2, 0.0f}, {3, 0.0f}, {2, 305.0f}, {3, 305.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.maxLines << " lines from " << c.minWidth);
        world.State()->GetGlobals()["defaultMessageBalloonWidth"] = c.minWidth;
        KX::SmartPtr<BalloonDialog> balloon = Balloon(kLongText, fourLines);
        balloon->SetMaxLineCount(c.maxLines);
        // Shown, then placed by its speaker, as the speaker does every frame.
        balloon->OnShow();
        KX::Label* message = Message(balloon.Get());
        // From the wider of the text and the game's least width it widens in
        // steps of 10 to the first that is wide enough.
        float enough = std::max(message->GetWidth(), c.minWidth) + 10.0f;
        while (LinesAt(KX::utf8string(kLongText), enough) > c.maxLines) enough += 10.0f;
        balloon->PlaceAt(KX::Pointf(0.0f, 0.0f), KX::Pointf(500.0f, 500.0f));
        EXPECT_EQ(balloon->GetParent(), level->GetLayer(7));
        EXPECT_LE(message->GetLineCount(), c.maxLines);
        EXPECT_FLOAT_EQ(message->GetMaxWidth(), enough);
        EXPECT_FLOAT_EQ(balloon->GetBodyWidth(), 40.0f + message->GetWidth());
        EXPECT_NEAR(TipInParent(balloon.Get()).x, 500.0f, 1.0f);
        EXPECT_NEAR(TipInParent(balloon.Get()).y, 500.0f, 1.0f);
        balloon->SetObsolete(true);
    }
}

TEST_F(BalloonDialogTest, TextThatCannotLoseLinesEndsTheWideningAtTheWidestAllowed) {
    KX::TestSupport::LogCapture log;
    // Forced line breaks keep four lines however wide the balloon gets; a
    // label scaled to nothing never reaches the width limit at all.
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        KX::SmartPtr<BalloonDialog> balloon = Balloon("one\ntwo\nthree\nfour");
        Message(balloon.Get())->SetScaleX(scale);
        ASSERT_EQ(Message(balloon.Get())->GetLineCount(), 4);
        const float first = Message(balloon.Get())->GetWidth();
        balloon->SetMaxLineCount(2);
        balloon->OnShow();
        balloon->PlaceAt(KX::Pointf(0.0f, 0.0f), KX::Pointf(500.0f, 500.0f));
        EXPECT_EQ(Message(balloon.Get())->GetLineCount(), 4);
        // The fewest lines were seen first, at the starting width.
        EXPECT_FLOAT_EQ(Message(balloon.Get())->GetMaxWidth(), first);
        balloon->SetObsolete(true);
    }
    EXPECT_EQ(log.Count("-- balloon too wide!!: "), 2) << log.Text();
    EXPECT_EQ(log.Count(" - 4"), 2) << log.Text();
}

TEST_F(BalloonDialogTest, ABalloonWithoutTargetIsOnlyPlacedAndOneAboveTheScreenComesDownWhenItKeepsItsLines) {
    // No target: left as laid out, however many lines.
    KX::SmartPtr<BalloonDialog> loose = Balloon(kLongText, 200.0f);
    const int lines = Message(loose.Get())->GetLineCount();
    ASSERT_GT(lines, 2);
    loose->SetMaxLineCount(2);
    loose->OnShow();
    EXPECT_EQ(Message(loose.Get())->GetLineCount(), lines);
    EXPECT_NEAR(TipInParent(loose.Get()).x, 0.0f, 1.0f);
    EXPECT_NEAR(TipInParent(loose.Get()).y, 0.0f, 1.0f);

    // Pointing at a speaker near the top of the screen, where the balloon
    // sticks out above it.
    struct Case {
        const char* what;
        const char* text;
        int maxLines;
        bool restrict;
        int lines;       // after the show
        bool movedDown;  // else the tip stays on the speaker
    } const cases[] = {
        {"few enough lines: moved down", "Hello!", 2, true, 1, true},
        {"no line limit: widened to one line, left", "Hello there, nice to see you!", -1, true, 1, false},
        {"free to leave the screen", "Hello!", 2, false, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KX::SmartPtr<BalloonDialog> high = Balloon(c.text);
        high->SetMaxLineCount(c.maxLines);
        high->SetRestrictScreenPosition(c.restrict);
        // Placed by its speaker, then shown: the show fits it to the screen.
        high->PlaceAt(KX::Pointf(0.0f, 0.0f), KX::Pointf(500.0f, 40.0f));
        high->OnShow();
        EXPECT_EQ(Message(high.Get())->GetLineCount(), c.lines);
        if (c.movedDown) {
            EXPECT_FLOAT_EQ(high->GetY() - high->GetAnchor().GetPoint().y, 1.0f) << "its top 1 unit inside";
        } else {
            EXPECT_NEAR(TipInParent(high.Get()).y, 40.0f, 1.0f);
        }
        high->SetObsolete(true);
    }
}

TEST_F(BalloonDialogTest, NearAScreenEdgeTheBodySlidesInAndTheTipStaysOnTheSpeaker) {
    struct Case {
        float x;
        int side;  // -1 the left edge, 1 the right, 0 none
    } const cases[] = {{30.0f, -1}, {1000.0f, 1}, {500.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        KX::SmartPtr<BalloonDialog> balloon = Balloon("Welcome to the ward!", 400.0f);
        balloon->OnShow();
        // Where it stands when free to leave the screen, then kept on it.
        balloon->SetRestrictScreenPosition(false);
        balloon->PlaceAt(KX::Pointf(0.0f, 0.0f), KX::Pointf(c.x, 400.0f));
        const float free = balloon->GetX();
        balloon->SetRestrictScreenPosition(true);
        balloon->PlaceAt(KX::Pointf(0.0f, 0.0f), KX::Pointf(c.x, 400.0f));
        const float left = balloon->GetX() - balloon->GetAnchor().GetPoint().x;
        const float dx = balloon->GetX() - free;
        if (c.side < 0) {
            EXPECT_FLOAT_EQ(left, 0.0f);
        } else if (c.side > 0) {
            EXPECT_FLOAT_EQ(left + balloon->GetWidth(), 1024.0f);
        } else {
            EXPECT_FLOAT_EQ(dx, 0.0f);
        }
        EXPECT_FLOAT_EQ(balloon->GetTipShift(), std::floor(-dx));
        EXPECT_NEAR(TipInParent(balloon.Get()).x, c.x, 1.0f);
        EXPECT_NEAR(TipInParent(balloon.Get()).y, 400.0f, 1.0f);
        balloon->SetObsolete(true);
    }
}

// ---------------------------------------------------------------------------
// Texts

TEST_F(BalloonDialogTest, TheTextIdTakesThePlayersUpgradeSelectionWhenTheTextsHaveIt) {
    world.Run("texts = texts or {}; texts.GREET = 'Hello'; texts.GREET_red = 'Hello in red'");
    auto* player = dynamic_cast<Player*>(world.App().GetPlayerManager()->GetCurrentPlayer().get());
    ASSERT_NE(player, nullptr);
    struct Case {
        const char* selection;  // null: the balloon names no upgrade
        const char* id;
        const char* shown;
    } const cases[] = {
        {"red", "GREET", "Hello in red"}, {"blue", "GREET", "Hello"},   {"", "GREET", "Hello"},
        {nullptr, "GREET", "Hello"},      {"red", "NO_SUCH", "before"}, {"red", "", "before"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.selection ? c.selection : "(none)") + " " + c.id);
        KX::SmartPtr<BalloonDialog> balloon = Balloon("before");
        if (c.selection) {
            player->GetUpgradeState(KX::utf8string("scrubs")).selection = KX::utf8string(c.selection);
            KX::LuaVar table = balloon->GetTable();
            table["upgradeId"] = "scrubs";
        }
        balloon->SetTextId(KX::utf8string(c.id));
        EXPECT_EQ(Message(balloon.Get())->GetText().Bytes(), c.shown);
    }
}

// ---------------------------------------------------------------------------
// Showing and hiding

TEST_F(BalloonDialogTest, HidingWaitsItsDelayThenPopsOutAndTellsTheOwnerOnce) {
    world.Run(
        "calls = {}; speaker = { removeMessageDialog = function(self, id) "
        "calls[#calls + 1] = { self = self, id = id } end }");
    for (int step : {10, 33}) {
        SCOPED_TRACE(step);
        world.Run("calls = {}");
        KX::SmartPtr<BalloonDialog> balloon = Balloon("Hello!");
        KX::LuaVar table = balloon->GetTable();
        table["owner"] = world.State()->GetGlobals().Get("speaker");
        table["dialogId"] = "greeting";
        world.State()->GetGlobals()["b"] = table;
        world.Run("b:onShow()");
        balloon->PlaceAt(KX::Pointf(0.0f, 0.0f), KX::Pointf(500.0f, 500.0f));
        EXPECT_FALSE(balloon->IsChildrenInputActive());
        EXPECT_FLOAT_EQ(balloon->GetColor().alpha, 0.0f);
        Advance(400, step);
        EXPECT_TRUE(balloon->IsChildrenInputActive()) << "the show ended";
        EXPECT_FLOAT_EQ(balloon->GetColor().alpha, 1.0f);
        EXPECT_FLOAT_EQ(balloon->GetScaleX(), 1.0f);

        world.Run("b:onHide(1000)");
        Advance(500, step);
        world.Run("b:onHide(0)");  // already hiding: changes nothing
        Advance(1250 - 500, step);
        EXPECT_EQ(world.Run("return #calls").ToNumber(), 0);
        EXPECT_GT(balloon->GetColor().alpha, 0.0f);
        EXPECT_LT(balloon->GetColor().alpha, 1.0f);
        Advance(100 + step, step);
        EXPECT_EQ(world.Run("return #calls").ToNumber(), 1);
        EXPECT_TRUE(world.Run("return calls[1].self == speaker and calls[1].id == 'greeting'").ToBoolean());
        EXPECT_TRUE(balloon->IsObsolete());
        EXPECT_FALSE(balloon->IsVisible());
        Advance(2000, step);
        EXPECT_EQ(world.Run("return #calls").ToNumber(), 1);
    }
}

TEST_F(BalloonDialogTest, TheDescriptionSetsTheBalloonUpAndScriptsReachIt) {
    world.Run("texts = texts or {}; texts.HI = 'Hi there'");
    world.Run(
        "shown = 0; b = root:addChild({ class = 'BalloonDialog', name = 'desc', anchor = 'bottom', "
        "choiceId = 7, doPopIn = false, tipSide = 'left', tipType = 'longPoint', customTip = 'heart', "
        "bubbleLayer = 'dialog', hideAnimation = 'popout', showAnimation = 'sideways', "
        "onShowEnd = function(self) shown = shown + 1 end, "
        "content = { class = 'Sprite', name = 'icons' }, "
        "children = { { class = 'Label', name = 'message', text = 'x' }, { class = 'Sprite', name = 'tip' } }, "
        "textId = 'HI' })");
    BalloonDialog* balloon = nullptr;
    ASSERT_TRUE(world.Run("return b").TryToObject(balloon));
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(world.Run("return b.choiceId").ToNumber(), 7);
    EXPECT_EQ(balloon->GetShowAnimation(), BalloonDialog::AnimationNone);
    EXPECT_EQ(balloon->GetHideAnimation(), BalloonDialog::Popout);
    EXPECT_EQ(balloon->GetTipSide(), BalloonDialog::TipLeft);
    EXPECT_EQ(balloon->GetTipType(), BalloonDialog::TipLongPoint);
    EXPECT_EQ(balloon->GetCustomTip(), "heart");
    EXPECT_EQ(balloon->GetBubbleLayer(), "dialog");
    EXPECT_EQ(Message(balloon)->GetText(), "Hi there");
    ASSERT_NE(balloon->GetContent(), nullptr);
    EXPECT_EQ(balloon->GetContent()->GetName(), "icons");
    EXPECT_TRUE(world.Run("return b.contents.name == 'icons'").ToBoolean());

    world.Run("b.maxLineCount = 3; b.sidePadding = 11; b.restrictScreenPosition = false; b.doPopOut = 2");
    EXPECT_EQ(balloon->GetMaxLineCount(), 3);
    EXPECT_FALSE(balloon->GetRestrictScreenPosition());
    EXPECT_EQ(balloon->GetHideAnimation(), BalloonDialog::DialogPopout);

    // Shown without animation: the script's own onShowEnd runs once the empty delay is done.
    world.Run("b:onShow()");
    Advance(20, 10);
    EXPECT_EQ(world.Run("return shown").ToNumber(), 1);
    EXPECT_FLOAT_EQ(balloon->GetColor().alpha, 1.0f);
}

// ---------------------------------------------------------------------------
// Contents and animations

TEST_F(BalloonDialogTest, ContentSitsUnderTheTextAForcedHeightHoldsAndAPortraitStandsBesideIt) {
    // Content of 50 x 30 starts 40 units above the text's bottom.
    KX::SmartPtr<BalloonDialog> iconic = Balloon("Hello!");
    KX::LuaVar iconicTable = iconic->GetTable();
    iconicTable["contentOffsetY"] = 7;
    KX::SmartPtr<KX::Sprite> icon(new KX::Sprite());
    icon->SetSize(50.0f, 30.0f);
    iconic->GetContent()->AddChild(icon.Get());
    iconic->OnShow();
    const float text = Message(iconic.Get())->GetHeight();
    ASSERT_GT(text, 0.0f);
    EXPECT_FLOAT_EQ(iconic->GetContent()->GetY(), 20.0f + text - 40.0f + 7.0f);
    EXPECT_FLOAT_EQ(iconic->GetBodyHeight(), 20.0f + 20.0f + iconic->GetContent()->GetY() + 30.0f);

    // A forced height holds whatever the text and content, the content at its offset.
    KX::SmartPtr<BalloonDialog> forced = Balloon("Hello!");
    KX::LuaVar forcedTable = forced->GetTable();
    forcedTable["forcedHeight"] = 150;
    forcedTable["contentOffsetY"] = 7;
    KX::SmartPtr<KX::Sprite> other(new KX::Sprite());
    other->SetSize(50.0f, 30.0f);
    forced->GetContent()->AddChild(other.Get());
    forced->OnShow();
    EXPECT_FLOAT_EQ(forced->GetBodyHeight(), 150.0f);
    EXPECT_FLOAT_EQ(forced->GetContent()->GetY(), 7.0f);

    // A portrait widens the body by its width and stands in its left part;
    // one taller than the text makes the body its height + 50 and the text
    // centres on it.
    struct Case {
        float portraitHeight;
        bool tall;
    } const cases[] = {{20.0f, false}, {90.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.portraitHeight);
        KX::SmartPtr<BalloonDialog> speaker = Balloon("Hello!");
        KX::SmartPtr<SpriteExt> portrait(new SpriteExt());
        portrait->SetName("portrait");
        portrait->SetSize(60.0f, c.portraitHeight);
        speaker->AddChild(portrait.Get());
        speaker->OnShow();
        KX::Label* message = Message(speaker.Get());
        EXPECT_FLOAT_EQ(speaker->GetBodyWidth(), 40.0f + message->GetWidth() + 60.0f);
        if (c.tall) {
            EXPECT_FLOAT_EQ(speaker->GetBodyHeight(), c.portraitHeight + 50.0f);
        }
        const float d = (speaker->GetHeight() - c.portraitHeight) / 2.0f;
        EXPECT_FLOAT_EQ(portrait->GetX(), speaker->GetLocalLeft() + d + 60.0f);
        EXPECT_FLOAT_EQ(portrait->GetY(), speaker->GetHeight() / 2.0f - 4.0f);
        EXPECT_FLOAT_EQ(message->GetX(), 30.0f + d / 2.0f);
        if (c.tall) {
            EXPECT_FLOAT_EQ(message->GetY(), portrait->GetY() - message->GetHeight() / 2.0f);
        }
        speaker->SetObsolete(true);
    }
}

TEST_F(BalloonDialogTest, APopinBalloonOfTheDialogLayerGrowsFromNothingOpaque) {
    ASSERT_TRUE(world.ShowProbeScene());
    // "popin" grows from nothing with the squash-and-stretch pop, opaque all along.
    world.Run(
        "pop = root:addChild({ class = 'BalloonDialog', name = 'pop', showAnimation = 'popin', "
        "bubbleLayer = 'dialog', children = { { class = 'Label', name = 'message', text = 'x' } } })");
    BalloonDialog* pop = nullptr;
    ASSERT_TRUE(world.Run("return pop").TryToObject(pop));
    world.Run("pop:onShow()");
    EXPECT_EQ(pop->GetParent(),
              static_cast<KX::GameNode*>(world.App().GetSceneManager()->GetActiveScene()->GetDialogLayer()))
        << "a bubble of the dialog layer";
    Advance(130, 10);
    EXPECT_NEAR(pop->GetScaleX(), 1.2f, 0.1f);
    EXPECT_NEAR(pop->GetScaleY(), 0.8f, 0.1f);
    EXPECT_FLOAT_EQ(pop->GetColor().alpha, 1.0f);
}

TEST_F(BalloonDialogTest, AHideDuringTheShowKeepsTheChildrensInputOffUntilTheBalloonGoes) {
    // Hidden 60 ms into its 180 ms show: the show never ends, so its input
    // stays off, and the balloon goes 300 ms later.
    KX::SmartPtr<BalloonDialog> balloon = Balloon("Hello!");
    balloon->OnShow();
    Advance(60, 10);
    balloon->OnHide(0);
    Advance(200, 10);
    EXPECT_FALSE(balloon->IsChildrenInputActive());
    EXPECT_LT(balloon->GetColor().alpha, 0.6f);
    Advance(150, 10);
    EXPECT_TRUE(balloon->IsObsolete());
}

// ---------------------------------------------------------------------------
// Drawn

// Drawn without the game's own window, so that only the drawing window has
// a GL context: the balloon sees no screen to keep to.
class BalloonDrawingTest : public BalloonDialogTest {
protected:
    BalloonDrawingTest() : BalloonDialogTest(GameTest::kHeadlessScript) {}
};

TEST_F(BalloonDrawingTest, TheFrameAndTheTipAtTheSpeakerShowOnScreen) {
    // An empty text: a body of 80 x 60 (the paddings), its tip 30 x 60
    // hanging under it with its point on the speaker at (64, 110).
    KX::SmartPtr<BalloonDialog> balloon = Balloon("");
    balloon->SetPaddings(40.0f, 20.0f, 20.0f);
    balloon->OnShow();
    balloon->PlaceAt(KX::Pointf(0.0f, 0.0f), KX::Pointf(64.0f, 110.0f));
    Advance(200, 10);
    ASSERT_FLOAT_EQ(balloon->GetWidth(), 80.0f);
    ASSERT_FLOAT_EQ(balloon->GetHeight(), 60.0f);
    drawn.Draw(level->GetLayer(7));

    struct Sample {
        int x, y;
        bool frame, tip;
    } const samples[] = {
        {30, 35, true, false},    // the body's top left
        {100, 80, true, false},   // its bottom right
        {64, 100, false, true},   // the tip under the body
        {64, 108, false, true},   // just above its point
        {40, 100, false, false},  // beside the tip
        {64, 20, false, false},   // above the body
        {64, 118, false, false},  // below the point
    };
    for (const Sample& s : samples) {
        const uint32_t got = drawn.Pixel(s.x, s.y);
        SCOPED_TRACE(testing::Message() << s.x << ", " << s.y << ": " << std::hex << got);
        EXPECT_EQ(SpriteExtTest::DrawnLevel::Near(got, kFrameColour), s.frame);
        EXPECT_EQ(SpriteExtTest::DrawnLevel::Near(got, kTipColour), s.tip);
    }
}

}  // namespace
