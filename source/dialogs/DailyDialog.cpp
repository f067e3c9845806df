/*
 * Runs the daily challenge card from the lookup of its nodes to the start of the shift. Setup
 * finds the nodes and reads sounds and times from the Lua description, OnShow registers with the
 * current player's manager and fills the nodes from the challenge it holds, and Tick keeps the
 * clock current. If there was no challenge before registering, BuildGeneratingSequence hides the
 * filled content and chains the timed steps that bring it back. Setup has to run before OnShow,
 * which works on the nodes and times found there. OnShow sets m_Registered, and Unregister clears
 * it from Close, SetObsolete or the destructor.
 */
#include "source/dialogs/DailyDialog.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "engine/core/LocalizedText.h"
#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/framework/AnimTree.h"
#include "engine/framework/Application.h"
#include "engine/framework/SceneManager.h"
#include "engine/io/DataManager.h"
#include "engine/io/PlayerManager.h"
#include "engine/math/AnchorPoint.h"
#include "engine/math/MathUtil.h"
#include "engine/modifiers/ModifierBlink.h"
#include "engine/modifiers/ModifierFunction.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierObsolete.h"
#include "engine/modifiers/ModifierParticles.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaTableRef.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/WidgetServices.h"
#include "source/cm/feedback/Effects.h"
#include "source/cm/objects/ThresholdSprite.h"
#include "source/dialogs/DialogNodes.h"
#include "source/dialogs/DialogSteps.h"
#include "source/game/profile/MazDailyChallengesManager.h"
#include "source/game/profile/MazPlayer.h"
#include "source/game/profile/ShiftStatistics.h"

namespace {

constexpr const char* kEmptyLittleDiamond = "diamond_empty_little:shift_start_ui";
constexpr const char* kRevealEffect = "got_expert";
constexpr const char* kPlaySparkle = "sparkle_table";
constexpr float kRevealScale = 4.0f;
constexpr float kSparkleScale = 2.0f;
constexpr int kSparkleCycleMs = 1000;
// The order is shared with SoundIndex and m_Sounds: Setup fills slot i from key i and the sequence
// picks a slot by its enum value, so a new sound has to be added to the keys, the enum and the
// array size together.
constexpr const char* const kSoundKeys[] = {"heroSelectedSound", "locationSelectedSound", "challengeSelectedSound",
                                            "fullChallengeReadySound"};
enum SoundIndex { kHeroSound, kLocationSound, kChallengeSound, kReadySound };

// Null without a current player, so callers test the result. It is looked up where it is needed
// instead of being stored, so the dialog holds no pointer that a change of player could leave
// behind.
MazDailyChallengesManager* DailyManager() {
    MazPlayer* player = GetCurrentMazPlayer();
    return player ? player->GetDailyChallengesManager() : nullptr;
}

// An absent node gives an empty pointer and, unlike FindDialogChild, no log entry, so code using
// the result has to test it.
template <class T>
KX::SmartPtr<T> DailyNode(const KX::GameNode& dialog, const std::string& name) {
    return KX::SmartPtr<T>(dialog.FindChild<T>(KX::utf8string(name.c_str()), true));
}

KX::LuaVar DailyGlobal(const char* name) {
    KX::Application* application = KX::Application::GetMain();
    return application ? KX::LuaVar(application->GetLuaGlobal(KX::utf8string(name))) : KX::LuaVar();
}

// global[a][b], nil where a level is missing.
KX::LuaVar DailyEntry(const char* global, int a, int b) {
    const KX::LuaVar table = DailyGlobal(global);
    if (!table.IsTable()) return KX::LuaVar();
    const KX::LuaVar inner = table.Get(a);
    return inner.IsTable() ? inner.Get(b) : KX::LuaVar();
}

// Plain digits without grouping, used for the score and the diamond counts. The goal in the
// description goes through FormatGroupedInteger instead.
KX::utf8string DailyNumber(int value) { return KX::utf8string(std::to_string(value).c_str()); }

// Nil, strings and other non-numbers give the fallback; a fraction is cut off, so 2.9 reads as 2.
int DailyInt(const KX::LuaVar& value, int fallback) {
    return value.IsNumber() ? KX::TruncateToInt(value.ToNumber()) : fallback;
}

void SetAlphaOf(KX::Sprite* node, float alpha) {
    if (node) node->SetAlpha(alpha);
}

// A fade of the node to full alpha, or a plain wait as long without it, so
// that what follows the fade keeps its time.
std::shared_ptr<KX::Modifier> FadeInOrWait(KX::Sprite* node, int ms) {
    return node ? DialogSteps::Alpha(node, 1.0f, ms) : DialogSteps::Wait(ms);
}

// One burst of the shared effects at (x, y) in the node; nothing without
// the node or the library.
std::shared_ptr<KX::Modifier> Burst(KX::Sprite* node, const char* effect, float x, float y, float scale) {
    const std::shared_ptr<KX::ParticleLibrary> library = Effects::EffectsLibrary();
    // An empty wait instead of a null pointer lets callers chain AtEnd and Also on the result
    // without testing it.
    if (!node || !library) return DialogSteps::Wait(0);
    return KX::CreateParticlesModifier(KX::SmartPtr<KX::GameNode>(node), library, KX::utf8string(effect), x, y, scale);
}

}  // namespace

