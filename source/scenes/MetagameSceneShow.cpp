// The room's show: its level, its menu, the HUD with the diamond pulse, the
// back button and the screenshot's watermark; its commands and the end of a
// story played in it.

#include <cmath>
#include <memory>

#include "engine/core/AppSwitches.h"
#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/framework/AnimTree.h"
#include "engine/framework/Application.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"
#include "engine/modifiers/Easing.h"
#include "engine/modifiers/ModifierAlpha.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierParticles.h"
#include "engine/modifiers/ModifierRoot.h"
#include "engine/modifiers/ModifierWobble.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/BorderSprite.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Dialog.h"
#include "engine/widgets/Label.h"
#include "source/cm/feedback/Effects.h"
#include "source/cm/level/GameWindowSize.h"
#include "source/cm/level/LevelLoad.h"
#include "source/dialogs/ScreenshotPreviewDialog.h"
#include "source/game/app/MazApp.h"
#include "source/game/profile/MazPlayer.h"
#include "source/scenes/MetagameScene.h"
#include "source/scenes/SwipeSpriteLight.h"

namespace {

constexpr int kPulseWobbleLegMs = 750;
constexpr float kPulseRadiansPerDegree = 0.017453292f;
constexpr float kPulseSparkleX = -300.0f;
constexpr int kPulseSparkleCycleMs = 1000;
constexpr float kPulseSparkleScale = 2.0f;
// The progress at which the diamonds draw the eye whatever the player has.
constexpr int kPulseEpisode = 1;
constexpr int kPulseShift = 5;

// The drawn bits can be negative once cast to int, and a plain % 2 would then give -1 for odd
// values, so the remainder is left to IntModulo.
int PulseRandomBit() { return KX::IntModulo(static_cast<int>(KX::Random::Get().NextBits(32)), 2); }

std::shared_ptr<KX::Modifier> PulseSparkle(KX::GameNode* node, float x) {
    auto sparkle = std::make_shared<KX::ModifierParticles>(Effects::EffectsLibrary(), KX::utf8string("sparkle_table"),
                                                           x, 0.0f, kPulseSparkleCycleMs, -1, kPulseSparkleScale);
    sparkle->SetClient(node);
    return sparkle;
}

}  // namespace

// Dresses the level without showing the room: a temporary scene reads the room description,
// applies it and is let go on return. OnShow does not run for it, so no menu, HUD or click handler
// comes into being.
void MetagameScene::DressCurrentLevel() {
    const KX::SmartPtr<MetagameScene> room(new MetagameScene());
    room->LoadRoomDescription();
    room->ApplyRoomToLevel();
}

void MetagameScene::OnCreate() { LoadRoomDescription(); }

// The order matters: the old level goes first, then the room's script runs, then the base class
// loads, and the room is applied last because its items are bound to objects of the loaded level.
// Without a player, or with an empty level file, the script step is left out and the rest still
// runs.
void MetagameScene::LoadLevel() {
    MazScene::UnloadLevel();
    const Player* player = GetCurrentGamePlayer();
    if (player && !player->GetLevelFile().IsEmpty()) {
        KX::Application* application = GetApp();
        if (KX::LuaState* state = application ? application->GetLuaState().get() : nullptr)
            state->GetGlobals()["levelDesc"].AssignNil();
        LoadLevelScript(KX::utf8string(kRoomLevelFile), KX::utf8string(kRoomAnimationsFile));
    }
    MazScene::LoadLevel();
    ApplyRoomToLevel();
}

