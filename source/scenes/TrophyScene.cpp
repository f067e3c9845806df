/*
 * Brings the trophy room up, decorates it and takes it down again. OnCreate records the text box's
 * resting geometry, which the box's opening later aims at. OnShow runs the room script, builds the
 * level, collects trophies and labels from it, and only then queues animations on the scene's
 * animation root. The celebrations form one chain in which each begins where the one before ended.
 * OnDeactivate drops the references into the level, saves the players and makes the room's objects
 * visible again.
 */
#include "source/scenes/TrophyScene.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/framework/Application.h"
#include "engine/framework/Message.h"
#include "engine/framework/SceneManager.h"
#include "engine/framework/TemplateMessageData.h"
#include "engine/io/DataManager.h"
#include "engine/io/PlayerManager.h"
#include "engine/modifiers/Easing.h"
#include "engine/modifiers/ModifierAlpha.h"
#include "engine/modifiers/ModifierDelay.h"
#include "engine/modifiers/ModifierFunction.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierLocationLine.h"
#include "engine/modifiers/ModifierRoot.h"
#include "engine/modifiers/ModifierRotation.h"
#include "engine/modifiers/ModifierScale.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/platform/MessageBox.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "engine/sound/ModifierSound.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundServices.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/WidgetServices.h"
#include "source/cm/feedback/Effects.h"
#include "source/cm/level/GameWindowSize.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/objects/Object.h"
#include "source/dialogs/YesNoDialog.h"
#include "source/game/profile/MazPlayer.h"
#include "source/game/profile/MazTrophyManager.h"
#include "source/game/profile/Trophy.h"

namespace {

constexpr const char* kBurstEmitter = "shop_bought";
constexpr float kBurstScale = 1.5f;
// The trophy waits squashed, lower and transparent for its bounce.
constexpr float kWaitingScaleY = 0.6f;
constexpr float kWaitingDrop = 20.0f;
constexpr float kTwoPi = 6.2831853f;

struct BounceStep {
    float scaleX;
    float scaleY;
    float dy;  // from the trophy's own y
};
// Poses passed through in this order. The last must stay at scale 1 and offset 0, because nothing
// else puts a celebrated trophy back to its own place and size. A trophy at y 300 goes to 290,
// 310, 295 and back to 300.
constexpr BounceStep kBounce[] = {{1.1f, 1.2f, -10.0f}, {0.9f, 0.85f, 10.0f}, {1.0f, 1.1f, -5.0f}, {1.0f, 1.0f, 0.0f}};

// Gives an empty variable when there is no application or Lua state, so callers test the type
// before using the value.
KX::LuaVar Global(const char* name) {
    KX::Application* application = KX::Application::GetMain();
    KX::LuaState* state = application ? application->GetLuaState().get() : nullptr;
    return state ? state->GetGlobals().Get(name) : KX::LuaVar();
}

std::shared_ptr<KX::Modifier> CreateScaleModifierXY(KX::GraphicsSettings* settings, float x, float y, int ms,
                                                    const KX::Easing& easing) {
    auto scale = std::make_shared<KX::ModifierScale>(x, y, ms, false, easing, 1);
    scale->SetTargetSettings(settings);
    return scale;
}

std::shared_ptr<KX::Modifier> MoveToY(KX::GameNode* node, float y, int ms) {
    auto move = std::make_shared<KX::ModifierLocationLine>(0.0f, y, ms, false, KX::Easing());
    // With x switched off, the 0 given as the target's x has no effect and the node keeps its
    // column.
    move->setX = false;
    move->SetClient(node);
    return move;
}

void GoToMap() {
    KX::Application* application = KX::Application::GetMain();
    if (KX::SceneManager* scenes = application ? application->GetSceneManager().get() : nullptr)
        scenes->GotoScene(KX::utf8string("map"), 0, 0);
}

}  // namespace

int TrophyScene::CountTrophies() {
    // Read afresh from the script's global at each call, so the answer can change while the scene
    // lives; 5.9 counts as 5.
    const KX::LuaVar count = Global("totalTrophyCount");
    return count.IsNumber() ? KX::TruncateToInt(count.ToNumber()) : 0;
}

TrophyScene::TrophyScene() : m_SelectionFrame(new KX::Sprite(0.0f, 0.0f, nullptr)) {
    BindLuaClass("TrophyScene");
    // Sized by the count at construction, before OnShow has run the room script. All priorities
    // are equal, which leaves the choice between overlapping trophies to their order.
    for (int i = 0, count = CountTrophies(); i < count; ++i) m_TrophyPriority.PushBack(-1);
}