DailyDialog::DailyDialog() {
    BindLuaClass("DailyDialog");
    SetModal(true);
}

DailyDialog::~DailyDialog() {
    // A card that goes with its scene is neither closed nor marked obsolete:
    // the manager must not go on counting it as open.
    if (m_Registered) Unregister();
}

// Clearing the flag here keeps the destructor from reporting again after Close or SetObsolete has
// done so. The manager is the current player's at this moment, and with no player just the flag
// changes.
void DailyDialog::Unregister() {
    m_Registered = false;
    if (MazDailyChallengesManager* manager = DailyManager()) manager->SetMode(0);
}

// ---------------------------------------------------------------------------
// Description

void DailyDialog::Setup(const KX::LuaVar& description) {
    MazDialog::Setup(description);
    m_Close = DailyNode<KX::Button>(*this, "close");
    m_Play = DailyNode<KX::Button>(*this, "play");
    m_ChallengePicture = DailyNode<KX::Sprite>(*this, "challenge_img");
    m_HeroPicture = DailyNode<KX::Sprite>(*this, "hero_img");
    m_LocationPicture = DailyNode<KX::Sprite>(*this, "location_img");
    m_Clock.seconds = DailyNode<KX::Label>(*this, "timeS");
    m_Clock.minutes = DailyNode<KX::Label>(*this, "timeM");
    m_Clock.hours = DailyNode<KX::Label>(*this, "timeH");
    m_ScoreValue = DailyNode<KX::Label>(*this, "scoreValue");
    m_ScoreTitle = DailyNode<KX::Label>(*this, "scoreTitle");
    m_ScoreBackground = DailyNode<KX::Sprite>(*this, "score_bg");
    m_Description = DailyNode<KX::Sprite>(*this, "description");
    m_DescriptionText = DailyNode<KX::Label>(*this, "descriptionText");
    m_GeneratingText = DailyNode<KX::Label>(*this, "generatingText");
    m_Clock.pointer = DailyNode<KX::Sprite>(*this, "clock_pointer");
    m_Clock.pointerLittle = DailyNode<KX::Sprite>(*this, "clock_pointer_little");
    m_Clock.passedRing = DailyNode<ThresholdSprite>(*this, "clock_frame_passed");
    for (int i = 0; i < kStars; ++i) {
        const std::string digit = std::to_string(i + 1);
        m_EmptyStars[i] = DailyNode<KX::Sprite>(*this, "star_empty" + digit);
        m_FullStars[i] = DailyNode<KX::Sprite>(*this, "star_full" + digit);
        m_LittleDiamonds[i] = DailyNode<KX::Sprite>(*this, "little_diamond_" + digit);
        m_DiamondCounts[i] = DailyNode<KX::Label>(*this, "numDiamonds" + digit);
    }

    const bool described = description.IsTable();
    for (size_t i = 0; i < m_Sounds.size(); ++i) {
        // Emptied first, so that a second Setup whose description lacks the key does not keep the
        // earlier sound. An empty name is skipped when the sound step runs.
        m_Sounds[i] = KX::utf8string();
        const KX::LuaVar sound = described ? description.Get(kSoundKeys[i]) : KX::LuaVar();
        if (sound.IsString()) m_Sounds[i] = sound.ToString();
    }
    // A missing key, or a description that is no table, gives 0 ms: that step then takes no time,
    // but the sequence keeps its order.
    const auto ms = [&](const char* key) { return described ? DailyInt(description.Get(key), 0) : 0; };
    m_InitialDelayMs = ms("timeInitial");
    m_BlinkPhaseMs = ms("timeGeneratingBlinkPhase");
    m_GeneratingMs = ms("timeGenerating");
    m_BetweenChoicesMs = ms("timeBetweenChoices");
    m_FadeInMs = ms("timeFadeInInfo");

    if (m_Close) {
        KX::LuaTableRef slot = m_Close->GetClickHandler();
        // The handler sits on a button that this dialog itself holds. A strong pointer in it would
        // close a reference cycle and keep both alive, so it locks a weak one at each click.
        KX::WeakPtr<DailyDialog> self(this);
        if (slot.Table().IsTable()) {
            slot.BindFunction([self] {
                if (KX::SmartPtr<DailyDialog> dialog = self.Lock()) dialog->Close();
            });
        }
    }
    doDarkenBackground = darkenBackground;
}

