/*
 * Lays out a speech balloon around a text label, an optional content node and an optional
 * portrait, and sets it so that its tip points at a target. Setup stores the description, and
 * OnShow picks the parent layer, records the screen in that parent's space and makes the first
 * layout. ArrangeContents turns the children's sizes into a body size, and RebuildFrame turns that
 * into a frame and the tip offset from which PlaceByTarget finds the location. A new layout can
 * change the tip offset, so placing has to follow it. Showing and hiding run an animation whose
 * end calls a hook looked up by name in the balloon's Lua table.
 */
#include "source/cm/feedback/BalloonDialog.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/ObjectFactory.h"
#include "engine/framework/AnimTree.h"
#include "engine/framework/Application.h"
#include "engine/framework/GameWindowAbstract.h"
#include "engine/framework/Scene.h"
#include "engine/framework/SceneManager.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/ImageFrame.h"
#include "engine/graphics/RenderState.h"
#include "engine/io/DataManager.h"
#include "engine/io/ResourceManager.h"
#include "engine/math/AnchorPoint.h"
#include "engine/math/Matrix3x3.h"
#include "engine/modifiers/ModifierDelay.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierLuaFunction.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/BorderSprite.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Layer.h"
#include "engine/widgets/WidgetServices.h"
#include "source/cm/feedback/Effects.h"
#include "source/cm/level/GameApp.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LevelHost.h"
#include "source/cm/level/LevelLayer.h"

namespace {

// Setup stores the position found in these lists as the animation, tip type or tip side, so their
// order must agree with the enum values. The list lengths are written out by hand in Setup (5, 6
// and 3) and must change with them.
const char* const kAnimationNames[] = {"none", "dialogPopin", "dialogPopout", "popin", "popout"};
const char* const kTipTypeNames[] = {"none", "point", "mediumPoint", "longPoint", "bubble", "custom"};
const char* const kTipSideNames[] = {"center", "left", "right"};
// The tip images by tip type, found in whichever section holds them.
const char* const kTipImages[] = {"balloon_pointer_clear", "balloon_pointer1", "balloon_pointer2", "balloon_pointer3",
                                  "balloon_bubble"};

// The level layer that OnShow moves the balloon into, unless it goes to the scene's dialog layer.
constexpr int kBalloonLayer = 7;
// OnShow lowers a wider label limit to this and leaves a narrower one alone.
constexpr float kMaxLabelWidth = 1150.0f;
// Limits the whole body in ArrangeContents, with side padding and portrait included.
constexpr float kMaxBodyWidth = 2048.0f;
// Compared with the label's width times its scale: at scale 0.5 the widening goes on until the
// unscaled width passes 3800.
constexpr float kMaxWidenedWidth = 1900.0f;
// Added to the label's width in each round of the widening in CalculateVerticalPosition.
constexpr float kWidenStep = 10.0f;
// Text whose line count cannot drop (forced line breaks, a label scaled to
// nothing) would otherwise widen forever: past this many rounds the balloon
// takes the "too wide" way out like one that reached the width limit.
constexpr int kMaxWidenRounds = 400;
// The content starts this far (times the text scale) above the text's bottom.
constexpr float kContentRise = 40.0f;
// A portrait makes the body at least its own height plus this: one 200 tall needs a body of 250.
constexpr float kPortraitMargin = 50.0f;
KX::ResourceManager* Resources() {
    KX::Application* app = GetApp();
    return app ? app->GetResourceManager().get() : nullptr;
}

// A missing resource manager or a property that is no number gives 0, and BuildFrame places no tip
// on a frame with a zero border.
float BorderProperty(KX::ResourceManager* resources, const KX::utf8string& image, const char* key) {
    if (!resources) return 0.0f;
    const KX::LuaVar value = resources->GetResourceProperty(image, KX::utf8string(key));
    return value.IsNumber() ? static_cast<float>(value.ToNumber()) : 0.0f;
}

// The frame image by the custom name: a full "name:section" as it is, else
// "balloon_<custom>:gamescene" when the game scene has it, else the plain balloon.
KX::utf8string FrameImageName(const KX::utf8string& custom) {
    // Find gives a position, so a colon at 0 also counts as a full name.
    if (custom.Find(KX::utf8string(":")) >= 0) return custom;
    const KX::utf8string plain("balloon:gamescene");
    if (custom.IsEmpty()) return plain;
    const KX::utf8string name = KX::utf8string("balloon_") + custom;
    return KX::ResourceExists(name, KX::utf8string("gamescene")) ? name + ":gamescene" : plain;
}

// Picks the tip's image and may change tipType for the caller. The balloon's own custom tip comes
// first for the point and custom types; a frame that is no BalloonDialog has none and uses the
// table.
std::shared_ptr<KX::Image> TipImage(KX::BorderSprite* frame, int& tipType) {
    std::shared_ptr<KX::Image> image;
    auto* balloon = dynamic_cast<BalloonDialog*>(frame);
    if ((tipType == BalloonDialog::TipPoint || tipType == BalloonDialog::TipCustom) && balloon &&
        !balloon->GetCustomTip().IsEmpty())
        image = KX::GetImageResource(balloon->GetCustomTip() + ":gamescene");
    // Has to come before the table lookup: kTipImages has no entry for the custom type, so without
    // an image of its own it becomes the plain point first.
    if (tipType == BalloonDialog::TipCustom && !image) tipType = BalloonDialog::TipPoint;
    if (!image && tipType >= BalloonDialog::TipNone && tipType <= BalloonDialog::TipBubble)
        image = KX::GetImageResource(KX::utf8string(kTipImages[tipType]));
    return image;
}

}  // namespace

