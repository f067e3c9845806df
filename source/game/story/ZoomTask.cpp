/*
 * Runs zooms by stepping modifiers from the task's own timer. Setup reads the easing and the
 * target, OnStart turns them into moves and scales through MakeModifiers, and UpdateTimer advances
 * these until the duration is over. SetZoomTask and RemoveZoomTask are separate objects that share
 * one static record of the level's earlier place: the first writes it and raises the controller's
 * keep flags, the second reads it and clears the flags at its finish.
 */
#include "source/game/story/ZoomTask.h"

#include "engine/core/Log.h"
#include "engine/framework/Application.h"
#include "engine/framework/GameWindowAbstract.h"
#include "engine/graphics/GraphicsSettings.h"
#include "engine/modifiers/ModifierLocationLine.h"
#include "engine/modifiers/ModifierScale.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/level/GameWindowSize.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/level/LuaFields.h"
#include "source/game/app/MazApp.h"
#include "source/game/shift/level/MazLevel.h"

namespace {

// A missing or unknown name falls through to the linear curve.
KX::Easing EasingNamed(const KX::utf8string& name) {
    if (name == "easeIn") return KX::Easing(&KX::EaseFlat, &KX::EaseLinear);
    if (name == "easeOut") return KX::Easing(&KX::EaseLinear, &KX::EaseFlat);
    if (name == "easeInOut") return KX::Easing(&KX::EaseQuad, &KX::EaseQuad);
    return KX::Easing(&KX::EaseLinear, &KX::EaseLinear);
}

// Skips the empty slots of nodes that do not exist, and modifiers that have already finished.
void Step(const std::shared_ptr<KX::Modifier>& modifier, int ms) {
    if (modifier && !modifier->IsFinishedBit()) modifier->Tick(ms);
}

}  // namespace

// --- ZoomTask ---------------------------------------------------------------

ZoomTask::ZoomTask() { BindLuaClass("ZoomTask"); }

ZoomTask::~ZoomTask() = default;

// Built on first use and then kept at the origin and scale 1 until a zoom in writes to it.
ZoomTask::PreZoom& ZoomTask::PreZoomStore() {
    static PreZoom store;
    return store;
}

void ZoomTask::Setup(const KX::LuaVar& description) {
    Task::Setup(description);
    m_Easing = EasingNamed(TextField(description, "ease"));
}

// The duration and easing are read here, so both must be set before OnStart. A move from (0, 0) to
// (0, -50) drives y only and leaves x free for others to change.
std::shared_ptr<KX::Modifier> ZoomTask::MakeMove(KX::GameNode* node, float x, float y) {
    const KX::Pointf from = node->GetLocation();
    auto move = std::make_shared<KX::ModifierLocationLine>(from.x, from.y, x, y, GetTimer().GetDuration(), m_Easing);
    move->setX = from.x != x;
    move->setY = from.y != y;
    move->SetClient(node);
    return move;
}

std::shared_ptr<KX::Modifier> ZoomTask::MakeScale(KX::GameNode* node, float scale) {
    auto* settings = dynamic_cast<KX::GraphicsSettings*>(node);
    // A node without graphics settings has no scale to read, so its change is taken to start from
    // 1.
    const float from = settings ? settings->GetScaleX() : 1.0f;
    auto change = std::make_shared<KX::ModifierScale>(from, scale, GetTimer().GetDuration(), m_Easing, 1);
    change->SetClient(node);
    return change;
}

void ZoomTask::MakeModifiers(KX::Pointf levelAt, float levelScale, KX::Pointf layersAt, float layersScale) {
    Level* level = GetCurrentLevel();
    if (!level) {
        KX_LOG_WARNING("A zoom task started outside a level; it only waits");
        return;
    }
    m_LevelMove = MakeMove(level, levelAt.x, levelAt.y);
    m_LevelScale = MakeScale(level, levelScale);
    for (int i = 0; i < kLayerCount; ++i) {
        KX::GameNode* layer = level->GetLayer(kLayers[i]);
        m_LayerMoves[i] = layer ? MakeMove(layer, layersAt.x, layersAt.y) : nullptr;
    }
    for (int i = 0; i < kLayerCount; ++i) {
        KX::GameNode* layer = level->GetLayer(kLayers[i]);
        m_LayerScales[i] = layer ? MakeScale(layer, layersScale) : nullptr;
    }
}

// The modifiers step before the timer, so the call that ends the task has still applied its
// milliseconds to the view. The corner widgets are laid out between the two, once the level and
// layers have their new places.
bool ZoomTask::UpdateTimer(int ms) {
    Step(m_LevelMove, ms);
    Step(m_LevelScale, ms);
    for (const auto& move : m_LayerMoves) Step(move, ms);
    for (const auto& scale : m_LayerScales) Step(scale, ms);
    if (MazLevel* controller = MazLevel::GetCurrent()) controller->LayoutCornerWidgets();
    return Task::UpdateTimer(ms);
}