// ---------------------------------------------------------------------------
// Showing

void DailyDialog::OnShow() {
    MazDialog::OnShow();
    StartShowAnimation();

    MazPlayer* player = GetCurrentMazPlayer();
    MazDailyChallengesManager* manager = DailyManager();
    // Has to be read before SetMode(1), because that call may create the challenge. Asked
    // afterwards, a fresh challenge would look like an old one and the generating sequence would
    // not run.
    const bool hadChallenge = manager && manager->GetChallenge();
    // Registering may start the day's challenge.
    if (manager) manager->SetMode(1);
    m_Registered = manager != nullptr;
    m_Challenge = manager ? manager->GetChallenge() : nullptr;
    m_Hero = manager ? manager->GetHero() : nullptr;
    // Done ahead of the check for a challenge, so that the card left by ShowEmpty has its clock
    // set too.
    if (manager) ShowTime(manager->GetAvailabilityMs(), manager->GetTimeLeftMs());
    if (!player || !m_Challenge) {
        ShowEmpty();
        return;
    }

    // The final content is filled in even when the generating sequence follows, since that
    // sequence just hides these nodes and brings them back without filling them.
    SetPicture(m_ChallengePicture.Get(), m_Challenge->chImageId);
    SetPicture(m_LocationPicture.Get(), m_Challenge->locationImageId);
    SetPicture(m_HeroPicture.Get(), m_Hero ? m_Hero->heroImageId : KX::utf8string());
    const ShiftStatistics& record = player->GetShiftStatisticsFor(m_Challenge->episodeId, m_Challenge->shiftId);
    FillScore(record.hhs);
    FillDescription(*m_Challenge);
    FillStars(m_Challenge->episodeId, record.cplv);

    // This text belongs to the generating sequence, where the blink drives its alpha. With a
    // challenge that was already there it stays at 0.
    SetAlphaOf(m_GeneratingText.Get(), 0.0f);
    const std::shared_ptr<KX::ModifierGroup> group = KX::AnimTree::AddGroupToActiveScene(KX::utf8string());
    if (hadChallenge || !group) return;
    BuildGeneratingSequence(group);
}

void DailyDialog::SetPicture(KX::Sprite* picture, const KX::utf8string& image) {
    if (picture) picture->SetImage(image.IsEmpty() ? nullptr : KX::GetImageResource(image));
}

void DailyDialog::FillScore(int best) {
    // A shift never played keeps -1 as its best.
    m_ShiftScore = std::max(best, 0);
    if (m_ScoreValue) m_ScoreValue->SetText(DailyNumber(m_ShiftScore));
    if (!m_ScoreValue || !m_ScoreTitle) return;
    // Title and value side by side, the pair centred on the row, each
    // keeping its distance from the middle as laid out.
    const float xt = std::fabs(m_ScoreTitle->GetX());
    const float wt = m_ScoreTitle->GetWidth();
    const float xv = std::fabs(m_ScoreValue->GetX());
    const float wv = m_ScoreValue->GetWidth();
    const float total = (wt + xt) + (wv + xv);
    m_ScoreTitle->SetAnchorKind(KX::AnchorPoint::Left);
    m_ScoreValue->SetAnchorKind(KX::AnchorPoint::Left);
    m_ScoreTitle->SetX(-total / 2.0f);
    m_ScoreValue->SetX(-total / 2.0f + xt + (wt + xt) + xv);
}