// Starts with an empty content node, so there is something to hand out as "contents" until Setup
// replaces it by a described one.
BalloonDialog::BalloonDialog() : m_Content(new KX::GameNode(KX::utf8string("Balloon dialog: Icons node"))) {
    BindLuaClass("BalloonDialog");
    AddChild(m_Content.Get());
}

BalloonDialog::~BalloonDialog() = default;

bool BalloonDialog::IsInside(float x, float y) { return KX::Sprite::IsInside(x, y); }

// The sprite and the input listener are separate bases with their own state, so Reset, Describe
// and ResetInputState each have to call both.
void BalloonDialog::Reset() {
    SpriteExt::Reset();
    KX::iInputListener::Reset();
}

void BalloonDialog::Describe(KX::LuaVar& description) {
    SpriteExt::Describe(description);
    KX::iInputListener::Describe(description);
}

void BalloonDialog::ResetInputState() {
    SpriteExt::ResetInputState();
    KX::iInputListener::ResetInputState();
}

// ---------------------------------------------------------------------------
// Setup

void BalloonDialog::Setup(const KX::LuaVar& description) {
    // Copied before the base setup, so the id is already in the table while that runs.
    KX::LuaVar table = GetTable();
    if (table.IsTable() && description.IsTable()) table["choiceId"] = description.Get("choiceId");
    SpriteExt::Setup(description);
    if (!description.IsTable()) return;
    // QueueAtAnimationEnd takes its function from this table, so an onShowEnd or onHideEnd given
    // here is what runs when the animation ends. Values that are no functions are ignored.
    for (const char* hook : {"onShow", "onShowEnd", "onHide", "onHideEnd"}) {
        const KX::LuaVar function = description.Get(hook);
        if (function.IsFunction()) table[hook] = function;
    }
    // Read before showAnimation below, which wins when a description gives both.
    const KX::LuaVar popIn = description.Get("doPopIn");
    if (popIn.IsBoolean()) m_ShowAnimation = popIn.ToBoolean() ? DialogPopin : AnimationNone;
    const int side = description.GetFieldOption(KX::utf8string("tipSide"), kTipSideNames, 3);
    if (side >= 0) m_TipSide = side;
    const int tip = description.GetFieldOption(KX::utf8string("tipType"), kTipTypeNames, 6);
    if (tip >= 0) m_TipType = tip;
    description.TryGetString(KX::utf8string("customTip"), m_CustomTip);
    description.TryGetString(KX::utf8string("bubbleLayer"), m_BubbleLayer);

    const KX::LuaVar content = description.Get("content");
    // Nil and false keep the present content node. Any other value retires it first, and if the
    // factory then makes no node m_Content stays null, which is why its users test it.
    if (content.HasValue() && !(content.IsBoolean() && !content.ToBoolean())) {
        if (m_Content) m_Content->SetObsolete(true);
        m_Content = nullptr;
        KX::Application* app = GetApp();
        KX::ObjectFactory* factory = app ? app->GetObjectFactory().get() : nullptr;
        KX::SmartPtr<KX::GameNode> made =
            factory ? KX::SmartPtrCast<KX::GameNode>(factory->CreateObjectFromDescription(content))
                    : KX::SmartPtr<KX::GameNode>();
        if (made) {
            m_Content = made;
            AddChild(made.Get());
        } else {
            KX_LOG_WARNING("Balloon '%s': its content description makes no node; it shows none", GetName().c_str());
        }
    }

    // SetTextId writes into the child named "message", so that label must exist by now; without it
    // the text is dropped.
    KX::utf8string textId;
    if (description.TryGetString(KX::utf8string("textId"), textId)) SetTextId(textId);
    const int show = description.GetFieldOption(KX::utf8string("showAnimation"), kAnimationNames, 5);
    if (show >= 0) m_ShowAnimation = show;
    const int hide = description.GetFieldOption(KX::utf8string("hideAnimation"), kAnimationNames, 5);
    if (hide >= 0) m_HideAnimation = hide;
}

