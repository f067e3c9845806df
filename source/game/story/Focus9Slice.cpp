/*
 * Drives an overlay whose stretched nine-slice frame leaves one window open around a followed
 * node. Show picks the image and starts the window's opening animation, Tick turns the invisible
 * window sprite's position and animated scale into the frame's layout, and Hide plays the closing
 * before the node is hidden. The modifiers change only alpha and the window's scale, so the
 * opening reaches the frame through Tick. m_RestorePoint links ShowTargetInFront to the later Hide
 * or SetFollowTarget that undoes the move.
 */
#include "source/game/story/Focus9Slice.h"

#include "engine/core/Log.h"
#include "engine/framework/AnimTree.h"
#include "engine/framework/Application.h"
#include "engine/framework/GameWindowAbstract.h"
#include "engine/framework/Scene.h"
#include "engine/framework/SceneManager.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/ImageFrame.h"
#include "engine/io/ResourceManager.h"
#include "engine/math/AnchorPoint.h"
#include "engine/modifiers/Easing.h"
#include "engine/modifiers/ModifierAlpha.h"
#include "engine/modifiers/ModifierFunction.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierScale.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/BorderSprite.h"
#include "engine/widgets/WidgetServices.h"
#include "source/cm/actors/Character.h"
#include "source/cm/level/GameWindowSize.h"
#include "source/cm/level/Level.h"
#include "source/game/app/MazApp.h"
#include "source/game/places/SeatingConstants.h"

namespace {

constexpr float kBorder = 8.0f;
constexpr int kFadeMs = 500;
// Indexed by mode, so the order follows kFocus, kAngel, kDevil; kCustom has no entry, which is why
// ModeImage refuses it.
const char* const kModeImageNames[] = {"focus9slice_focus", "focus9slice_angel", "focus9slice_devil"};
const char* const kLightRayLibrary = "particles/effects";
const char* const kLightRayEmitter = "LightRay";

KX::Easing EaseOut() { return KX::Easing(&KX::EaseLinear, &KX::EaseFlat); }
KX::Easing InOver() { return KX::Easing(&KX::EaseQuad, &KX::EaseBack); }

// A new unnamed group on the active scene's tree; on the application's tree
// when no scene is shown, so that the animation always runs.
std::shared_ptr<KX::ModifierGroup> NewGroup() {
    if (auto group = KX::AnimTree::AddGroupToActiveScene(KX::utf8string())) return group;
    if (auto tree = KX::AnimTree::GetGlobal()) return tree->AddGroup(KX::utf8string());
    return std::make_shared<KX::ModifierGroup>();
}

KX::Pointf FrameSize(const std::shared_ptr<KX::ImageFrame>& frame) {
    if (!frame) return KX::Pointf(0.0f, 0.0f);
    return KX::Pointf(static_cast<float>(frame->GetFullWidth()), static_cast<float>(frame->GetFullHeight()));
}

}  // namespace

Focus9Slice::Focus9Slice() {
    BindLuaClass("Focus9Slice");
    m_FollowTarget = static_cast<KX::GameNode*>(GetLevelHero());

    m_Frame = new KX::BorderSprite();
    m_Frame->SetImage(m_ModeImages[kFocus]);
    m_Frame->SetBorders(kBorder, kBorder, kBorder, kBorder);
    m_Frame->SetStretchOutside(true);
    AddChild(m_Frame.Get());

    // Kept invisible: it only carries the position, size, anchor and scale from which Tick
    // computes the opening in the frame.
    m_Window = new KX::Sprite(0.0f, 0.0f, KX::GetImageResource(KX::utf8string("dummy")));
    m_Window->SetAnchorKind(KX::AnchorPoint::Bottom);
    m_Window->SetVisible(false);
    AddChild(m_Window.Get());

    SetVisible(false);
}

Focus9Slice::~Focus9Slice() = default;

int Focus9Slice::ModeOf(const KX::utf8string& name) {
    for (int i = 0; i < static_cast<int>(std::size(kFocus9SliceTypes)); ++i) {
        if (kFocus9SliceTypes[i] == name) return i;
    }
    return -1;
}

std::shared_ptr<KX::Image> Focus9Slice::ModeImage(int mode) {
    if (mode < kFocus || mode > kDevil) return nullptr;
    // Only an image that was found stays cached; a missing one is looked up again at the next
    // call.
    if (!m_ModeImages[mode]) m_ModeImages[mode] = KX::GetImageResource(KX::utf8string(kModeImageNames[mode]));
    return m_ModeImages[mode];
}