void DailyDialog::FillDescription(const DailyChallengeEntry& challenge) {
    if (!m_DescriptionText) return;
    // The goal comes from challenges[episode][shift].goal in Lua, or is 1 where that is not a
    // number. It replaces %g in the localized text, grouped by the language's own symbol: with a
    // comma, 12500 reads 12,500.
    const int goal = DailyInt(DailyEntry("challenges", challenge.episodeId, challenge.shiftId).Get("goal"), 1);
    const KX::DataManager* data = KX::GetWidgetServices().dataManager;
    KX::utf8string text = data ? data->GetText(challenge.descriptionTextId) : KX::utf8string();
    text.Replace(KX::utf8string("%g"),
                 KX::FormatGroupedInteger(goal, KX::GetText(KX::utf8string("DIGIT_GROUPING_SYMBOL"))));
    m_DescriptionText->SetText(text);
}

void DailyDialog::FillStars(int episode, int stars) {
    // Clamped because the record's value is used as a count of stars. With 2 earned, the first two
    // places show the full star and no diamond background, while the third shows the empty star
    // and the amount under daily3Star.
    const int earned = std::clamp(stars, 0, kStars);
    const KX::LuaVar rewards = DailyEntry("scoreDefinitions", episode, 4);
    for (int i = 0; i < kStars; ++i) {
        const bool got = i < earned;
        ShowNode(m_EmptyStars[i].Get(), !got);
        ShowNode(m_FullStars[i].Get(), got);
        const std::string digit = std::to_string(i + 1);
        ShowNode(DailyNode<KX::Sprite>(*this, "diamond_bg" + digit).Get(), !got);
        int diamonds = 0;
        if (!got) {
            if (m_LittleDiamonds[i]) m_LittleDiamonds[i]->SetImage(KX::GetImageResource(kEmptyLittleDiamond));
            // Looked up just for stars still to be earned; an earned star, or a missing rewards
            // table, leaves the count at 0.
            if (rewards.IsTable()) diamonds = DailyInt(rewards.Get(("daily" + digit + "Star").c_str()), 0);
        }
        if (m_DiamondCounts[i]) m_DiamondCounts[i]->SetText(DailyNumber(diamonds));
    }
}

void DailyDialog::ShowEmpty() {
    KX::Sprite* const content[] = {m_ChallengePicture.Get(), m_HeroPicture.Get(),    m_LocationPicture.Get(),
                                   m_ScoreValue.Get(),       m_ScoreTitle.Get(),     m_ScoreBackground.Get(),
                                   m_DescriptionText.Get(),  m_GeneratingText.Get(), m_Description.Get()};
    for (KX::Sprite* node : content) ShowNode(node, false);
    for (int i = 0; i < kStars; ++i) {
        // The braced list needs one common element type, hence the cast of the label to its Sprite
        // base.
        for (KX::Sprite* node : {m_EmptyStars[i].Get(), m_FullStars[i].Get(), m_LittleDiamonds[i].Get(),
                                 static_cast<KX::Sprite*>(m_DiamondCounts[i].Get())})
            ShowNode(node, false);
        ShowNode(DailyNode<KX::Sprite>(*this, "diamond_bg" + std::to_string(i + 1)).Get(), false);
    }
    if (m_Play) m_Play->SetEnabled(false);
}

// ---------------------------------------------------------------------------
// The generating sequence

void DailyDialog::SetInput(bool on) {
    SetSelfInputActive(on);
    SetChildrenInputActive(on);
}