// ---------------------------------------------------------------------------
// Children

KX::Label* BalloonDialog::Message() const { return FindChild<KX::Label>(KX::utf8string("message"), true); }

// Null without such a child; the layout then counts a portrait width of 0.
SpriteExt* BalloonDialog::Portrait() const { return FindChild<SpriteExt>(KX::utf8string("portrait"), true); }

// ---------------------------------------------------------------------------
// Text

void BalloonDialog::SetTextId(const KX::utf8string& id) {
    if (id.IsEmpty()) return;
    KX::Application* app = GetApp();
    KX::DataManager* texts = app ? app->GetDataManager().get() : nullptr;
    if (!texts) return;
    // An upgradeId in the table lets the text follow the selected upgrade: id "hello" with
    // selection "b" looks for "hello_b" and falls back to "hello" when there is no such text.
    KX::utf8string key = id;
    const KX::LuaVar upgradeId = GetTable().IsTable() ? GetTable().Get("upgradeId") : KX::LuaVar();
    if (upgradeId.IsString()) {
        const KX::utf8string selection = GetLevelHost().GetUpgradeSelection(upgradeId.ToString());
        if (!selection.IsEmpty()) {
            key = id + "_" + selection;
            if (!texts->HasText(key)) key = id;
        }
    }
    // An unknown id leaves the label's present text as it is.
    if (!texts->HasText(key)) return;
    if (KX::Label* message = Message()) message->SetText(texts->GetText(key));
}

// ---------------------------------------------------------------------------
// The frame

void BalloonDialog::BuildFrame(KX::BorderSprite* frame, int width, int height, int tipType, int tipSide, int& heightOut,
                               KX::Pointf* tipPoint, int tipShift, const KX::utf8string& customImage) {
    if (!frame) return;
    // The image and its borders are loaded for a frame that has none or when a custom name is
    // given. An empty name on a frame with an image keeps both, which PlaceAt relies on when it
    // only moves the tip.
    if (!frame->GetImage() || !customImage.IsEmpty()) {
        const KX::utf8string name = FrameImageName(customImage);
        KX::ResourceManager* resources = Resources();
        frame->SetImage(KX::GetImageResource(name));
        frame->SetBorders(BorderProperty(resources, name, "borderLeft"), BorderProperty(resources, name, "borderRight"),
                          BorderProperty(resources, name, "borderTop"),
                          BorderProperty(resources, name, "borderBottom"));
    }
    // Set before the tip is looked at: the inner size below is read back from the frame, and a
    // frame without a tip keeps this size. On the early returns heightOut and tipPoint stay as the
    // caller left them.
    frame->SetSize(static_cast<float>(width), static_cast<float>(height));

    auto* tip = frame->FindChild<KX::Sprite>(KX::utf8string("tip"), true);
    if (!tip) return;
    const std::shared_ptr<KX::Image> image = TipImage(frame, tipType);
    if (!image) return;

    const int left = static_cast<int>(frame->GetBorderLeft());
    const int right = static_cast<int>(frame->GetBorderRight());
    const int top = static_cast<int>(frame->GetBorderTop());
    const int bottom = static_cast<int>(frame->GetBorderBottom());
    const int innerW = static_cast<int>(frame->GetWidth() - static_cast<float>(left + right));
    const int innerH = static_cast<int>(frame->GetHeight() - static_cast<float>(top + bottom));
    // Without a border on every side and some inner area, the tip cannot be fitted to the frame.
    if (left == 0 || innerW == 0 || right == 0 || top == 0 || innerH == 0 || bottom == 0) return;

    const std::shared_ptr<KX::ImageFrame> first = image->GetFirstFrame();
    int tipW = 0;
    // The tip's width cut to its drawn share and rounded up: width 40 with 30 of 60 drawn gives
    // 20. The test avoids a division by zero.
    if (first && first->GetFullWidth() != 0)
        tipW = static_cast<int>(std::ceil(static_cast<float>(first->GetWidth()) * first->GetDrawnWidth() /
                                          static_cast<float>(first->GetFullWidth())));
    // The inner part grows to hold the tip, so the frame can end up wider than asked: inner 10 and
    // tip 20 with borders of 30 give 80.
    const int newInnerW = std::max(innerW, tipW);
    const float newW = static_cast<float>(newInnerW + left + right);
    const float newH = static_cast<float>(innerH + top + bottom);
    // Measured from the frame's middle, with 0 for a centred tip. With inner width 200, borders 30
    // left and 50 right and a tip 40 wide, left gives 20 + 30 - 100 = -50 and right gives 100 -
    // (20 + 50) = 30.
    float tipX = 0.0f;
    if (first && tipSide == TipLeft)
        tipX = first->GetWidth() / 2.0f + left - newInnerW / 2.0f;
    else if (first && tipSide == TipRight)
        tipX = newInnerW / 2.0f - (first->GetWidth() / 2.0f + right);
    tipX = std::trunc(tipX);
    heightOut = static_cast<int>(std::ceil(newH));
    frame->SetSize(newW, newH);

    tip->SetImage(image);
    // The anchor lies kTipOverlap down from the tip's top, so a tip set at the frame's bottom edge
    // reaches into the frame by that much and leaves no gap.
    tip->SetAnchor(KX::AnchorPoint(tip->GetWidth() / 2.0f, kTipOverlap));
    tip->SetX(tipX + static_cast<float>(tipShift));
    tip->SetY(frame->GetLocalBottom());
    // The tip's lowest point from the frame's top left corner. A frame 280 wide and 120 high with
    // tipX -50, no shift and a tip 50 high gives x = -50 + 140 = 90 and y = 170 - kTipOverlap.
    if (tipPoint) {
        tipPoint->x = std::floor(tipX + static_cast<float>(tipShift)) + frame->GetWidth() / 2.0f;
        tipPoint->y = tip->GetHeight() + newH - kTipOverlap;
    }
}