// Later steps lean on earlier ones. The level comes first; m_UiRoot must be set before
// BuildSlotList, which looks for the background under it; and BuildSlotList fills the slot panel
// and counter group that the icon refresh, the slide, the HUD and the diamond pulse then use.
void MetagameScene::OnShow() {
    LoadLevel();
    MazScene::OnShow();
    m_UiRoot = FindRequiredChild<KX::GameNode>("ui");
    BuildSlotList();
    RefreshSlotIcons();
    SlideSlotPanel(kSlideIn);
    UpdateHud();

    m_ScreenshotButton = KX::SmartPtr<KX::Button>(FindRequiredChild<KX::Button>("take_screenshot"));
    if (m_ScreenshotButton) {
        // The handler holds the scene weakly. A strong pointer would let the scene's own button
        // keep the scene alive, and a click after the scene has gone simply does nothing.
        KX::WeakPtr<MetagameScene> self(this);
        m_ScreenshotButton->GetClickHandler().BindFunction([self]() {
            if (KX::SmartPtr<MetagameScene> room = self.Lock()) room->OnTakeScreenshotClicked();
        });
        m_ScreenshotButton->SetVisible(true);
    }
    if (m_Scroller) {
        m_Scroller->ScrollToStop(0);
        m_Scroller->ForEachInputChild([](KX::Sprite* child, KX::iInputListener*) {
            if (auto* button = dynamic_cast<KX::Button*>(child)) button->SetFrameToInputState(false);
            return false;
        });
        // The scroller's stop callback makes the same call; doing it here sets the arrows even if
        // the scroll to stop 0 changed nothing.
        UpdateScrollArrows();
    }
    m_BackButton = FindRequiredChild<KX::Button>("back");
    if (KX::SmartPtr<KX::Button> back = m_BackButton.Lock()) {
        KX::WeakPtr<MetagameScene> self(this);
        back->GetClickHandler().BindFunction([self]() {
            if (KX::SmartPtr<MetagameScene> room = self.Lock()) room->OnBackClicked();
        });
    }
    m_LinkLabel = KX::SmartPtr<KX::Label>(FindRequiredChild<KX::Label>("link"));
    if (m_LinkLabel) {
        KX::Application* application = GetApp();
        const KX::LuaVar url =
            application ? KX::LuaVar(application->GetLuaGlobal(KX::utf8string("marzolaNiceURL"))) : KX::LuaVar();
        // A global that is neither text nor a number, or a missing application, gives an empty
        // label.
        m_LinkLabel->SetText(url.IsString() || url.IsNumber() ? url.ToString() : KX::utf8string());
    }
    m_LogoSprite = KX::SmartPtr<KX::Sprite>(FindRequiredChild<KX::Sprite>("logo"));
    // Layout places the menu only once this is set, so it has to come after the slots and panels
    // are found and before the call below.
    m_MenuReady = true;
    Layout();
    StartFirstHint();

    MazPlayer* player = GetCurrentMazPlayer();
    if (!player) return;
    const int diamonds = player->GetDiamonds();
    // The pulse starts with no diamonds left or at this exact progress, unless the player's flag
    // holds it back. With 12 diamonds it starts at episode 1, shift 5, but not at shift 6.
    const bool pulseDay = player->GetUnlockedEpisode() == kPulseEpisode && player->GetUnlockedShift() == kPulseShift;
    if (!player->GetNoDiamondsSeen() && (diamonds <= 0 || pulseDay)) StartDiamondPulse();
    // Comes after the test above, so a flag that is still set holds for this show. Having diamonds
    // clears it for the next one, and the pulse can start again when they run out.
    if (diamonds > 0) player->SetNoDiamondsSeen(false);
}

// The diamond icon wobbles and sparkles until the player clicks the counter.
void MetagameScene::StartDiamondPulse() {
    KX::SmartPtr<KX::GameNode> counters = m_CounterGroup.Lock();
    auto* icon = counters ? counters->FindChild<KX::Button>(KX::utf8string("icon"), true) : nullptr;
    if (!icon) {
        KX_LOG_ERROR("The room has no diamond \"icon\" in its counters; the diamonds do not pulse");
        return;
    }
    m_DiamondPulse = KX::AnimTree::AddGroupToActiveScene(KX::utf8string());
    // The two ends of the swing are drawn apart: 15 or 16 degrees one way, about 0.262 or 0.279
    // radians, and -15 or -16 the other.
    const float a = static_cast<float>(15 + PulseRandomBit()) * kPulseRadiansPerDegree;
    const float b = static_cast<float>(-15 - PulseRandomBit()) * kPulseRadiansPerDegree;
    if (m_DiamondPulse) {
        auto wobble = std::make_shared<KX::ModifierWobble>(b, b, a, a, kPulseWobbleLegMs, -1, KX::Easing(1));
        wobble->SetClient(icon);
        m_DiamondPulse->AtEnd(wobble);
    }
    // The sparkles run in a named group on this scene's own root, apart from the wobble's group in
    // m_DiamondPulse, so stopping the pulse has to deal with both.
    const std::shared_ptr<KX::ModifierRoot>& root = GetAnimRoot();
    if (!root) return;
    // The sparkles are attached to the counters, not the icon, an eighth of the icon's width to
    // either side of -300. An icon 80 wide puts them at -310 and -290.
    const float w = icon->GetWidth() * 0.125f;
    root->AddGroup(KX::utf8string("diamondParticles"))
        ->AtEnd(PulseSparkle(counters.Get(), kPulseSparkleX - w))
        ->Also(PulseSparkle(counters.Get(), w + kPulseSparkleX));
}