void Focus9Slice::Show(int mode, float alpha) {
    // Also stops the -1 that ModeOf gives for an unknown style name.
    if (mode < kFocus || mode > kCustom) return;
    m_Mode = mode;
    ApplyMode();

    DropLightRay();
    if (m_Mode == kAngel) {
        KX::Application* app = GetApp();
        KX::ResourceManager* resources = app ? app->GetResourceManager().get() : nullptr;
        m_LightRay = new KX::ParticleEffect(
            resources ? resources->GetParticleLibrary(KX::utf8string(kLightRayLibrary)) : nullptr,
            KX::utf8string(kLightRayEmitter));
        AddChild(m_LightRay.Get());
        m_LightRay->Start();
    }

    // A node already visible only changes style: the window animation was restarted above, but
    // alpha is ignored and no second fade begins.
    if (IsVisible()) return;
    // Transparent from the first drawn frame, before the fade's first step.
    SetAlpha(0.0f);
    SetVisible(true);
    auto fade = std::make_shared<KX::ModifierAlpha>(0.0f, alpha, kFadeMs);
    fade->SetClient(this);
    NewGroup()->AtEnd(fade);
}

void Focus9Slice::ApplyMode() {
    KX::Pointf size;
    int anchor = KX::AnchorPoint::Center;
    if (m_Mode == kCustom) {
        // Custom takes the image the frame holds at this moment. The other styles replace it in
        // the branch below, so setCustomImage has to be called again after one of them was shown.
        size = FrameSize(m_Frame->GetImageFrame());
    } else {
        m_Frame->SetImage(ModeImage(m_Mode));
        const std::shared_ptr<KX::Image>& image = m_Frame->GetImage();
        size = FrameSize(image ? image->GetFirstFrame() : nullptr);
        if (m_Mode != kFocus) anchor = KX::AnchorPoint::Bottom;
    }
    m_Window->SetWidth(size.x);
    m_Window->SetHeight(size.y);
    m_Window->SetAnchorKind(anchor);

    const std::shared_ptr<KX::ModifierGroup> group = NewGroup();
    KX::Sprite* window = m_Window.Get();
    const float s = m_TargetScale;
    switch (m_Mode) {
        case kFocus:
            // Starts enlarged and shrinks onto the target: with s = 1 a window 100 wide goes from
            // 500 to 100.
            window->SetUniformScale(5.0f);
            group->AtEnd(KX::CreateScaleModifier(window, s, 1500, false, EaseOut()));
            break;
        case kAngel:
        case kDevil:
            window->SetScaleY(s);
            group->AtEnd(KX::CreateScaleModifierFrom(window, 0.0f, s, 500, InOver()));
            break;
        default:
            window->SetUniformScale(0.0f);
            group->AtEnd(KX::CreateScaleModifier(window, s, 500, false, InOver()));
            break;
    }
}

void Focus9Slice::DropLightRay() {
    if (!m_LightRay) return;
    m_LightRay->SetObsolete(true);
    m_LightRay = nullptr;
}

void Focus9Slice::Hide() {
    const std::shared_ptr<KX::ModifierGroup> group = NewGroup();
    auto fade = std::make_shared<KX::ModifierAlpha>(GetColor().alpha, 0.0f, kFadeMs);
    fade->SetClient(this);
    group->AtEnd(fade);

    KX::Sprite* window = m_Window.Get();
    const float s = m_TargetScale;
    std::shared_ptr<KX::Modifier> close;
    switch (m_Mode) {
        case kFocus:
            window->SetUniformScale(s);
            close = KX::CreateScaleModifier(window, 5.0f, 1000, false, EaseOut());
            break;
        case kAngel:
        case kDevil: close = KX::CreateScaleModifierFrom(window, s, 0.0f, 250, EaseOut()); break;
        default:
            window->SetUniformScale(s);
            close = KX::CreateScaleModifier(window, 0.0f, 500, false, EaseOut());
            break;
    }
    fade->Also(close);

    // The steps below run later and may outlive the node; the weak pointer then makes them do
    // nothing, and does not keep the node alive.
    KX::WeakPtr<Focus9Slice> self(this);
    auto hideNode = KX::CreateFunctionModifier([self]() {
        if (KX::SmartPtr<Focus9Slice> spotlight = self.Lock()) spotlight->SetVisible(false);
    });
    // Hiding waits for the window's closing, not for the fade: in the focus style the fade takes
    // 500 ms but the closing 1000 ms.
    close->AtEnd(hideNode);
    hideNode->AtEnd(KX::CreateFunctionModifier([self]() {
        if (KX::SmartPtr<Focus9Slice> spotlight = self.Lock()) spotlight->DropLightRay();
    }));
    // Kept so that Skip can mark this step done while the closing is still under way.
    m_PendingHideStep = hideNode;

    PutTargetBack();
}

void Focus9Slice::Skip() {
    if (m_PendingHideStep) m_PendingHideStep->SetDone(true);
    DropLightRay();
    // m_RestorePoint is left set, so a later Hide or SetFollowTarget can still move the target
    // back.
    SetVisible(false);
}

void Focus9Slice::PutTargetBack() {
    if (!m_RestorePoint || !m_FollowTarget) return;
    // For siblings A, target, B the restore point is B, so the target lands between A and B again.
    // Clearing it afterwards makes a repeated call do nothing.
    KX::GameNode::InsertBefore(m_RestorePoint.Get(), m_FollowTarget.Get());
    m_RestorePoint = nullptr;
}