// Builds the frame from the last measured body, rounded up to whole units, and refreshes
// m_TipOffset if the frame gets a tip.
void BalloonDialog::RebuildFrame(int tipShift, const KX::utf8string& customImage, int& frameHeight) {
    BuildFrame(this, static_cast<int>(std::ceil(m_BodyWidth)), static_cast<int>(std::ceil(m_BodyHeight)), m_TipType,
               m_TipSide, frameHeight, &m_TipOffset, tipShift, customImage);
}

// ---------------------------------------------------------------------------
// Layout

void BalloonDialog::ArrangeContents(float width, bool measureOnly) {
    KX::Label* message = Message();
    SpriteExt* portrait = Portrait();
    const float pw = portrait ? portrait->GetWidth() : 0.0f;
    const float s = message ? message->GetScaleY() : 1.0f;
    const float labelWidth = message ? message->GetWidth() : 0.0f;

    // The content's size as seen from the balloon; no node or an empty box counts as 0 and adds no
    // height below.
    float cw = 0.0f;
    float ch = 0.0f;
    if (m_Content) {
        const KX::BoundingBox box = m_Content->GetBoundingRectRelativeTo(true, true, this);
        if (!box.IsEmpty()) {
            cw = box.maxX - box.minX;
            ch = box.maxY - box.minY;
        }
    }

    // The widest of label, content and the asked width, so -1 asks for nothing: label 300 and
    // content 420 give 420.
    float w = std::max(labelWidth, std::max(cw, width));
    // Before the balloon has seen the screen there is no width to keep to.
    if (m_ScreenRect[2] > 0.0f && w > m_ScreenRect[2]) w = m_ScreenRect[2];
    // The label's limit is only ever raised here. When the screen's width cuts w below the label's
    // present width, the label's width is used; a caller that wants a narrower label has to set
    // its limit first.
    if (w > labelWidth) {
        if (message) message->SetMaxWidth(w);
    } else {
        w = labelWidth;
    }
    // With side padding 40, label scale 0.5, w 600 and a portrait 100 wide this is 80 + 300 + 100
    // = 480.
    m_BodyWidth = std::min(2.0f * m_SidePadding + s * w + pw, kMaxBodyWidth);

    const KX::LuaVar table = GetTable();
    const KX::LuaVar offset = table.IsTable() ? table.Get("contentOffsetY") : KX::LuaVar();
    const float co = offset.IsNumber() ? static_cast<float>(offset.ToNumber()) : 0.0f;
    const KX::LuaVar forced = table.IsTable() ? table.Get("forcedHeight") : KX::LuaVar();
    bool tallPortrait = false;
    // A forced height replaces all measuring of text, content and portrait, and the content's y is
    // then the table's offset alone.
    if (forced.IsNumber()) {
        m_BodyHeight = static_cast<float>(forced.ToNumber());
        if (m_Content) m_Content->SetY(co);
    } else {
        // h runs to the bottom of the text, and content starts a little above it. Top padding 20,
        // a text 100 high at scale 1 and content 60 high give h = 120 - 40 = 80; with bottom
        // padding 30 and no offsets the body is 20 + 30 + 80 + 60 = 190.
        float h = m_TopPadding;
        if (message) {
            // Set afresh because the centring below moves the label down from where it stands;
            // without this, repeated layouts would add up.
            message->SetY(m_TopPadding);
            if (message->GetHeight() > 0.0f) h = message->GetHeight() * s + message->GetY();
        }
        if (ch > 0.0f) h -= kContentRise * s;
        const float contentY = m_ContentY + h + co;
        if (m_Content) m_Content->SetY(contentY);
        m_BodyHeight = m_TopPadding + m_BottomPadding + (ch > 0.0f ? contentY + ch : h);
        if (portrait && portrait->GetHeight() + kPortraitMargin > m_BodyHeight) {
            m_BodyHeight = portrait->GetHeight() + kPortraitMargin;
            tallPortrait = true;
        }
    }

    const KX::LuaVar custom = table.IsTable() ? table.Get("customImage") : KX::LuaVar();
    int frameHeight = 0;
    RebuildFrame(0, custom.IsString() ? custom.ToString() : KX::utf8string(), frameHeight);
    // The widening needs just the size and the tip offset; text centring, pivot and portrait wait
    // for the final layout.
    if (measureOnly) return;

    if (message) {
        // Stays 0 when BuildFrame stopped before the tip and left frameHeight at 0. Otherwise a
        // frame and body of 190 with top padding 20 give 20, and the text moves down by 10.
        const float extra = std::max(0.0f, static_cast<float>(frameHeight) - (m_BodyHeight - m_TopPadding));
        message->SetY(std::floor(message->GetY() + extra / 2.0f));
    }
    // The pivot is the tip's point, so this has to follow the rebuild that refreshed m_TipOffset.
    SetPivot(KX::AnchorPoint(m_TipOffset));

    if (portrait) {
        // The gap above and below the portrait also serves at its side: a frame 300 high with a
        // portrait of 200 by 200 gives 50. The portrait then goes to the left edge plus 250 and
        // the text moves right by 100 + 25.
        const float d = (GetHeight() - portrait->GetHeight()) / 2.0f;
        portrait->SetX(GetLocalLeft() + d + portrait->GetWidth());
        portrait->SetY(GetHeight() / 2.0f - 4.0f);
        if (message) {
            message->SetX(portrait->GetWidth() / 2.0f + d / 2.0f);
            if (tallPortrait) message->SetY(portrait->GetY() - message->GetHeight() / 2.0f);
        }
    }
}