// Finds each label once and keeps it; a label not found yet is looked for again at the next call.
// Without a player the texts stay as they are.
void MetagameScene::UpdateHud() {
    MazPlayer* player = GetCurrentMazPlayer();
    KX::SmartPtr<KX::GameNode> counters = m_CounterGroup.Lock();
    if (!m_DiamondLabel && counters) {
        auto* diamonds = counters->FindChild<KX::BorderSprite>(KX::utf8string("hud_diamond"), true);
        if (diamonds) m_DiamondLabel = diamonds->FindChild<KX::Label>(KX::utf8string("label"), true);
    }
    if (m_DiamondLabel && player) m_DiamondLabel->SetText(KX::IntToString(player->GetDiamonds()));
    if (!m_CoinsLabel && counters) {
        auto* coins = counters->FindChild<KX::BorderSprite>(KX::utf8string("hud_coins"), true);
        if (coins) m_CoinsLabel = coins->FindChild<KX::Label>(KX::utf8string("label"), true);
    }
    if (m_CoinsLabel && player) m_CoinsLabel->SetText(KX::IntToString(player->GetMoney()));
}

// Changes only the alpha; whether the button takes clicks is set separately through
// SetBackButtonInput. The running fade is kept in m_BackFade so that the next call can cancel it.
// Without the button or an animation root nothing changes.
void MetagameScene::FadeBackButton(bool fadeIn) {
    KX::SmartPtr<KX::Button> back = m_BackButton.Lock();
    const std::shared_ptr<KX::ModifierRoot>& root = GetAnimRoot();
    if (!back || !root) return;
    // A fade still running would go on pulling the alpha its own way.
    KX::AnimTree::CancelModifier(m_BackFade);
    auto fade = std::make_shared<KX::ModifierAlpha>(fadeIn ? 1.0f : 0.0f, fadeIn ? kBackFadeInMs : kBackFadeOutMs,
                                                    false, KX::Easing());
    fade->SetClient(back.Get());
    m_BackFade = root->AtEnd(fade);
}

// The locked reference ends with the return, so the caller gets a borrowed pointer: null once the
// node is gone, and not to be stored. GetBackButton works the same way.
KX::GameNode* MetagameScene::GetColourSelector() const { return m_ColourSelector.Lock().Get(); }

KX::Button* MetagameScene::GetBackButton() const { return m_BackButton.Lock().Get(); }

void MetagameScene::SetBackButtonInput(bool active) { SetNodeInput(m_BackButton.Lock().Get(), active); }

void MetagameScene::OnEndStoryTaskStart(const KX::utf8string& storyName) {
    // The tutorial's own story rewards the player; any other is a purchase's
    // reaction.
    if (storyName == kFirstHintStory) {
        OnFirstHintStoryEnd();
    } else {
        RefreshSlotIcons();
        SlideSlotPanel(kSlideIn);
    }
    // Done after either kind of story, so the player can leave the room whichever branch ran.
    SetBackButtonInput(true);
}