void ZoomTask::RegisterLuaClass(KX::LuaState* state) { KX::DefineLuaClass<Task>(state, "ZoomTask", "Task"); }

// --- SetZoomTask ------------------------------------------------------------

SetZoomTask::SetZoomTask() { BindLuaClass("SetZoomTask"); }

SetZoomTask::~SetZoomTask() = default;

void SetZoomTask::Setup(const KX::LuaVar& description) {
    ZoomTask::Setup(description);
    const KX::LuaVar amount = TableField(description, "zoomAmount");
    if (amount.IsNumber()) m_ZoomAmount = static_cast<float>(amount.ToNumber());
    // A missing amount ends up here too, as the field starts at 0; it then means no enlargement,
    // not a view shrunk to nothing.
    if (m_ZoomAmount == 0.0f) m_ZoomAmount = 1.0f;
    const KX::LuaVar offset = TableField(description, "widescreenVerticalOffset");
    if (offset.IsNumber()) m_WidescreenVerticalOffset = static_cast<float>(offset.ToNumber());
    const KX::LuaVar at = TableField(description, "zoomAt");
    if (at.HasValue()) {
        // Accepts both {x = 100, y = 200} and {100, 200}, the named key first. A coordinate that
        // is not a number becomes 0.
        auto coordinate = [&at](const char* key, int index) {
            if (!at.IsTable()) return 0.0f;
            KX::LuaVar value = at.Get(key);
            if (!value.IsNumber()) value = at.Get(index);
            return value.IsNumber() ? static_cast<float>(value.ToNumber()) : 0.0f;
        };
        m_ZoomAt = KX::Pointf(coordinate("x", 1), coordinate("y", 2));
    }
}

bool SetZoomTask::OnStart() {
    MazLevel* controller = MazLevel::GetCurrent();
    // The layout must come first, so that the place compared and stored below is the current one.
    if (controller) controller->Layout();
    Level* level = GetCurrentLevel();
    if (level && (level->GetX() != 0.0f || level->GetY() != 0.0f || level->GetScaleX() != 1.0f)) {
        PreZoomStore().location = level->GetLocation();
        PreZoomStore().scale = KX::Pointf(level->GetScaleX(), level->GetScaleY());
        if (controller) {
            controller->SetKeepPosition(true);
            controller->SetKeepScale(true);
        }
    }
    const KX::Pointf window = GameWindowUnitSize();
    const float w = window.x;
    const float h = window.y;
    // Written as a negated test so that a NaN size is refused as well, before the division by the
    // height.
    if (!(w > 0.0f) || !(h > 0.0f)) {
        KX_LOG_WARNING("A zoom needs a window with a positive unit size; this one only waits");
        return true;
    }
    // Widens the zoom by how much wider than 4:3 the window is. At 1600 by 900 the factor is 1600
    // / 1200, so an amount of 2 becomes about 2.67; at 1024 by 768 it is 1. GetZoomAmount returns
    // the corrected value from here on.
    m_ZoomAmount *= w / (h * 4.0f / 3.0f);
    // A layer point p appears at target + amount * p, so this puts zoomAt at half the window. The
    // vertical offset adds nothing at 4:3; at 1600 by 900 with an offset of 1 it adds (900 - 1200)
    // * 0.5 = -150.
    const float targetX = w * 0.5f - m_ZoomAmount * m_ZoomAt.x;
    const float targetY =
        h * 0.5f - m_ZoomAmount * m_ZoomAt.y + (h - w * 3.0f / 4.0f) * m_WidescreenVerticalOffset * 0.5f;
    MakeModifiers(KX::Pointf(0.0f, 0.0f), 1.0f, KX::Pointf(targetX, targetY), m_ZoomAmount);
    return true;
}

void SetZoomTask::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<ZoomTask>(state, "SetZoomTask", "ZoomTask");
}

// --- RemoveZoomTask ---------------------------------------------------------

RemoveZoomTask::RemoveZoomTask() { BindLuaClass("RemoveZoomTask"); }

RemoveZoomTask::~RemoveZoomTask() = default;

bool RemoveZoomTask::OnStart() {
    const PreZoom& before = PreZoomStore();
    MakeModifiers(before.location, before.scale.x, KX::Pointf(0.0f, 0.0f), 1.0f);
    return true;
}

// The flags are cleared only now, because a layout during the zoom out could otherwise overwrite
// the level's place while the modifiers are still driving it.
void RemoveZoomTask::OnFinish() {
    if (MazLevel* controller = MazLevel::GetCurrent()) {
        controller->SetKeepPosition(false);
        controller->SetKeepScale(false);
    }
}

void RemoveZoomTask::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<ZoomTask>(state, "RemoveZoomTask", "ZoomTask");
}