// ---------------------------------------------------------------------------
// Placing

void BalloonDialog::PlaceByTarget(float dx, float dy) {
    // Puts the tip's point on the target whatever the anchor: target (500, 400), anchor (0, 0) and
    // tip offset (140, 170) give (360, 230). Floor keeps the location on whole units.
    const KX::Pointf anchor = GetAnchor().GetPoint();
    SetLocation(std::floor(m_Target.x + anchor.x - m_TipOffset.x + dx),
                std::floor(m_Target.y + anchor.y - m_TipOffset.y + dy));
}

// Negative when the top edge lies above the screen's, with one unit as margin: target y 150, tip
// offset 170 and screen top 0 give -21. The anchor that OnShow added to the stored rectangle is
// taken off again.
float BalloonDialog::DistanceBelowScreenTop() const {
    // The top edge lies at target.y - tipOffset.y whatever the anchor.
    return m_Target.y - m_TipOffset.y - 1.0f - (m_ScreenRect[1] - m_ScreenAnchor.y);
}

// Places the balloon by its target and, if it rises above the screen or has too many lines, widens
// the text step by step, since fewer lines make a lower balloon. It needs the screen rectangle
// from OnShow and a finished layout.
void BalloonDialog::CalculateVerticalPosition() {
    PlaceByTarget(0.0f, 0.0f);
    // A target of exactly (0, 0) counts as not set yet, as when OnShow runs before the first
    // PlaceAt.
    if (m_Target.x == 0.0f && m_Target.y == 0.0f) return;

    const KX::LuaVar minWidth =
        GetTable().IsTable() ? GetTable().GetGlobals().Get("defaultMessageBalloonWidth") : KX::LuaVar();
    const float minW = minWidth.IsNumber() ? static_cast<float>(minWidth.ToNumber()) : 0.0f;
    const float savedScaleY = GetScaleY();
    SetScaleY(1.0f);
    // Sizes are measured at a vertical scale of 1; the destructor puts the former scale back on
    // whichever return is taken.
    struct RestoreScale {
        BalloonDialog* balloon;
        float scale;
        ~RestoreScale() { balloon->SetScaleY(scale); }
    } restore{this, savedScaleY};

    float top = DistanceBelowScreenTop();
    bool above = m_RestrictScreenPosition && top < 0.0f;
    if (!above && m_MaxLineCount < 1) return;

    KX::Label* message = Message();
    auto lineCount = [message] { return message ? message->GetLineCount() : 0; };
    SpriteExt* portrait = Portrait();
    const float pw = portrait ? portrait->GetWidth() : 0.0f;
    int lines = lineCount();
    // Widening cannot make a single line any lower, so such a balloon is moved down by the missing
    // distance instead.
    if (!(above && lines > 1) && !(lines > m_MaxLineCount)) {
        if (above) PlaceByTarget(0.0f, -top);
        return;
    }

    const float labelScale = message ? message->GetScaleX() : 1.0f;
    float w = std::max(minW, message ? message->GetWidth() : 0.0f);
    float bestW = 0.0f;
    int bestLines = -1;
    // Each round tests the present layout first and widens after that, so the tests see sizes and
    // a tip offset that belong together.
    for (int round = 0;; ++round) {
        top = DistanceBelowScreenTop();
        above = m_RestrictScreenPosition && top < 0.0f;
        lines = lineCount();
        if (!above && !(lines > m_MaxLineCount)) {
            ArrangeContents((message ? message->GetWidth() : 0.0f) + pw, false);
            return;
        }
        // One line is the least there can be, so the widening ends here even if the balloon still
        // rises too high.
        if (lines <= 1) {
            ArrangeContents(w, false);
            return;
        }
        // Keeps the narrowest width that reached the fewest lines: 5 lines at 400, 4 at 450 and 4
        // at 460 leave 450.
        if (bestLines == -1 || lines < bestLines) {
            bestLines = lines;
            bestW = w;
        }
        if (labelScale * w > kMaxWidenedWidth || labelScale <= 0.0f || round >= kMaxWidenRounds) {
            if (KX::Log* log = KX::GetLog()) {
                log->SetLocation(__FILE__, "BalloonDialog::CalculateVerticalPosition", __LINE__);
                log->Printf("-- balloon too wide!!: %.1f - %d", static_cast<double>(w), lines);
            }
            // Set before the layout because ArrangeContents would keep the wider label it finds.
            if (message) message->SetMaxWidth(bestW);
            if (above) PlaceByTarget(0.0f, -top);
            ArrangeContents(bestW, false);
            return;
        }
        w += kWidenStep;
        // The new width can change the height and with it the tip offset, so the balloon is placed
        // again before the next test.
        ArrangeContents(w, true);
        PlaceByTarget(0.0f, 0.0f);
    }
}