TrophyScene::~TrophyScene() {
    m_FacebookShareButton = nullptr;
    m_NativeShareButton = nullptr;
    m_TitleLabel = nullptr;
    m_DescriptionLabel = nullptr;
    m_CounterLabel = nullptr;
    m_Trophies.Clear();
    m_SelectionFrame = nullptr;
}

KX::Pointf TrophyScene::WindowSize() const {
    const KX::Pointf window = GameWindowUnitSize();
    // One side that is not positive is enough to fall back to the full default size, so that
    // Layout and the box's landing point never work with an empty window.
    return window.x > 0.0f && window.y > 0.0f ? window : KX::Pointf(2048.0f, 1536.0f);
}

// "update_diamonds" matches no branch and is swallowed here, without reaching the base class.
// "gameservices" only locks its button; OnMessage unlocks it.
void TrophyScene::HandleCommand(const KX::utf8string& command, KX::GameNode* sender) {
    if (command == "back") {
        GoToMap();
    } else if (command == "gameservices") {
        // Until the sign-in answers.
        if (auto* button = FindRequiredChild<KX::Button>("gameservices")) button->SetEnabled(false);
    } else if (command != "update_diamonds") {
        MazScene::HandleCommand(command, sender);
    }
}

// ---------------------------------------------------------------------------
// Creation, show and leaving

void TrophyScene::OnCreate() {
    MazScene::OnCreate();
    auto* box = FindRequiredChild<KX::Sprite>("text_box");
    if (!box) return;
    // Taken while the box still has its described place and size. OpenTextBox grows the box to
    // this size, slides it to this x, and compares this width with the current one to tell whether
    // the box is closed.
    m_TextBoxPosition = KX::Pointf(box->GetX(), box->GetY());
    m_TextBoxWidth = box->GetWidth();
    m_TextBoxHeight = box->GetHeight();
    if (auto* icon = box->FindChild<KX::Sprite>(KX::utf8string("icon"), true)) m_TextBoxIconX = icon->GetX();
    // Kept because FitTextBoxDescription shrinks the label itself; each opening starts again from
    // this size.
    if (auto* description = box->FindChild<KX::Label>(KX::utf8string("description"), true))
        m_DescriptionTextSize = description->GetTextSize();
}

void TrophyScene::OnShow() {
    KX::Application* application = KX::Application::GetMain();
    if (KX::LuaState* state = application ? application->GetLuaState().get() : nullptr) {
        // Cleared first, so that a missing room file cannot leave an earlier level's description
        // in the global for LoadLevel.
        state->GetGlobals()["levelDesc"].AssignNil();
        if (application->FileExists(KX::utf8string(kRoomFile)))
            state->DoFile(KX::utf8string(kRoomFile), -1.0f);
        else
            KX_LOG_ERROR("The trophy room %s is missing; the room stays empty", kRoomFile);
    }
    if (application) application->AddListener(this);
    MazScene::LoadLevel();
    MazScene::OnShow();
    MazPlayer* player = GetCurrentMazPlayer();
    MazTrophyManager* manager = player ? player->GetTrophyManager() : nullptr;
    // Must come before the loop below reads the trophies' states, so that whatever the check
    // changes already counts for this visit.
    if (manager) manager->CheckAllTrophies();
    UpdateGameServicesButton();

    std::shared_ptr<KX::Modifier> end;
    // Without an animation root `end` stays null. The loop then skips the celebrations, and the
    // trophies simply stand there with their icons, still unseen.
    if (const std::shared_ptr<KX::ModifierRoot>& root = GetAnimRoot()) end = root->AddGroup(KX::utf8string());
    if (const std::shared_ptr<KX::Sound> popup = KX::GetSoundResource(application, KX::utf8string(kPopupSound)))
        popup->PlaySample(1.0f, 0.0f, 1.0f, false);

    bool celebrated = false;
    m_Trophies.Clear();
    for (int i = 0, count = CountTrophies(); i < count; ++i) {
        const std::string name = "trophy" + std::to_string(i + 1);
        auto* trophy = FindRequiredChild<Object>(name.c_str());
        if (!trophy) continue;
        SetIcon(*trophy, i);
        m_Trophies.PushBack(KX::SmartPtr<Object>(trophy));
        const std::shared_ptr<Trophy> state = manager ? manager->GetTrophy(i) : nullptr;
        // A state comes only from a manager and a manager only from a player, so `player` is not
        // null once the first test has passed.
        if (!state || !state->IsAchieved(*player) || state->IsSeen(*player) || !end) continue;
        celebrated = true;
        // The returned end becomes the next trophy's start, which is what makes the celebrations
        // follow one another instead of running together.
        end = AppendCelebration(end, *trophy, state);
    }
    // Hung on the end of the last celebration, so it runs once per visit, however many trophies
    // were celebrated.
    if (celebrated) end->AtEnd(KX::CreateFunctionModifier(this, &TrophyScene::ShowUnlockExplanation));

    m_TitleLabel = KX::SmartPtr<KX::Label>(FindRequiredChild<KX::Label>("title"));
    m_DescriptionLabel = KX::SmartPtr<KX::Label>(FindRequiredChild<KX::Label>("description"));
    m_CounterLabel = KX::SmartPtr<KX::Label>(FindRequiredChild<KX::Label>("counter"));
    StartShine();
    if (m_TitleLabel) m_TitleLabel->SetText(Text(KX::utf8string("TROPHY_HEADER_DEFAULT")));
    if (m_DescriptionLabel) m_DescriptionLabel->SetText(Text(KX::utf8string("TROPHY_TEXT_DEFAULT")));
    if (m_CounterLabel) m_CounterLabel->SetText(KX::utf8string());
    // A click made up at the origin sends the room through the same path as a real one. With no
    // trophy at that point it hides the frame, clears the selection and places the description
    // label. It needs the trophies and labels collected above.
    SelectTrophyAt(KX::MouseMessageData(0.0f, 0.0f, KX::MouseMessageData::kLeft));
    HideShareButtons();
    BindOpeners();
    if (auto* opener = FindRequiredChild<KX::Button>("opener")) opener->SetEnabled(false);
}