std::shared_ptr<KX::Modifier> DailyDialog::Reveal(const std::shared_ptr<KX::Modifier>& after, KX::Sprite* picture,
                                                  float y, const KX::utf8string& sound) {
    // The step may run long after it is built, so it locks a weak pointer and does nothing if the
    // picture has gone. Without a picture from the start, the pop and burst do nothing but the
    // sound still plays, and the chain goes on.
    KX::WeakPtr<KX::Sprite> weak(picture);
    // The pop grows the picture from nothing to the scale it had when the
    // sequence was built.
    const float scale = picture ? picture->GetScaleX() : 1.0f;
    if (picture) picture->SetUniformScale(0.0f);
    std::shared_ptr<KX::Modifier> pop = after->AtEnd(KX::CreateFunctionModifier([weak, scale] {
        if (KX::SmartPtr<KX::Sprite> node = weak.Lock()) {
            node->SetUniformScale(scale);
            Effects::Pop(node.Get(), 0, 0, false, true, false, false);
        }
    }));
    return pop->AtEnd(Burst(picture, kRevealEffect, 0.0f, y, kRevealScale))->Also(DialogSteps::Sound(sound));
}

// Lays out the whole sequence at once, before any of it runs. With an initial delay of 500,
// generating 2000, 300 between choices and a fade of 400 ms, and taking pops and sounds as
// instant, the hero appears at 2500, the place at 2800, the challenge picture at 3100, the fades
// start at 3400 and input returns at 3800.
void DailyDialog::BuildGeneratingSequence(const std::shared_ptr<KX::Modifier>& group) {
    KX::Sprite* const fading[] = {
        m_DescriptionText.Get(),  m_Close.Get(),           m_Play.Get(), m_DiamondCounts[0].Get(),
        m_DiamondCounts[1].Get(), m_DiamondCounts[2].Get()};
    for (KX::Sprite* node : fading) SetAlphaOf(node, 0.0f);
    // Turned off until the function step near the end turns it on again, so any change to the
    // chain must keep that step reachable.
    SetInput(false);

    std::shared_ptr<KX::Modifier> step = group->AtEnd(DialogSteps::Wait(m_InitialDelayMs));
    // The reveals hang on this wait and not on the blink beside it, so the time to the first
    // reveal is the same with or without the generating text.
    std::shared_ptr<KX::Modifier> generating = DialogSteps::Wait(m_GeneratingMs);
    if (m_GeneratingText) {
        auto blink = std::make_shared<KX::ModifierBlink>(0.0f, 1.0f, m_BlinkPhaseMs, m_BlinkPhaseMs, 0, 0, -1, false,
                                                         DialogSteps::EaseIn());
        blink->SetClient(m_GeneratingText.Get());
        step->AtEnd(blink)->Also(generating);
    } else {
        step->AtEnd(generating);
    }
    // The hero's burst is moved from the picture's origin by half its height; the other two
    // pictures burst at their origin.
    const float heroY = m_HeroPicture ? -m_HeroPicture->GetHeight() / 2.0f : 0.0f;
    step = Reveal(generating, m_HeroPicture.Get(), heroY, m_Sounds[kHeroSound]);
    step = Reveal(step->AtEnd(DialogSteps::Wait(m_BetweenChoicesMs)), m_LocationPicture.Get(), 0.0f,
                  m_Sounds[kLocationSound]);
    step = Reveal(step->AtEnd(DialogSteps::Wait(m_BetweenChoicesMs)), m_ChallengePicture.Get(), 0.0f,
                  m_Sounds[kChallengeSound]);
    step = step->AtEnd(DialogSteps::Wait(m_BetweenChoicesMs));
    if (m_GeneratingText)
        step = step->AtEnd(KX::CreateObsoleteModifier(KX::SmartPtr<KX::GameNode>(m_GeneratingText.Get())));

    // The six fades run side by side, and lastFade ends up as that of the third diamond count.
    // What follows waits for that one, which works because they all take m_FadeInMs, and a missing
    // node is replaced by a wait of the same length.
    std::shared_ptr<KX::Modifier> lastFade = step->AtEnd(FadeInOrWait(fading[0], m_FadeInMs));
    for (size_t i = 1; i < std::size(fading); ++i) lastFade = lastFade->Also(FadeInOrWait(fading[i], m_FadeInMs));

    KX::WeakPtr<DailyDialog> self(this);
    std::shared_ptr<KX::Modifier> ready = lastFade->AtEnd(Burst(m_Play.Get(), kRevealEffect, 0.0f, 0.0f, kRevealScale));
    ready = ready->Also(DialogSteps::Sound(m_Sounds[kReadySound]));
    // Holds the dialog weakly, so a card that has gone before the sequence ends is left alone.
    ready = ready->Also(KX::CreateFunctionModifier([self] {
        if (KX::SmartPtr<DailyDialog> dialog = self.Lock()) dialog->SetInput(true);
    }));
    const std::shared_ptr<KX::ParticleLibrary> library = Effects::EffectsLibrary();
    // Leaving here gives up just the sparkles; the step that restores input is already in the
    // chain.
    if (!m_Play || !library) return;
    // Two sparkles, halfway between the button's middle and its sides if its origin is central: a
    // width of 200 puts them at 50 and -50.
    const float quarter = m_Play->GetWidth() / 4.0f;
    for (float x : {quarter, -quarter}) {
        auto sparkle = std::make_shared<KX::ModifierParticles>(library, KX::utf8string(kPlaySparkle), x, 0.0f,
                                                               kSparkleCycleMs, -1, kSparkleScale);
        sparkle->SetClient(m_Play.Get());
        ready = ready->Also(sparkle);
    }
}