// The target is the position plus the screen point in the parent's space plus the table's offset:
// (10, 0), a converted (300, 200) and offset (0, -20) give (310, 180). The horizontal correction
// comes last because widening changes the body's edges.
void BalloonDialog::PlaceAt(const KX::Pointf& position, const KX::Pointf& screenPoint) {
    KX::GameNode* parent = GetParent();
    const KX::Pointf p = parent ? parent->GlobalToLocal(screenPoint.x, screenPoint.y) : screenPoint;
    double ox = 0.0;
    double oy = 0.0;
    const KX::LuaVar offset = GetTable().IsTable() ? GetTable().Get("offset") : KX::LuaVar();
    if (offset.IsTable()) offset.ReadPoint(ox, oy);
    m_Target = KX::Pointf(std::floor(position.x + p.x + static_cast<float>(ox)),
                          std::floor(position.y + p.y + static_cast<float>(oy)));
    CalculateVerticalPosition();
    // The final layout may have changed m_TipOffset since the last placing, so the tip is put on
    // the target once more.
    PlaceByTarget(0.0f, 0.0f);

    // Without a screen seen yet there is nothing to stay inside.
    if (!m_RestrictScreenPosition || !(m_ScreenRect[2] > 0.0f)) return;
    // The body's edges from its anchor, against the screen's edges.
    const float bodyLeft = GetX() - GetAnchor().GetPoint().x;
    const float bodyRight = bodyLeft + GetWidth();
    const float screenLeft = m_ScreenRect[0] - m_ScreenAnchor.x;
    const float screenRight = screenLeft + m_ScreenRect[2];
    float dx = 0.0f;
    // The left side is tested first, so a body wider than the screen is lined up with the left
    // edge.
    if (screenLeft > bodyLeft)
        dx = screenLeft - bodyLeft;
    else if (bodyRight > screenRight)
        dx = screenRight - bodyRight;
    else
        return;
    SetX(GetX() + dx);
    // The tip moves against the body, so it still points at the target: a body from 900 to 1300 on
    // a screen ending at 1200 moves by -100 and its tip by +100.
    m_TipShift += std::floor(-dx);
    int frameHeight = 0;
    // The empty name keeps the frame's present image and borders.
    RebuildFrame(static_cast<int>(m_TipShift), KX::utf8string(), frameHeight);
    SetPivot(KX::AnchorPoint(m_TipOffset));
}