// Two chains start from the same `end`: the bounce, and the reveal with burst, sound and fade.
// Only the reveal's end is returned, so the next celebration waits for that one alone.
std::shared_ptr<KX::Modifier> TrophyScene::AppendCelebration(const std::shared_ptr<KX::Modifier>& end, Object& trophy,
                                                             const std::shared_ptr<Trophy>& state) {
    const float y0 = trophy.GetY();
    // Beside the trophies' layer, so the burst is drawn over all of them.
    KX::SmartPtr<KX::ParticleEffect> burst(
        new KX::ParticleEffect(Effects::EffectsLibrary(), KX::utf8string(kBurstEmitter)));
    if (KX::GameNode* layer = trophy.GetParent()) KX::GameNode::InsertAfter(layer, burst.Get());
    burst->SetLocation(trophy.GetX(), y0);
    burst->SetUniformScale(kBurstScale);

    // Applied now, not when the trophy's turn comes, so that a trophy further down the queue stays
    // invisible until its own fade-in.
    trophy.SetAlpha(0.0f);
    trophy.SetScaleY(kWaitingScaleY);
    trophy.SetY(y0 + kWaitingDrop);

    std::shared_ptr<KX::Modifier> step = end;
    for (const BounceStep& bounce : kBounce) {
        auto scale = CreateScaleModifierXY(&trophy, bounce.scaleX, bounce.scaleY, kBounceStepMs, KX::Easing());
        // `step` advances along the scalings only; each move runs beside its scaling. Both last
        // kBounceStepMs, so shape and height reach each pose together.
        step = step->AtEnd(scale);
        scale->Also(MoveToY(&trophy, y0 + bounce.dy, kBounceStepMs));
    }

    auto fadeIn = std::make_shared<KX::ModifierAlpha>(0.0f, 1.0f, kRevealFadeMs);
    fadeIn->SetClient(&trophy);
    // The queued function holds the burst weakly: it does not keep the effect alive, and does
    // nothing if the effect has gone before its turn.
    KX::WeakPtr<KX::ParticleEffect> weakBurst(burst.Get());
    std::shared_ptr<KX::Modifier> reveal = end->AtEnd(KX::CreateDelayModifier(kRevealDelayMs));
    reveal = reveal->AtEnd(KX::CreateFunctionModifier(static_cast<KX::BaseObject*>(burst.Get()), [weakBurst] {
        if (KX::SmartPtr<KX::ParticleEffect> shown = weakBurst.Lock()) shown->Start();
    }));
    reveal = reveal->AtEnd(std::make_shared<KX::ModifierSound>(
        KX::GetSoundResource(KX::Application::GetMain(), KX::utf8string(kPopupSound)), 1.0f, 0.0f, 1.0f, 0));
    reveal = reveal->AtEnd(fadeIn);
    // The mark is set only when the chain gets this far, after the fade-in. A celebration cut off
    // earlier leaves the trophy unseen. The function asks for the current player again instead of
    // keeping a pointer from OnShow.
    reveal = reveal->AtEnd(KX::CreateFunctionModifier([state] {
        if (Player* player = GetCurrentGamePlayer()) state->SetSeen(*player, true);
    }));
    // This rest also covers the bounce: four steps of 100 ms end at 400 ms, while delay, fade and
    // rest alone make 20 + 100 + 430 = 550 ms.
    return reveal->AtEnd(KX::CreateDelayModifier(kRevealRestMs));
}