// ---------------------------------------------------------------------------
// Clock, play, leaving

void DailyDialog::Tick(int elapsedMs) {
    MazDialog::Tick(elapsedMs);
    // The time is read from the manager at each tick instead of being counted down from elapsedMs,
    // so the clock cannot drift away from the manager's.
    if (MazDailyChallengesManager* manager = DailyManager())
        ShowTime(manager->GetAvailabilityMs(), manager->GetTimeLeftMs());
}

void DailyDialog::ShowTime(int windowMs, int remainingMs) { m_Clock.Show(windowMs, remainingMs); }

void DailyDialog::HandleCommand(const KX::utf8string& command, KX::GameNode*) {
    if (command != "play") return;
    MazPlayer* player = GetCurrentMazPlayer();
    MazDailyChallengesManager* manager = DailyManager();
    // Asked from the manager again instead of using m_Challenge, so the shift started is the one
    // the manager holds now. The local shared pointer keeps the entry alive through the scene
    // change below.
    const std::shared_ptr<const DailyChallengeEntry> challenge = manager ? manager->GetChallenge() : nullptr;
    if (!player || !challenge) return;
    // The level and the startInShop flag are written before GotoScene, so they are in place
    // whenever the new scene reads them.
    player->SetCurrentLevel(challenge->episodeId, challenge->shiftId, 1);
    KX::LuaVar properties = player->GetProperties();
    if (properties.IsTable()) properties["startInShop"] = false;
    KX::Application* application = KX::Application::GetMain();
    if (application && application->GetSceneManager())
        application->GetSceneManager()->GotoScene(KX::utf8string("game"), challenge->episodeId, challenge->shiftId);
}

void DailyDialog::Close() {
    // Keeps the dialog alive to the end of the method: the base's Close may let go of it, and
    // Unregister still writes a member afterwards.
    const KX::SmartPtr<KX::GameNode> hold = KX::HoldIfOwned(this);
    MazDialog::Close();
    Unregister();
    if (KX::Application* application = KX::Application::GetMain())
        if (KX::PlayerManager* players = application->GetPlayerManager().get()) players->SavePlayers(false);
}

void DailyDialog::SetObsolete(bool obsolete) {
    // Taken before the base call, which changes the state it tests. Marking the dialog a second
    // time, or clearing the mark, therefore neither unregisters nor runs the callback.
    const bool becomes = obsolete && !IsObsolete();
    MazDialog::SetObsolete(obsolete);
    if (!becomes) return;
    Unregister();
    // Held: the callback may replace itself.
    if (const std::function<void()> removed = m_OnRemoved) removed();
}

void DailyDialog::PlaySound(const KX::utf8string& name) { DialogSteps::PlaySound(name); }

void DailyDialog::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::LuaClassBinder<DailyDialog> bind(state, KX::DefineLuaClass<MazDialog>(state, "DailyDialog", "MazDialog"));
    // One setter serves both the Lua method and the property. It stores the wish in
    // darkenBackground, which Setup copies to the base, so a change made after Setup waits for the
    // next one.
    const auto setDarken = [](DailyDialog* dialog, bool on) { dialog->darkenBackground = on; };
    bind.Method("setDarkenBackground", setDarken).Setter("darkenBackground", setDarken);
}