// ---------------------------------------------------------------------------
// Showing and hiding

void BalloonDialog::OnShow() {
    // Holds a reference while AddChild moves the balloon from one parent to another.
    const KX::SmartPtr<KX::GameNode> hold(this);
    KX::Scene* scene = KX::Application::GetMainActiveScene();
    // Without a matching layer this stays null and the balloon remains under its present parent. A
    // "dialog" balloon with no active scene also falls back to the level.
    KX::GameNode* newParent = nullptr;
    if (m_BubbleLayer == "dialog" && scene)
        newParent = scene->GetDialogLayer();
    else if (Level* level = GetCurrentLevel())
        newParent = level->GetLayer(kBalloonLayer);
    if (newParent && newParent != GetParent()) newParent->AddChild(this);

    // The children take no input until OnShowEnd, so nothing in the balloon can be pressed during
    // the animation.
    SetChildrenInputActive(false);
    if (KX::Label* message = Message()) {
        message->SetMaxWidth(std::min(message->GetMaxWidth(), kMaxLabelWidth));
        message->SetFlag(KX::roundPos, false);
    }
    // Recorded before ArrangeContents moves the node, so later layouts start from this y and do
    // not add to their own result.
    m_ContentY = m_Content ? m_Content->GetY() : 0.0f;

    KX::Application* app = GetApp();
    KX::GameWindowAbstract* window = app ? app->GetGameWindow().get() : nullptr;
    KX::GameNode* parent = GetParent();
    // The screen's left, top, width and height in the parent's space, with the anchor added to the
    // first two. It has to follow the change of parent, whose matrix it uses, and come before the
    // layout, which limits the width by it.
    if (window) {
        KX::Matrix3x3 toLocal;
        if (parent) parent->GetScreenToLocalMatrix(toLocal);
        const KX::Pointf anchor = GetAnchor().GetPoint();
        m_ScreenAnchor = anchor;
        const KX::Pointf a = toLocal.Apply(0.0f, 0.0f);
        const KX::Pointf b = toLocal.Apply(window->GetUnitWidth(), window->GetUnitHeight());
        m_ScreenRect[0] = a.x + anchor.x;
        m_ScreenRect[1] = a.y + anchor.y;
        m_ScreenRect[2] = b.x - a.x;
        m_ScreenRect[3] = b.y - a.y;
    }

    ArrangeContents(-1.0f, false);
    CalculateVerticalPosition();
    RunAnimation(m_ShowAnimation, 0);
    QueueAtAnimationEnd("onShowEnd");
}

void BalloonDialog::OnShowEnd() {
    SetChildrenInputActive(true);
    // Letting go of the finished animation keeps a later RunAnimation from cancelling it.
    m_Animation = nullptr;
    m_AnimationEnd = nullptr;
}

void BalloonDialog::OnHide(int32_t delayMs) {
    // A second hide would cancel the running one and start its delay and animation over.
    if (m_Hiding) return;
    m_Hiding = true;
    SetChildrenInputActive(false);
    RunAnimation(m_HideAnimation, delayMs);
    QueueAtAnimationEnd("onHideEnd");
}

// Has to follow RunAnimation, which sets m_Animation and clears the old end call. The hook is
// looked up now, so a change to the table after this does not affect the queued call.
void BalloonDialog::QueueAtAnimationEnd(const char* hook) {
    if (!m_Animation) return;
    // After the whole animation: on a group, AtEnd would run beside its contents.
    m_AnimationEnd = MakeLuaCallModifier(this, GetTable().Get(hook));
    m_Animation->AtEndNow(m_AnimationEnd);
}

void BalloonDialog::OnHideEnd() {
    // The owner's callback may drop its reference to the balloon, which is still used below.
    const KX::SmartPtr<KX::GameNode> hold(this);
    const KX::LuaVar table = GetTable();
    const KX::LuaVar owner = table.IsTable() ? table.Get("owner") : KX::LuaVar();
    // Nil and false count as no owner. An owner with removeMessageDialog gets itself and the
    // dialogId, before the balloon is marked for removal.
    if (owner.HasValue() && !(owner.IsBoolean() && !owner.ToBoolean())) {
        const KX::LuaVar remove = owner.IsTable() ? owner.Get("removeMessageDialog") : KX::LuaVar();
        if (remove.HasValue() && !(remove.IsBoolean() && !remove.ToBoolean()))
            remove.Call(owner, table.Get("dialogId"));
    }
    SetObsolete(true);
    m_Animation = nullptr;
    m_AnimationEnd = nullptr;
}