void TrophyScene::StartShine() {
    auto* shine = FindRequiredChild<KX::Sprite>("shine");
    // As a child of the frame the shine is moved, shown and hidden with it, so PlaceSelectionFrame
    // has to handle the frame only.
    if (shine) m_SelectionFrame->AddChild(shine);
    m_SelectionFrame->SetScaleX(kFrameScaleX);
    m_SelectionFrame->SetVisible(false);
    const std::shared_ptr<KX::ModifierRoot>& root = GetAnimRoot();
    // Without an animation root the shine still belongs to the frame, but does not turn.
    if (!shine || !root) return;
    auto turn = std::make_shared<KX::ModifierRotation>(kShineTurnMs, true, 0.0f, KX::Easing());
    turn->SetTargetSettings(shine);
    // A group of its own, apart from the celebrations' chain, so the turning does not wait for
    // them.
    root->AddGroup(KX::utf8string())->AtEnd(turn);
}

// Keeps references to both buttons although they are hidden, because Layout places them through
// these members.
void TrophyScene::HideShareButtons() {
    m_NativeShareButton = KX::SmartPtr<KX::Button>(FindRequiredChild<KX::Button>("button_native_share"));
    m_FacebookShareButton = KX::SmartPtr<KX::Button>(FindRequiredChild<KX::Button>("button_facebook_share"));
    for (KX::Button* button : {m_NativeShareButton.Get(), m_FacebookShareButton.Get()}) {
        if (!button) continue;
        button->SetVisible(false);
        button->GetClickHandler().BindFunction([] {});
    }
    if (m_FacebookShareButton) {
        m_FacebookShareButton->SetSkipScreenshot(true);
        m_FacebookShareButton->ToggleRenderMaskBit();
    }
}

void TrophyScene::BindOpeners() {
    // The buttons keep these handlers and the scene keeps the buttons, so a strong pointer here
    // would make them hold each other alive for ever.
    KX::WeakPtr<TrophyScene> self(this);
    for (const bool open : {true, false}) {
        auto* opener = FindRequiredChild<KX::Button>(open ? "opener" : "opener2");
        if (!opener) continue;
        opener->GetClickHandler().BindFunction([self, open] {
            if (KX::SmartPtr<TrophyScene> scene = self.Lock()) scene->OnOpenerClicked(open);
        });
    }
}

void TrophyScene::OnDeactivate() {
    MazScene::OnDeactivate();
    // These point to objects of the level, which is looked up anew and collected again at the next
    // OnShow.
    m_Trophies.Clear();
    m_TitleLabel = nullptr;
    m_DescriptionLabel = nullptr;
    m_CounterLabel = nullptr;
    // The celebrations' seen marks are kept only by this save.
    KX::Application* application = KX::Application::GetMain();
    if (KX::PlayerManager* players = application ? application->GetPlayerManager().get() : nullptr)
        players->SavePlayers(false);
    RestoreRoomObjects();
}

void TrophyScene::RestoreRoomObjects() {
    Level* level = GetCurrentLevel();
    KX::GameNode* layer = level ? level->GetGameLayer() : nullptr;
    // Without a current level there is nothing to restore, which is no error while leaving.
    if (!layer) return;
    for (KX::GameNode::ChildIterator child(layer); child; ++child)
        if (child->GetName() != "background") child->SetVisible(true);
}

void TrophyScene::UpdateGameServicesButton() {
    auto* button = FindRequiredChild<KX::Sprite>("gameservices");
    if (!button) return;
    button->SetVisible(false);
    button->SetImage(KX::GetImageResource(KX::utf8string("button_gamecenter:trophies_ui")));
}

