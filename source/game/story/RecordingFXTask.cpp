/*
 * Shows or removes a recording frame drawn over the level. Setup reads the switch, and OnStart
 * acts on it once, through Show or Hide. The two halves share no pointers: Show gives its nodes
 * fixed names, and Hide, which may run in another task object, finds them again by those names
 * below layer 9. Show also moves that layer out of the level to the node OverlayParent finds, and
 * Hide hands it back.
 */
#include "source/game/story/RecordingFXTask.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/framework/Application.h"
#include "engine/framework/GameTree.h"
#include "engine/framework/GameWindowAbstract.h"
#include "engine/math/AnchorPoint.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/WidgetServices.h"
#include "source/cm/level/GameWindowSize.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/level/LuaFields.h"
#include "source/cm/objects/Animation.h"
#include "source/cm/objects/SpriteExt.h"
#include "source/game/app/MazApp.h"

namespace {

constexpr float kPi = 3.14159265358979323846f;
const char* const kBorderImage = "live_square_back:gamescene_ui_compressed";
const char* const kLinesImage = "live_square:gamescene_ui_compressed";
const char* const kIconImage = "live_text:ui";
const KX::utf8string kLinesName("recordingLines");
const KX::utf8string kIconName("recordingIcon");
const KX::utf8string kIconSection("ui");
const KX::utf8string kIconAnimation("live_text");
constexpr int32_t kIconFrameMs = 500;

struct Corner {
    const char* name;
    // The corner's position as a share of the window's width and height.
    float atWidth;
    float atHeight;
    float rotation;
};
// Going round the screen from the top left, the same image is turned a quarter turn further at
// each corner: pi / 2 at the top right, pi at the bottom right, 3 * pi / 2 at the bottom left. In
// a window of 1024 by 768 units the last entry lands at (1024, 768). Show and Hide both walk this
// table, so the names here are what ties them together.
constexpr Corner kCorners[] = {
    {"recordingTLBorder", 0.0f, 0.0f, 0.0f},
    {"recordingTRBorder", 1.0f, 0.0f, kPi / 2.0f},
    {"recordingBLBorder", 0.0f, 1.0f, 3.0f * kPi / 2.0f},
    {"recordingBRBorder", 1.0f, 1.0f, kPi},
};

KX::Application* App() { return GetApp(); }

// Where the overlay hangs while it is up: the game tree root's first child's
// first child; null when the tree is not that deep.
KX::GameNode* OverlayParent() {
    KX::Application* app = App();
    KX::GameNode* root = app ? app->GetTreeRoot().Get() : nullptr;
    KX::GameNode* first = root ? root->GetFirstChild() : nullptr;
    return first ? first->GetFirstChild() : nullptr;
}

// Looks the layer up through the level each time. Hide relies on the level still finding it while
// it hangs elsewhere.
KX::GameNode* Layer9() {
    Level* level = GetCurrentLevel();
    return level ? level->GetLayer(9) : nullptr;
}

}  // namespace

RecordingFXTask::RecordingFXTask() { BindLuaClass("RecordingFXTask"); }

RecordingFXTask::~RecordingFXTask() = default;

void RecordingFXTask::Setup(const KX::LuaVar& description) {
    Task::Setup(description);
    const KX::LuaVar show = TableField(description, "showFX");
    // A missing key or a value of another type leaves the switch as it was, on by default.
    if (show.IsBoolean()) m_ShowFX = show.ToBoolean();
}

bool RecordingFXTask::OnStart() {
    if (m_ShowFX) {
        Show();
    } else {
        Hide();
    }
    return true;
}

void RecordingFXTask::Show() {
    const KX::Pointf window = GameWindowUnitSize();
    KX::GameNode* layer = Layer9();
    KX::GameNode* parent = OverlayParent();
    // Both nodes are checked before anything is changed, so a failed show leaves the layer where
    // it was.
    if (!layer || !parent) {
        KX_LOG_WARNING(
            "The recording overlay needs the level's layer 9 and a game tree two levels deep; nothing is shown");
        return;
    }
    KX::GameNode::MoveToParentAtScreenPosition(parent, layer, false);
    // With the layer at the origin and at scale 1, the window positions computed below can be used
    // directly as positions in the layer.
    layer->SetLocation(0.0f, 0.0f);
    if (auto* settings = dynamic_cast<KX::GraphicsSettings*>(layer)) settings->SetUniformScale(1.0f);

    for (const Corner& corner : kCorners) {
        const KX::utf8string name(corner.name);
        // A corner that is already up is kept, so showing twice does not stack a second frame on
        // the first.
        if (layer->FindChild(name, true)) continue;
        KX::SmartPtr<KX::Sprite> border(new KX::Sprite(window.x * corner.atWidth, window.y * corner.atHeight,
                                                       KX::GetImageResource(KX::utf8string(kBorderImage))));
        border->SetName(name);
        border->SetAnchorKind(KX::AnchorPoint::TopLeft);
        KX::SmartPtr<KX::Sprite> lines(new KX::Sprite(0.0f, 0.0f, KX::GetImageResource(KX::utf8string(kLinesImage))));
        lines->SetName(kLinesName);
        lines->SetAnchorKind(KX::AnchorPoint::TopLeft);
        // The lines sit at the border's own origin and, as its child, turn with it.
        border->AddChild(lines.Get());
        if (corner.rotation != 0.0f) border->SetRotation(corner.rotation);
        layer->AddChild(border.Get());
    }

    if (!layer->FindChild(kIconName, true)) {
        // The same distance is used from the left and from the top: 25 units each in a window 1000
        // units wide.
        const float margin = window.x * 0.025f;
        KX::SmartPtr<SpriteExt> icon(new SpriteExt(margin, margin, KX::GetImageResource(KX::utf8string(kIconImage))));
        icon->SetName(kIconName);
        icon->SetAnchorKind(KX::AnchorPoint::TopLeft);
        layer->AddChild(icon.Get());
        icon->SetDefaultSection(kIconSection);
        icon->SetBaseAnimation(kIconAnimation);
        Animation live;
        live.animation = kIconAnimation;
        live.cycles = -1;
        live.frameTime = kIconFrameMs;
        live.whenFinished = Animation::kStay;
        live.playbackType = Animation::kPlayDefault;
        live.flipped = false;
        live.playDuringStory = Animation::kStoryUnset;
        icon->PlayAnimation(live);
    }
}

void RecordingFXTask::Hide() {
    KX::GameNode* layer = Layer9();
    if (!layer) {
        KX_LOG_WARNING("The recording overlay has no layer 9 to take down");
        return;
    }
    for (const Corner& corner : kCorners) {
        // A corner that was never put up is passed over, so hiding without a show before it does
        // no harm.
        if (KX::GameNode* border = layer->FindChild(KX::utf8string(corner.name), true)) border->SetObsolete(true);
    }
    if (KX::GameNode* icon = layer->FindChild(kIconName, true)) icon->SetObsolete(true);
    if (Level* level = GetCurrentLevel()) {
        // The parent is compared first, so a layer that never left the level is not moved.
        if (layer->GetParent() != level) KX::GameNode::MoveToParentAtScreenPosition(level, layer, false);
    }
}

void RecordingFXTask::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Task>(state, "RecordingFXTask", "Task");
}