// Replaces the running animation by one of the given kind. The delay is used by DialogPopout and
// by the default case.
void BalloonDialog::RunAnimation(int32_t kind, int32_t delayMs) {
    if (m_Animation) {
        // A cancelled group runs what waits for its end at once: the show's
        // end would turn the children's input back on during the hide.
        if (m_AnimationEnd) m_AnimationEnd->SetDone(true);
        KX::AnimTree::CancelModifier(m_Animation);
        m_Animation = nullptr;
    }
    m_AnimationEnd = nullptr;
    switch (kind) {
        case DialogPopin: m_Animation = Effects::PopDialogIn(this); break;
        case DialogPopout: m_Animation = Effects::PopDialogOut(this, delayMs); break;
        case Popin:
        case Popout: m_Animation = Effects::Pop(this, 0, 0, false, true, false, false); break;
        // No animation still makes a group holding just the delay, because the end hook needs
        // something to wait for: hiding with "none" and 500 ms calls onHideEnd after that time.
        default: {
            std::shared_ptr<KX::ModifierGroup> group = Effects::NewAnimationGroup(KX::utf8string("Delay ") + GetName());
            group->AtEnd(KX::CreateDelayModifier(delayMs));
            m_Animation = group;
            break;
        }
    }
}

// The balloon's table goes along with the function because hooks such as onHideEnd are methods
// that need the balloon they belong to.
std::shared_ptr<KX::Modifier> BalloonDialog::MakeLuaCallModifier(BalloonDialog* balloon, const KX::LuaVar& function) {
    auto call = std::make_shared<KX::ModifierLuaFunction>(balloon ? balloon->GetTable() : KX::LuaVar(), function);
    if (balloon) call->SetClient(balloon);
    return call;
}

// ---------------------------------------------------------------------------
// Lua

void BalloonDialog::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::LuaVar classTable = KX::DefineLuaClass<SpriteExt>(state, "BalloonDialog", "SpriteExt");
    RegisterLuaMethods(classTable);
}

void BalloonDialog::RegisterLuaMethods(KX::LuaVar& classTable) {
    // The class table derives from SpriteExt alone, so the methods of the second base are added to
    // it directly.
    KX::iInputListener::RegisterLuaMethods(classTable);
    using B = BalloonDialog;
    // A number, or a flag for the default animation against none.
    auto animationKind = [](const KX::LuaVar& value, int32_t on, int32_t& out) {
        // Numbers are stored unchecked, and RunAnimation treats an unknown kind like none. Values
        // of other types leave the setting as it was.
        if (value.IsNumber())
            out = static_cast<int32_t>(value.ToNumber());
        else if (value.IsBoolean())
            out = value.ToBoolean() ? on : AnimationNone;
    };
    // minWidth and minHeight are the measured body itself, so a script's value lasts until the
    // next ArrangeContents. The padding and line count setters just store; they show with the next
    // layout or placing.
    KX::LuaClassBinder<B> bind(classTable.GetState(), classTable);
    bind.Property(
            "doPopIn", [](B* b) { return b->m_ShowAnimation; },
            [animationKind](B* b, const KX::LuaVar& v) { animationKind(v, DialogPopin, b->m_ShowAnimation); })
        .Property(
            "doPopOut", [](B* b) { return b->m_HideAnimation; },
            [animationKind](B* b, const KX::LuaVar& v) { animationKind(v, DialogPopout, b->m_HideAnimation); })
        .Member("minWidth", &B::m_BodyWidth)
        .Member("minHeight", &B::m_BodyHeight)
        .Getter("contents", [](B* b) { return b->m_Content ? b->m_Content->GetTable() : KX::LuaVar(); })
        .Member("restrictScreenPosition", &B::m_RestrictScreenPosition)
        .Setter("textId", [](B* b, const KX::utf8string& id) { b->SetTextId(id); })
        .Setter("topPadding", [](B* b, float v) { b->m_TopPadding = v; })
        .Setter("sidePadding", [](B* b, float v) { b->m_SidePadding = v; })
        .Setter("bottomPadding", [](B* b, float v) { b->m_BottomPadding = v; })
        .Setter("maxLineCount", [](B* b, int32_t v) { b->m_MaxLineCount = v; })
        .Method("onShow", [](B* b) { b->OnShow(); })
        .Method("onShowEnd", [](B* b) { b->OnShowEnd(); })
        .Method("onHide", [](B* b, int32_t delay) { b->OnHide(delay); })
        .Method("onHideEnd", [](B* b) { b->OnHideEnd(); });
}