void TrophyScene::Layout() {
    MazScene::Layout();
    const KX::Pointf window = WindowSize();
    const float w = window.x;
    const float h = window.y;
    SetWidth(w);
    SetHeight(h);
    if (auto* back = FindChild<KX::Sprite>(KX::utf8string("back"), true)) back->SetLocation(10.0f, h - 10.0f);
    // Until OnShow has found the native share button, or when the room has none, only the scene's
    // size and "back" are set.
    if (!m_NativeShareButton) return;
    // A button 80 high in a window 1536 high is put at 1536 - (40 + 10) = 1486, which leaves 10
    // units below it if its position is its middle.
    m_NativeShareButton->SetLocation(w / 2.0f, h - (m_NativeShareButton->GetHeight() / 2.0f + 10.0f));
    if (auto* services = FindChild<KX::Sprite>(KX::utf8string("gameservices"), true))
        services->SetLocation(10.0f, 10.0f);
    if (m_FacebookShareButton)
        m_FacebookShareButton->SetLocation(w / 2.0f + m_FacebookShareButton->GetWidth() / 2.0f + 10.0f,
                                           m_NativeShareButton->GetY());
}

// ---------------------------------------------------------------------------
// Icons, the explanation and messages

KX::utf8string TrophyScene::GetTrophyIconName(int index) const {
    // Indexes count from 0 and the image names from 1: index 0 uses "trophy_icon_1" or
    // "trophy_icon_lock_1".
    const std::string n = std::to_string(index + 1);
    return KX::utf8string(
        (IsAchieved(index) ? "trophy_icon_" + n + ":trophies_ui" : "trophy_icon_lock_" + n + ":trophy_scene").c_str());
}

bool TrophyScene::IsAchieved(int index) const {
    MazPlayer* player = GetCurrentMazPlayer();
    MazTrophyManager* manager = player ? player->GetTrophyManager() : nullptr;
    const std::shared_ptr<Trophy> trophy = manager ? manager->GetTrophy(index) : nullptr;
    // A missing player, manager or trophy counts as not achieved, so such a trophy shows its lock.
    return trophy && trophy->IsAchieved(*player);
}

void TrophyScene::SetIcon(Object& trophy, int index) const {
    trophy.SetImage(KX::GetImageResource(GetTrophyIconName(index)));
}

void TrophyScene::ShowUnlockExplanation() {
    Player* player = GetCurrentGamePlayer();
    if (!player) return;
    const KX::utf8string id(kExplanationId);
    KX::Scene* active = KX::Application::GetMainActiveScene();
    if (player->CanShowHint(id) && active) {
        KX::SmartPtr<YesNoDialog> message =
            YesNoDialog::CreateMessageDialog(id, id, KX::utf8string(), KX::utf8string("yes_no"), active, false);
        if (message) active->ShowDialog(KX::SmartPtr<KX::Dialog>(message.Get()));
    }
    // Runs whether or not a dialog came up, so a single call with a player uses up the explanation
    // for that profile.
    player->SetNeverShowHint(id);
}

void TrophyScene::OnMessage(const KX::Message& message) {
    MazScene::OnMessage(message);
    if (message.type != kGameServicesMessage) return;
    // Any answer unlocks the button that HandleCommand locked, a failed one too, so the player can
    // try again.
    if (auto* button = FindRequiredChild<KX::Button>("gameservices")) button->SetEnabled(true);
    const auto connected = message.GetData<KX::TemplateMessageData<bool>>();
    // Only an explicit false brings up the failure box; a message without the expected data is
    // passed over silently.
    if (!connected || connected->value) return;
    KX::ShowMessageBox(Text(KX::utf8string("GAMECENTER_CONNECT_FAILED_ANDROID")),
                       Text(KX::utf8string("GAMECENTER_CONNECT_FAILED_HEADER_ANDROID")), 0);
}

KX::utf8string TrophyScene::Text(const KX::utf8string& id) const {
    KX::DataManager* data = GetDataManager();
    // Without a data manager the id itself is shown in place of the text.
    return data ? data->GetText(id) : id;
}

bool TrophyScene::HasText(const KX::utf8string& id) const {
    KX::DataManager* data = GetDataManager();
    return data && data->HasText(id);
}

void TrophyScene::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::DefineLuaClass<MazScene>(state, "TrophyScene", "MazScene");
}