// Commands handled here return at once and do not reach the base class; the rest are passed on.
// With Facebook enabled, its login success is swallowed too.
void MetagameScene::HandleCommand(const KX::utf8string& command, KX::GameNode* sender) {
    if (command == "facebook_login_success" && KX::IsFacebookEnabled()) return;
    if (command == "update_diamonds") {
        if (m_DiamondLabel)
            if (const MazPlayer* player = GetCurrentMazPlayer())
                m_DiamondLabel->SetText(KX::IntToString(player->GetDiamonds()));
        // The strong pointer keeps the dialog alive during the call. A dialog of another type
        // fails the cast and is left alone.
        const KX::SmartPtr<KX::Dialog> held = m_PreviewDialog.Lock();
        if (auto* preview = dynamic_cast<ScreenshotPreviewDialog*>(held.Get())) preview->UpdateShareReward();
        return;
    }
    if (command == "closeScreenshotPreview") {
        // From the preview as it leaves, or from elsewhere to close it.
        if (KX::SmartPtr<KX::Dialog> preview = m_PreviewDialog.Lock(); preview && preview.Get() != sender)
            preview->Close();
        m_PreviewDialog = nullptr;
        m_PendingScreenshotName = KX::utf8string();
        return;
    }
    MazScene::HandleCommand(command, sender);
}

// ---------------------------------------------------------------------------
// Screenshots

void MetagameScene::SetScreenshotLinksVisible(bool visible) {
    if (m_LinkLabel) m_LinkLabel->SetVisible(visible);
    if (m_LogoSprite) m_LogoSprite->SetVisible(visible);
}

void MetagameScene::SetScreenshotPreview(const KX::SmartPtr<KX::Dialog>& dialog) { m_PreviewDialog = dialog; }

KX::SmartPtr<KX::Dialog> MetagameScene::GetScreenshotPreview() const { return m_PreviewDialog.Lock(); }

// The returned test may outlive the node: it holds it weakly and answers false once the node is
// gone, obsolete or hidden.
std::function<bool()> MetagameScene::MakeOnScreenTest(KX::GameNode* node) {
    return [weak = KX::WeakPtr<KX::GameNode>(node)]() {
        KX::SmartPtr<KX::GameNode> shown = weak.Lock();
        if (!shown || shown->IsObsolete() || !shown->IsVisible()) return false;
        const KX::Pointf window = GameWindowUnitSize();
        const KX::Pointf at = shown->GetScreenLocation();
        // Distance from the middle of at most half the size means 0 to the full size, edges
        // included: in a window 1024 wide, x = 1024 passes and 1025 fails. Only the node's
        // location counts, not its extent.
        return std::fabs(at.x - window.x * 0.5f) <= window.x * 0.5f &&
               std::fabs(at.y - window.y * 0.5f) <= window.y * 0.5f;
    };
}

// ---------------------------------------------------------------------------
// Lua

void MetagameScene::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    // The parent class must exist in Lua before this one is defined on top of it.
    if (!KX::IsLuaClassDefined(state, "MazScene")) MazScene::RegisterLuaClass(state);
    KX::LuaClassBinder<MetagameScene> binder(state, KX::DefineLuaClass<MazScene>(state, "MetagameScene", "MazScene"));
    // Any value that is not a number becomes 0. The settings stored as int also lose their
    // fraction, so 12.7 is kept as 12, while the colour settings stay float.
    const auto number = [](const KX::LuaVar& value) { return value.IsNumber() ? value.ToNumber() : 0.0; };
    binder.Setter("slotSpacing", [number](MetagameScene* room, const KX::LuaVar& value) {
        room->m_SlotSpacing = static_cast<int>(number(value));
    });
    binder.Setter("numVisibleSlots", [number](MetagameScene* room, const KX::LuaVar& value) {
        room->m_NumVisibleSlots = static_cast<int>(number(value));
    });
    binder.Setter("productsSpacing", [number](MetagameScene* room, const KX::LuaVar& value) {
        room->m_ProductsSpacing = static_cast<int>(number(value));
    });
    binder.Setter("colorSpacing", [number](MetagameScene* room, const KX::LuaVar& value) {
        room->m_ColorSpacing = static_cast<float>(number(value));
    });
    binder.Setter("colorMargin", [number](MetagameScene* room, const KX::LuaVar& value) {
        room->m_ColorMargin = static_cast<float>(number(value));
    });
}