void Focus9Slice::ShowTargetInFront() {
    if (!m_FollowTarget) return;
    m_RestorePoint = m_FollowTarget->GetNextSibling();
    KX::GameNode::InsertAfter(this, m_FollowTarget.Get());
}

void Focus9Slice::SetFollowTarget(const KX::utf8string& name) {
    const KX::SmartPtr<KX::Scene> scene(KX::Application::GetMainActiveScene());
    KX::GameNode* found = scene ? scene->FindChild(name, true) : nullptr;
    // Must run while m_FollowTarget is still the old node; after the assignment it would insert
    // the new target at the old one's place.
    PutTargetBack();
    m_FollowTarget = found;
}

void Focus9Slice::SetCustomImage(const KX::utf8string& name) {
    if (std::shared_ptr<KX::Image> image = KX::GetImageResource(name)) m_Frame->SetImage(image);
}

void Focus9Slice::Tick(int elapsedMs) {
    KX::Sprite::Tick(elapsedMs);
    if (!IsVisible()) return;
    // Covers a hero created after this node as well as a name that SetFollowTarget did not find.
    if (!m_FollowTarget) m_FollowTarget = static_cast<KX::GameNode*>(GetLevelHero());

    if (KX::GameNode* parent = GetParent()) {
        // Puts the node's origin on the screen's corner wherever the parent is: under an unscaled
        // parent at (100, 50) the location becomes (-100, -50). It comes before the target's
        // conversion, since GlobalToLocal below depends on this location.
        const KX::Pointf corner = parent->GlobalToLocal(0.0f, 0.0f);
        SetLocation(corner.x, corner.y);
    }
    // Without a window the frame keeps the size it had.
    const KX::Pointf screen = GameWindowUnitSize();
    if (screen.x > 0.0f && screen.y > 0.0f) {
        m_Frame->SetWidth(screen.x);
        m_Frame->SetHeight(screen.y);
    }

    if (m_FollowTarget) {
        const KX::Pointf target = m_FollowTarget->GetScreenLocation();
        const KX::Pointf local = GlobalToLocal(target.x, target.y);
        // With the default offset (0, -75) a target at local (300, 400) puts the window at (300,
        // 325).
        m_Window->SetLocation(local.x + m_FollowOffset.x, local.y + m_FollowOffset.y);
    }
    if (m_LightRay) m_LightRay->SetLocation(m_Window->GetX(), m_Window->GetY() - m_Frame->GetHeight() * 0.5f);

    const KX::Pointf size = m_Window->GetScaledSize();
    const KX::Pointf centre = m_Window->GetScaledCenter();
    // Using the scaled size makes the opening follow the animation. A window of 200 by 100 gives
    // 216 by 116, the border of 8 counted on both sides.
    m_Frame->SetNaturalSize(size.x + 2.0f * kBorder, size.y + 2.0f * kBorder);
    // Measured from the frame's middle, so the frame's width and height must be set first: a
    // centre of (300, 325) in a 1024 by 768 frame gives (-212, -59).
    m_Frame->SetCenterOffset(KX::Pointf(centre.x - m_Frame->GetWidth() * 0.5f, centre.y - m_Frame->GetHeight() * 0.5f));
}

void Focus9Slice::RegisterLuaClass(KX::LuaState* state) {
    using F = Focus9Slice;
    KX::LuaClassBinder<F> binder(state, KX::DefineLuaClass<KX::Sprite>(state, "Focus9Slice", "Sprite"));
    binder.Setter("setFollowTarget", [](F* f, const KX::utf8string& name) { f->SetFollowTarget(name); });
    binder.Setter("setFollowOffset", [](F* f, const KX::LuaVar& point) {
        // Accepts named or positional coordinates, {x=5, y=-20} or {5, -20}. What is missing or
        // not a number becomes 0, so {x=5} sets (5, 0) and the default -75 is lost.
        auto coordinate = [&point](const char* key, int index) {
            if (!point.IsTable()) return 0.0f;
            KX::LuaVar value = point.Get(key);
            if (!value.IsNumber()) value = point.Get(index);
            return value.IsNumber() ? static_cast<float>(value.ToNumber()) : 0.0f;
        };
        f->SetFollowOffset(KX::Pointf(coordinate("x", 1), coordinate("y", 2)));
    });
    // Only stored: an open window keeps its scale until the next Show or Hide reads the value.
    binder.Setter("setTargetScale", [](F* f, float scale) { f->SetTargetScale(scale); });
    binder.Setter("setCustomImage", [](F* f, const KX::utf8string& name) { f->SetCustomImage(name); });
    binder.Method("show", [](F* f, const KX::utf8string& style, float alpha) { f->Show(ModeOf(style), alpha); });
    binder.Method("hide", [](F* f) { f->Hide(); });
    binder.Method("skip", [](F* f) { f->Skip(); });
    binder.Method("showTargetInFront", [](F* f) { f->ShowTargetInFront(); });
}
