/*
 * Runs the card shown at the end of a shift: it slides in, counts the score up along a bar,
 * presents the stars as the trail passes them and then leads on or back into the shift. Setup
 * finds the widgets by name, and a widget not found leaves its part of the card out. OnShow reads
 * the result in m_EndLevelInfo, fixes the star marks and the trail's end, and starts the entrance.
 * Only when the entrance has ended does Tick begin to count; FinishScoreCount closes the count,
 * and Leave slides the card away before the chosen action runs.
 */
#include "source/dialogs/LevelDoneDialog.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/framework/AnimTree.h"
#include "engine/framework/Application.h"
#include "engine/framework/GameWindowAbstract.h"
#include "engine/framework/Scene.h"
#include "engine/io/DataManager.h"
#include "engine/math/AnchorPoint.h"
#include "engine/modifiers/ModifierClipRect.h"
#include "engine/modifiers/ModifierFunction.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierParticles.h"
#include "engine/modifiers/ModifierRotation.h"
#include "engine/modifiers/ModifierScale.h"
#include "engine/modifiers/ModifierWobble.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/platform/Time.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaTableRef.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/WidgetServices.h"
#include "source/cm/feedback/Effects.h"
#include "source/dialogs/DialogNodes.h"
#include "source/dialogs/DialogSteps.h"
#include "source/game/profile/EndLevelInfo.h"
#include "source/game/profile/EpisodesConfig.h"
#include "source/game/profile/MazDailyChallengesManager.h"
#include "source/game/profile/MazPlayer.h"
#include "source/game/shift/level/MazLevel.h"
#include "source/scenes/GameScene.h"

namespace {

constexpr const char* kDoneGrouping = "DIGIT_GROUPING_SYMBOL";
// One day in the units of the system time: 86,400 seconds of 10,000,000 units each. It is added to
// values built with KX::kTimeUnitsPerSecond, so the two must agree.
constexpr int64_t kDayUnits = 864000000000LL;
constexpr float kTwoPi = 6.2831853f;
constexpr float kDegree = 0.017453292f;
// The trail's sparkles: one every this many units of its way, each gone
// once its effect ("sparkle_table": 0.7 s of emitting, particles living up
// to 0.9 s) has run its course.
constexpr float kSparkleSpacing = 18.0f;
// 700 ms of emitting and up to 900 ms of particle life make 1600 ms; the rest is slack, so that no
// spot is removed while a particle still shows.
constexpr int kSparkleLifeMs = 1700;
// The packed colours of the failed shift's captions, built opaque: with the
// alpha byte left at 0 both captions would not show.
constexpr uint32_t kOpaque = 0xFF000000u;
constexpr uint32_t kCaptionWhite = kOpaque | 0x00FFFFFFu;
constexpr uint32_t kMapOutline = kOpaque | 0x00234245u;
constexpr uint32_t kRetryOutline = kOpaque | 0x00924D2Eu;

// The scoreDefinitions kinds and their rows.
struct RewardKind {
    // The field name is put together as key, star number, "Star": "replay" and 3 give
    // "replay3Star". The row picks the entry under the episode that holds these fields, so key and
    // row must change together with the Lua table.
    const char* key;
    int row;
};
constexpr RewardKind kFirstTime{"firstTime", 1};
constexpr RewardKind kReplay{"replay", 2};
constexpr RewardKind kChallenge{"challenge", 3};
constexpr RewardKind kDaily{"daily", 4};

KX::LuaVar DoneGlobal(const char* name) {
    KX::Application* application = KX::Application::GetMain();
    return application ? KX::LuaVar(application->GetLuaGlobal(KX::utf8string(name))) : KX::LuaVar();
}

// Reads scoreDefinitions[episode][row][field]; for episode 2, kReplay and star 3 that is
// scoreDefinitions[2][2].replay3Star. The star counts from 1 here, while the dialog's own indices
// count from 0. A value that is no number pays 0, and a fraction is cut off.
int RewardOf(int episode, const RewardKind& kind, int star) {
    const KX::LuaVar value = DoneGlobal("scoreDefinitions")
                                 .Get(episode)
                                 .Get(kind.row)
                                 .Get((std::string(kind.key) + std::to_string(star) + "Star").c_str());
    return value.IsNumber() ? KX::TruncateToInt(value.ToNumber()) : 0;
}

// The share of the way from a to b at which v lies: 1500 between 1000 and 3000 gives 0.25. The
// result is not clamped. An empty range gives 1, which avoids a division by zero and puts the
// trail at the end of its section.
float InverseLerp(float a, float b, float v) { return b == a ? 1.0f : (v - a) / (b - a); }

// The window's size in units, x as the width and y as the height. Without an application or a
// window the dialog's standard size stands in, so layout code need not check.
KX::Pointf UnitSize() {
    KX::Application* application = KX::Application::GetMain();
    const auto& window = application ? application->GetGameWindow() : nullptr;
    return window ? KX::Pointf(window->GetUnitWidth(), window->GetUnitHeight())
                  : KX::Pointf(MazDialog::kStandardWidth, MazDialog::kStandardHeight);
}

std::shared_ptr<KX::ModifierGroup> NewGroup() { return Effects::NewAnimationGroup(KX::utf8string()); }

// Gives null when there is no effects library, so each caller has to test the result. The effect
// comes back neither attached nor started: placing it, adding it to a node and calling Start are
// left to the caller.
KX::SmartPtr<KX::ParticleEffect> NewEffect(const char* emitter, float scale) {
    const std::shared_ptr<KX::ParticleLibrary> library = Effects::EffectsLibrary();
    if (!library) return KX::SmartPtr<KX::ParticleEffect>();
    KX::SmartPtr<KX::ParticleEffect> effect(new KX::ParticleEffect(library, KX::utf8string(emitter)));
    effect->SetUniformScale(scale);
    return effect;
}

KX::utf8string StringKey(const KX::LuaVar& table, const char* key) {
    const KX::LuaVar value = table.IsTable() ? table.Get(key) : KX::LuaVar();
    return value.IsString() ? value.ToString() : KX::utf8string();
}

// The nearest node above both (null when they share none).
const KX::GameNode* DoneCommonHolder(const KX::GameNode* a, const KX::GameNode* b) {
    // Going outward from a and taking the first holder that is also above b makes the result the
    // nearest one. The search starts at the parents, so neither a nor b itself is returned, even
    // when one stands inside the other.
    for (const KX::GameNode* holder = a->GetParent(); holder; holder = holder->GetParent())
        for (const KX::GameNode* above = b->GetParent(); above; above = above->GetParent())
            if (above == holder) return holder;
    return nullptr;
}

// A node's x in the frame of a node above it: the positions on the way
// added up (the card scales none of its holders). Its own x when `holder`
// is null.
float DoneXBelow(const KX::GameNode* node, const KX::GameNode* holder) {
    float x = node->GetX();
    if (!holder) return x;
    for (const KX::GameNode* on = node->GetParent(); on && on != holder; on = on->GetParent()) x += on->GetX();
    return x;
}

}  // namespace

// The name must be the one RegisterLuaClass defines, since the binding goes by it.
LevelDoneDialog::LevelDoneDialog() { BindLuaClass("LevelDoneDialog"); }

LevelDoneDialog::~LevelDoneDialog() = default;

// ---------------------------------------------------------------------------
// Description

void LevelDoneDialog::Setup(const KX::LuaVar& description) {
    // The base class goes first: the searches below look through the children of this dialog, and
    // the duration in the description is optional, leaving the member's own value when it is
    // missing or no number.
    MazDialog::Setup(description);
    if (description.IsTable()) {
        const KX::LuaVar duration = description.Get("displayScoreDuration");
        if (duration.IsNumber()) m_DisplayScoreDuration = KX::TruncateToInt(duration.ToNumber());
    }
    // Passes null through, so a missing header or score window leaves everything looked up inside
    // it null as well instead of failing.
    const auto find = [](const KX::GameNode* in, const char* name) -> KX::GameNode* {
        return in ? in->FindChild(KX::utf8string(name), true) : nullptr;
    };
    // The second argument is a null pointer that serves only to name the wanted type. A node of
    // another class casts to null and is then treated like a missing one.
    const auto as = [](KX::GameNode* node, auto* typed) {
        using T = std::remove_pointer_t<decltype(typed)>;
        return KX::SmartPtr<T>(dynamic_cast<T*>(node));
    };
    m_Header = as(find(this, "header"), (KX::Sprite*)nullptr);
    m_HeaderText = as(find(m_Header.Get(), "header_text"), (KX::Label*)nullptr);
    m_HeaderShadow = as(find(m_Header.Get(), "header_shadow"), (KX::Label*)nullptr);
    m_ScoreWindow = as(find(this, "score_window"), (KX::Sprite*)nullptr);
    KX::Sprite* window = m_ScoreWindow.Get();
    m_ScoreLabel = as(find(window, "score"), (KX::Label*)nullptr);
    m_Bar = as(find(window, "bar"), (KX::Sprite*)nullptr);
    m_MoneyContainer = as(find(window, "money_container"), (KX::Sprite*)nullptr);
    m_MoneyLabel = as(find(window, "money"), (KX::Label*)nullptr);
    m_MoneyAddLabel = as(find(window, "money_add"), (KX::Label*)nullptr);
    m_Mouse = as(find(window, "mouse"), (KX::Sprite*)nullptr);
    m_MouseEmpty = as(find(window, "mouse_empty"), (KX::Sprite*)nullptr);
    m_ContinueButton = as(find(window, "continue"), (KX::Button*)nullptr);
    m_RetryButton = as(find(window, "retry"), (KX::Button*)nullptr);
    // Emptied first so that a second Setup does not append. Afterwards both lists hold exactly
    // kStarCount entries, null where a sprite is missing, and OnShow and PresentStar index them
    // relying on that.
    m_Stars.clear();
    m_EmptyStars.clear();
    for (int i = 1; i <= kStarCount; ++i) {
        const std::string n = std::to_string(i);
        m_Stars.push_back(as(find(window, (n + "star").c_str()), (KX::Sprite*)nullptr));
        m_EmptyStars.push_back(as(find(window, (n + "star_empty").c_str()), (KX::Sprite*)nullptr));
        // The label is searched inside its own counter box: "score1" within "score1_counter".
        // Without the box the counter stays null.
        KX::GameNode* box = find(window, ("score" + n + "_counter").c_str());
        m_StarCounters[i - 1] = as(find(box, ("score" + n).c_str()), (KX::Label*)nullptr);
    }
    m_ChallengeCheck = as(find(window, "challenge_check"), (KX::Sprite*)nullptr);
    m_ChallengeCheckEmpty = as(find(window, "challenge_check_empty"), (KX::Sprite*)nullptr);
    m_Heroine = as(find(window, "maren"), (KX::Sprite*)nullptr);
    m_ShareButton = as(find(window, "share"), (KX::Button*)nullptr);

    // The sounds and images come from the Lua table of the score window, under keys such as
    // "endScene1StarReachedSound". A missing key is stored as an empty string, which keeps entry i
    // belonging to star i.
    m_StarReachedSounds.clear();
    m_HeroineImages.clear();
    const KX::LuaVar windowTable = window ? window->GetTable() : KX::LuaVar();
    for (int i = 1; i <= kStarCount; ++i) {
        const std::string n = std::to_string(i);
        m_StarReachedSounds.push_back(StringKey(windowTable, ("endScene" + n + "StarReachedSound").c_str()));
        m_HeroineImages.push_back(StringKey(windowTable, ("completed" + n + "StarMarenImage").c_str()));
    }
    ShowNode(m_ShareButton.Get(), false);
    BindLeave(m_ContinueButton.Get(), false);
    BindLeave(m_RetryButton.Get(), true);
}

// The handler holds the dialog weakly. The dialog owns its buttons, so a strong pointer in a
// button's handler would make a ring that keeps both alive; a click after the dialog is gone does
// nothing.
void LevelDoneDialog::BindLeave(KX::Button* button, bool retry) {
    if (!button) return;
    KX::WeakPtr<LevelDoneDialog> self(this);
    button->GetClickHandler().BindFunction([self, retry]() {
        if (KX::SmartPtr<LevelDoneDialog> dialog = self.Lock()) dialog->Leave(retry);
    });
}

// Sets only the height, after the base class has laid the dialog out: the middle of the window
// plus the optional "offsetY". With a height of 1200 and an offset of -40 the card stands at 560.
void LevelDoneDialog::Layout() {
    MazDialog::Layout();
    const KX::LuaVar offset = GetTable().IsTable() ? GetTable().Get("offsetY") : KX::LuaVar();
    SetY(UnitSize().y * 0.5f + (offset.IsNumber() ? static_cast<float>(offset.ToNumber()) : 0.0f));
}

// ---------------------------------------------------------------------------
// The record

bool LevelDoneDialog::Passed() const { return m_EndLevelInfo && m_EndLevelInfo->m_Won; }
int LevelDoneDialog::Score() const { return m_EndLevelInfo ? m_EndLevelInfo->m_Score : 0; }

// The index counts from 0. An index outside the three stars, or no record, gives 0, and callers
// must not take that for a real mark: OnShow tests for more than 0 before it counts a star as
// reached.
int LevelDoneDialog::Threshold(int index) const {
    if (!m_EndLevelInfo) return 0;
    const int32_t thresholds[kStarCount] = {m_EndLevelInfo->m_Star1Score, m_EndLevelInfo->m_Star2Score,
                                            m_EndLevelInfo->m_Star3Score};
    return index >= 0 && index < kStarCount ? thresholds[index] : 0;
}

bool LevelDoneDialog::IsNewStar(int index) const {
    if (!m_EndLevelInfo) return false;
    const bool flags[kStarCount] = {m_EndLevelInfo->m_FirstTimeStar1, m_EndLevelInfo->m_FirstTimeStar2,
                                    m_EndLevelInfo->m_FirstTimeStar3};
    return index >= 0 && index < kStarCount && flags[index];
}

bool LevelDoneDialog::IsChallengeShift() const {
    EpisodesConfig* config = EpisodesConfig::Current();
    return config && m_EndLevelInfo && config->IsChallengeShift(m_EndLevelInfo->m_Episode, m_EndLevelInfo->m_Shift);
}

// The grouping sign comes from the scene's texts. Outside a scene, or in one without a data
// manager, a comma is used.
KX::utf8string LevelDoneDialog::Grouped(int value) const {
    const KX::Scene* scene = GetScene();
    const KX::DataManager* data = scene ? scene->GetDataManager() : nullptr;
    return KX::FormatGroupedInteger(value, data ? data->GetText(kDoneGrouping) : KX::utf8string(","));
}

// What star index + 1 pays. This is not a plain query: for a passed shift it first runs
// RecordDailyCompletion, which can write to the profile. OnShow asks once per star and PresentStar
// asks again, so the answer has to stay the same while the card is open.
int LevelDoneDialog::GetStarReward(int index) {
    if (!m_EndLevelInfo || index < 0 || index >= kStarCount) return 0;
    const int episode = m_EndLevelInfo->m_Episode;
    const int shift = m_EndLevelInfo->m_Shift;
    bool isNew = false;
    if (Passed()) {
        RecordDailyCompletion();
        isNew = IsNewStar(index);
    } else {
        // After a failure the record's first-time flags are not used. A star counts as new while
        // the profile's hhs for this shift lies below its threshold, so the counters show what
        // could still be earned.
        auto* player = GetCurrentMazPlayer();
        isNew = player && player->GetShiftStatisticsFor(episode, shift).hhs < Threshold(index);
    }
    EpisodesConfig* config = EpisodesConfig::Current();
    const bool daily = config && config->IsDailyShift(episode, shift);
    const bool challenge = config && config->IsChallengeShift(episode, shift);
    const int n = index + 1;
    // Challenge and daily shifts pay for new stars only, and a shift that is both pays by the
    // daily row. An ordinary shift pays an old star too, by the replay row.
    if (challenge && !daily) return isNew ? RewardOf(episode, kChallenge, n) : 0;
    if (daily) return isNew ? RewardOf(episode, kDaily, n) : 0;
    return isNew ? RewardOf(episode, kFirstTime, n) : RewardOf(episode, kReplay, n);
}

// Finds the next daily reset and stores it as the end of the current window. While the stored time
// still lies ahead, further calls change nothing, which is why GetStarReward can call this for
// every star without counting a completion three times.
void LevelDoneDialog::RecordDailyCompletion() {
    auto* player = GetCurrentMazPlayer();
    if (!player) return;
    const MazDailyChallengesManager* daily = player->GetDailyChallengesManager();
    const int64_t now = KX::GetSystemTimeTicks();
    std::tm local{};
    const std::time_t seconds = static_cast<std::time_t>(now / KX::kTimeUnitsPerSecond);
    if (!KX::ToLocalTime(seconds, local)) return;
    // Today's date with the reset's hour and minute. The daylight saving flag is set to -1 so that
    // the conversion works it out for the new hour instead of keeping the one that held for now.
    local.tm_hour = daily ? daily->GetTimeForNewHour() : 0;
    local.tm_min = daily ? daily->GetTimeForNewMinute() : 0;
    local.tm_sec = 0;
    local.tm_isdst = -1;
    std::time_t resetSeconds = 0;
    if (!KX::FromLocalTime(local, resetSeconds)) return;
    int64_t reset = static_cast<int64_t>(resetSeconds) * KX::kTimeUnitsPerSecond;
    while (reset < now) reset += kDayUnits;

    const KX::utf8string& stored = player->GetPlayedChallengeFinishTime();
    // No stored time means no completion has been recorded yet: the count is set through
    // SetCompletedDailyChallenge, and only later windows go through the increment below.
    if (stored.IsEmpty()) {
        player->SetPlayedChallengeFinishTime(KX::FormatDateTime(reset));
        player->SetCompletedDailyChallenge();
        return;
    }
    int64_t finish = 0;
    if (!KX::TryParseDateTime(stored, finish)) {
        // A damaged entry counts as a window gone by, not as one for ever ahead.
        KX_LOG_WARNING("The profile's \"PlayedChallengeFinishTime\" \"%s\" is no time; it is set anew", stored.c_str());
        finish = 0;
    }
    // The former window has ended, so this completion counts as another one and opens a window up
    // to the new reset.
    if (finish < now) {
        player->SetPlayedChallengeFinishTime(KX::FormatDateTime(reset));
        player->IncrementCompletedDailyChallenge();
    }
}

// ---------------------------------------------------------------------------
// Showing

void LevelDoneDialog::OnShow() {
    MazDialog::OnShow();
    std::shared_ptr<KX::ModifierGroup> group = NewGroup();
    auto* player = GetCurrentMazPlayer();
    const int episode = m_EndLevelInfo ? m_EndLevelInfo->m_Episode : 0;
    const int shift = m_EndLevelInfo ? m_EndLevelInfo->m_Shift : 0;
    const int cplv = player ? player->GetShiftStatisticsFor(episode, shift).cplv : 0;
    const bool challenge = IsChallengeShift();
    const bool passed = Passed();
    m_MoneyShown = 0;

    // The trail hangs on the bar, so its x is in the bar's own coordinates. It is started but kept
    // hidden until the first counting Tick has given it a place.
    if (m_Bar) {
        m_TrailEffect = NewEffect("star_trail", 1.7f);
        if (m_TrailEffect) {
            m_TrailEffect->SetName(KX::utf8string("trailEffect"));
            m_Bar->AddChild(m_TrailEffect.Get());
            m_TrailEffect->Start();
            m_TrailEffect->SetVisible(false);
        }
    }
    const KX::LuaVar headerTable = m_Header ? m_Header->GetTable() : KX::LuaVar();
    const KX::utf8string headerId = StringKey(headerTable, passed ? "completedTextId" : "tryAgainTextId");
    for (KX::Label* label : {m_HeaderText.Get(), m_HeaderShadow.Get()})
        if (label) label->SetTextId(headerId);
    if (!passed) BuildFailedButtons();

    // Nearly nothing, so the label is not seen until PresentStar grows it for a star that pays.
    if (m_MoneyAddLabel) m_MoneyAddLabel->SetUniformScale(0.01f);
    ShowNode(m_Mouse.Get(), false);
    EpisodesConfig* config = EpisodesConfig::Current();
    // A challenge shift shows neither check nor mouse, so those nodes are removed for good.
    // Otherwise the empty check appears for event shifts only, and without it the mouse moves to
    // the middle.
    if (challenge) {
        for (KX::Sprite* node :
             {m_ChallengeCheck.Get(), m_ChallengeCheckEmpty.Get(), m_Mouse.Get(), m_MouseEmpty.Get()})
            if (node) node->SetObsolete(true);
    } else {
        const bool event = config && config->IsEventShift(episode, shift);
        ShowNode(m_ChallengeCheckEmpty.Get(), event);
        if (!event)
            for (KX::Sprite* node : {m_Mouse.Get(), m_MouseEmpty.Get()})
                if (node) node->SetX(0.0f);
    }
    if (m_MoneyLabel) m_MoneyLabel->SetText(KX::utf8string("0"));
    for (int i = 0; i < kStarCount; ++i) {
        if (KX::Sprite* star = m_Stars[i].Get()) {
            // Shows the stars already held. With cplv at 2 and the second star new in this result,
            // only the first stands here at once; the second waits for PresentStar.
            star->SetVisible(cplv >= i + 1 && !IsNewStar(i));
            for (const char* effect : {"star_efect0", "star_efect1", "star_efect2"})
                ShowNode(star->FindChild(KX::utf8string(effect), true), false);
        }
        // A star that pays nothing hides its whole counter box and not just the number in it.
        const int reward = GetStarReward(i);
        if (KX::Label* counter = m_StarCounters[i].Get()) {
            ShowNode(counter->GetParent(), reward > 0);
            counter->SetText(Grouped(reward));
        }
    }

    TakeStarMarks();
    // Where the trail stops: between the stars the score lies between, or
    // beyond the third toward the bar's end in proportion to the cap.
    const int score = Score();
    // Walks the stars up to the first one not reached. With marks at -100 and 100 for thresholds
    // 1000 and 2000, a score of 1500 ends the trail at -100 + 200 * 0.5 = 0. A threshold of 0
    // counts as not reached; if it is the first star's, the empty range sends the trail right to
    // that star.
    float prevX = BarLeft();
    float prevScore = 0.0f;
    bool allReached = true;
    for (int i = 0; i < kStarCount; ++i) {
        const int threshold = Threshold(i);
        if (threshold > 0 && score >= threshold) {
            prevScore = static_cast<float>(threshold);
            prevX = StarX(i);
            continue;
        }
        m_TrailTargetX = prevX + (StarX(i) - prevX) *
                                     InverseLerp(prevScore, static_cast<float>(threshold), static_cast<float>(score));
        allReached = false;
        break;
    }
    if (allReached) {
        // The cap is at least the score itself, so the trail cannot run past the bar's end. With a
        // third star at 3000 and a cap of 5000, a score of 4000 stops halfway between that star
        // and the end.
        const float cap = static_cast<float>(std::max(m_EndLevelInfo ? m_EndLevelInfo->m_ScoreBarMax : 0, score));
        m_TrailTargetX = StarX(2) + (BarRight() - StarX(2)) *
                                        InverseLerp(static_cast<float>(Threshold(2)), cap, static_cast<float>(score));
    }

    // A challenge completed earlier shows its check at once. When the tokens are awarded by this
    // very result the check stays hidden here, and ShowChallengeCheck brings it in after the
    // count.
    ShowNode(m_ChallengeCheck.Get(), m_EndLevelInfo && m_EndLevelInfo->m_ChallengeCompleted &&
                                         !m_EndLevelInfo->m_ChallengeTokensAwarded && passed);
    if (passed) {
        // A passed shift offers only the way on. After a failure both buttons stand, the continue
        // button at the mirrored x of the retry button.
        if (m_RetryButton) m_RetryButton->SetObsolete(true);
        if (m_ContinueButton) m_ContinueButton->SetY(946.0f);
    } else {
        if (m_ContinueButton && m_RetryButton) m_ContinueButton->SetX(-m_RetryButton->GetX());
        ShowNode(m_RetryButton.Get(), true);
        ShowNode(m_ChallengeCheck.Get(), false);
    }
    StartMusicAndResult(group);
    StartEntrance(group);
    // A clip of no width: nothing of the bar shows until RevealBarTo widens it with the trail.
    if (m_Bar) m_Bar->SetClipRect(KX::Rectf(0.0f, -1000.0f, 0.0f, 3000.0f));

    // Challenge shifts pay in diamonds: the picture replaces the coins in the money container and
    // in the three counters, whose boxes are resized to suit. Other shifts hide the container's
    // coin.
    if (challenge) {
        const std::shared_ptr<KX::Image> diamond =
            KX::GetImageResource(KX::utf8string("diamond_little:shift_start_ui"));
        if (auto* coin = m_MoneyContainer ? m_MoneyContainer->FindChild<KX::Sprite>(KX::utf8string("money_coin"), true)
                                          : nullptr) {
            coin->SetImage(diamond);
            coin->SetX(-180.0f);
        }
        if (m_MoneyContainer) {
            m_MoneyContainer->SetY(600.0f);
            m_MoneyContainer->SetWidth(300.0f);
        }
        for (int i = 1; i <= kStarCount; ++i) {
            const std::string n = std::to_string(i);
            auto* box = m_ScoreWindow ? m_ScoreWindow->FindChild<KX::Sprite>(
                                            KX::utf8string(("score" + n + "_counter").c_str()), true)
                                      : nullptr;
            if (!box) continue;
            box->SetWidth(150.0f);
            if (auto* coin = box->FindChild<KX::Sprite>(KX::utf8string(("star" + n + "_coin").c_str()), true))
                coin->SetImage(diamond);
        }
    } else if (m_MoneyContainer) {
        ShowNode(m_MoneyContainer->FindChild(KX::utf8string("money_coin"), true), false);
    }
    LayOutScoreRow();
    if (passed) ShowSparkles();
}

// Gives both buttons their look for a failed shift. Layer 0 of a caption is its fill and layer 1
// its outline, so only the outline differs between the two. A missing picture leaves the button
// with the one it has.
void LevelDoneDialog::BuildFailedButtons() {
    struct Look {
        KX::Button* button;
        uint32_t outline;
        const char* image;
        float x;
    } const looks[] = {{m_ContinueButton.Get(), kMapOutline, "button:ui", -230.0f},
                       {m_RetryButton.Get(), kRetryOutline, "button_green:ui", 230.0f}};
    for (const Look& look : looks) {
        if (!look.button) continue;
        look.button->SetY(950.0f);
        if (const KX::SmartPtr<KX::Label>& caption = look.button->GetLabel()) {
            caption->SetLayerColor(KX::Color(kCaptionWhite), 0);
            caption->SetLayerColor(KX::Color(look.outline), 1);
        }
        if (const std::shared_ptr<KX::Image> image = KX::GetImageResource(KX::utf8string(look.image)))
            look.button->SetImage(image);
        look.button->SetX(look.x);
        look.button->SetWidth(400.0f);
    }
    if (m_ContinueButton && m_ContinueButton->GetLabel())
        m_ContinueButton->GetLabel()->SetTextId(KX::utf8string("BUTTON_MAP"));
}

void LevelDoneDialog::StartMusicAndResult(const std::shared_ptr<KX::ModifierGroup>& group) {
    const MazLevel* level = MazLevel::GetCurrent();
    // A level can switch the closing sound off, and then the music is not faded either. Without a
    // current level the sound is played.
    if (!group || (level && !level->playEndLevelSound)) return;
    KX::utf8string sound;
    const KX::LuaVar windowTable = m_ScoreWindow ? m_ScoreWindow->GetTable() : KX::LuaVar();
    if (Passed()) {
        // Passed() is true only with a record, so m_EndLevelInfo can be read here. A shift may
        // have its own jingle, for example endLevelJingle.rest2.day5; when that is no table, the
        // score window's "completedSound" is used.
        const KX::LuaVar jingle = DoneGlobal("endLevelJingle")
                                      .Get(("rest" + std::to_string(m_EndLevelInfo->m_Episode)).c_str())
                                      .Get(("day" + std::to_string(m_EndLevelInfo->m_Shift)).c_str());
        sound = jingle.IsTable() ? StringKey(jingle, "sound") : StringKey(windowTable, "completedSound");
    } else {
        sound = StringKey(windowTable, "failedSound");
    }
    group->AtEnd(DialogSteps::MusicFade(0.0f, 500))->AtEnd(DialogSteps::Wait(500))->AtEnd(DialogSteps::Sound(sound));
}

// Input is off from the start, so no button can be pressed while the card is still moving. The
// callback at the end of the entrance switches it on and lets Tick count.
void LevelDoneDialog::StartEntrance(const std::shared_ptr<KX::ModifierGroup>& group) {
    SetSelfInputActive(false);
    SetChildrenInputActive(false);
    if (!group) return;
    const float middle = UnitSize().x * 0.5f;
    const KX::Easing easing(1);
    // The card swings 200 units to one side of the middle, then to the other, then settles, in 500
    // + 350 + 400 = 1250 ms. The header moves the opposite way in each leg and ends at 0, its
    // place on the card.
    struct Leg {
        float dialogX;
        float headerX;
        int ms;
    } const legs[] = {{middle - 200.0f, 500.0f, 500}, {middle + 200.0f, -500.0f, 350}, {middle, 0.0f, 400}};
    std::shared_ptr<KX::Modifier> chain;
    for (const Leg& leg : legs) {
        std::shared_ptr<KX::Modifier> move = DialogSteps::MoveXTo(this, leg.dialogX, leg.ms, easing);
        chain = chain ? chain->AtEnd(move) : group->AtEnd(move);
        if (m_Header) chain->Also(DialogSteps::MoveXTo(m_Header.Get(), leg.headerX, leg.ms, easing));
    }
    KX::WeakPtr<LevelDoneDialog> self(this);
    chain
        ->AtEnd(KX::CreateFunctionModifier(static_cast<KX::BaseObject*>(this),
                                           [self] {
                                               KX::SmartPtr<LevelDoneDialog> dialog = self.Lock();
                                               // A card already leaving must not start counting or
                                               // take input again.
                                               if (!dialog || dialog->m_Left) return;
                                               dialog->m_Counting = true;
                                               dialog->SetSelfInputActive(true);
                                               dialog->SetChildrenInputActive(true);
                                           }))
        ->AtEnd(DialogSteps::Wait(3500))
        ->AtEnd(DialogSteps::MusicFade(1.0f, 1500));
}

// Places the caption and the score side by side around the middle. The final score is set first
// because its width is what gets measured; the label then returns to "0", so the row does not
// shift as digits are added. It reads the positions it overwrites, so a second run would start
// from moved ones.
void LevelDoneDialog::LayOutScoreRow() {
    if (!m_ScoreLabel || !m_ScoreWindow) return;
    m_ScoreLabel->SetText(Grouped(Score()));
    auto* text = m_ScoreWindow->FindChild<KX::Sprite>(KX::utf8string("score_text"), true);
    auto* container = m_ScoreWindow->FindChild<KX::Sprite>(KX::utf8string("score_container"), true);
    if (text && container) {
        // With the caption at x 10 and 200 wide, and the score at x 10 and 100 wide, a is 210 and
        // b is 110. The caption goes to -160 and the score to -160 + 10 + 210 + 10 = 70, which
        // leaves 30 units between them. The container's half width cancels out.
        const float a = std::fabs(text->GetX()) + text->GetWidth();
        const float b = std::fabs(m_ScoreLabel->GetX()) + m_ScoreLabel->GetWidth();
        const float half = container->GetWidth() / 2.0f;
        const float start = half - (a + b) / 2.0f;
        const float textX = std::fabs(text->GetX());
        const float scoreX = std::fabs(m_ScoreLabel->GetX());
        // Both are anchored at the left so that the x set below is the left edge, and the score
        // grows to the right while it counts.
        text->SetAnchorKind(KX::AnchorPoint::Left);
        m_ScoreLabel->SetAnchorKind(KX::AnchorPoint::Left);
        text->SetX(start - half);
        m_ScoreLabel->SetX(start + textX + a + scoreX - half);
    }
    m_ScoreLabel->SetText(KX::utf8string("0"));
}

void LevelDoneDialog::ShowSparkles() {
    // Attached to the score window so they show and go with the card.
    if (!m_ScoreWindow) return;
    for (float x : {-160.0f, 0.0f, 160.0f}) {
        KX::SmartPtr<KX::ParticleEffect> sparkle = NewEffect("endless_sparkle", 2.3f);
        if (!sparkle) return;
        sparkle->SetX(x);
        m_ScoreWindow->AddChild(sparkle.Get());
        sparkle->Start();
    }
}

// ---------------------------------------------------------------------------
// The count-up

float LevelDoneDialog::BarLeft() const {
    if (!m_Bar) return 0.0f;
    // Works on a copy, so resolving it against the bar's size does not touch the bar. The bar's
    // own origin lies at its anchor: 600 wide and anchored in the middle, it reaches from -300 to
    // 300.
    KX::AnchorPoint anchor = m_Bar->GetAnchor();
    anchor.Resolve(m_Bar->GetWidth(), m_Bar->GetHeight());
    return -anchor.x;
}

float LevelDoneDialog::BarRight() const { return BarLeft() + (m_Bar ? m_Bar->GetWidth() : 0.0f); }

// A star's mark in the bar's own coordinates, as the card opened.
float LevelDoneDialog::StarX(int index) const {
    // Reads the marks TakeStarMarks stored, not the stars themselves, because PresentStar moves a
    // star while the trail is still under way.
    return index >= 0 && index < kStarCount ? m_StarMarkX[index] : BarRight();
}

void LevelDoneDialog::TakeStarMarks() {
    for (int i = 0; i < kStarCount; ++i) {
        const KX::Sprite* star = i < static_cast<int>(m_Stars.size()) ? m_Stars[i].Get() : nullptr;
        if (!star || !m_Bar) {
            // Without a star or a bar the mark falls on the bar's end, so the sums that use it
            // still have a value.
            m_StarMarkX[i] = BarRight();
            continue;
        }
        // The star and the bar may each stand in a holder of their own (a
        // star's presentation moves it within its parent, the bar's clip
        // is taken in its parent's frame): the mark is where the star
        // stands along the bar, measured from their nearest common holder.
        const KX::GameNode* holder = DoneCommonHolder(star, m_Bar.Get());
        // A star at 20 in a holder at 130, and a bar at 50 directly in the common holder, give 150
        // - 50 = 100 along the bar.
        m_StarMarkX[i] = DoneXBelow(star, holder) - DoneXBelow(m_Bar.Get(), holder);
    }
}

// The way back from a place on the bar to a score, using the same marks and cap as OnShow's trail
// end, so the two must be changed together. With marks at -100 and 100 for 1000 and 2000, x = 0
// gives 1500. Each section has its own points per unit, so the number's pace changes at a star.
int LevelDoneDialog::DisplayedScoreAt(float x) const {
    const int score = Score();
    float prevX = BarLeft();
    float prevScore = 0.0f;
    float shown = 0.0f;
    bool found = false;
    for (int i = 0; i < kStarCount && !found; ++i) {
        const float starX = StarX(i);
        const float threshold = static_cast<float>(Threshold(i));
        if (starX > x) {
            const float f = starX == prevX ? 1.0f : (x - prevX) / (starX - prevX);
            shown = prevScore + (threshold - prevScore) * f;
            found = true;
        }
        prevX = starX;
        prevScore = threshold;
    }
    if (!found) {
        const float cap = static_cast<float>(std::max(m_EndLevelInfo ? m_EndLevelInfo->m_ScoreBarMax : 0, score));
        const float right = BarRight();
        const float f = right == prevX ? 1.0f : (x - prevX) / (right - prevX);
        shown = prevScore + (cap - prevScore) * f;
    }
    // A value that is not finite cannot be cut to an integer and is replaced by the score. The
    // limits then keep an x before the bar or past the trail's end from showing less than 0 or
    // more than was scored.
    const int truncated = std::isfinite(shown) ? KX::TruncateToInt(shown) : score;
    return std::max(0, std::min(truncated, score));
}

void LevelDoneDialog::Tick(int elapsedMs) {
    MazDialog::Tick(elapsedMs);
    if (!m_Counting) return;
    // Without points there is no way for the trail to go, so the count ends at once and the
    // closing steps follow.
    if (Score() <= 0) {
        FinishScoreCount();
        return;
    }
    m_ElapsedMs += elapsedMs;
    const float left = BarLeft();
    // At least 1, so that a duration of 0 does not divide by zero. The trail moves evenly: with
    // 2000 ms from -300 to 0, it stands at -150 after 1000 ms.
    const float duration = static_cast<float>(std::max(m_DisplayScoreDuration, 1));
    const float x = left + (m_TrailTargetX - left) * static_cast<float>(m_ElapsedMs) / duration;
    // A sparkle where the trail has moved on far enough from the last one:
    // their areas still overlap, and a slow frame rate makes no more of them.
    const float sparkleX = x < 0.0f ? x + 35.0f : x - 40.0f;
    // The first sparkle does not depend on the distance, since there is no last place to measure
    // from yet. At most one is made per tick. Where x crosses 0 the offset changes sides, and that
    // jump of about 75 units sets off a sparkle of its own.
    if (!m_SparkleMade || std::fabs(sparkleX - m_LastSparkleX) >= kSparkleSpacing) {
        AddSparkle(sparkleX);
        m_SparkleMade = true;
        m_LastSparkleX = sparkleX;
    }
    if (m_TrailEffect) {
        m_TrailEffect->SetX(x);
        m_TrailEffect->SetVisible(true);
    }
    const int shown = DisplayedScoreAt(x);
    if (m_ScoreLabel) m_ScoreLabel->SetText(Grouped(shown));
    RevealBarTo(x);
    if (Passed()) {
        // Stops at the first star not yet reached, so the stars come in order, though one long
        // tick can present several. m_StarShown keeps each from being presented again on later
        // ticks.
        for (int i = 0; i < kStarCount && shown >= Threshold(i); ++i) {
            if (m_StarShown[i]) continue;
            m_StarShown[i] = true;
            PresentStar(i);
        }
    }
    // Strictly greater, so the last tick carries the trail past its end. A score lying exactly on
    // a star's threshold thus still reaches it, where an x a hair short would show one point less
    // and miss the star.
    if (m_ElapsedMs > m_DisplayScoreDuration) FinishScoreCount();
}

void LevelDoneDialog::RevealBarTo(float x) {
    if (!m_Bar) return;
    // The trail counts in the bar's own units, but a clip is drawn in the
    // parent's: taken as it is, the bar would show as far ahead of the
    // trail as it stands from its parent's origin.
    const float width = UnitSize().x;
    // Turns the trail's x into the parent's frame. The rectangle takes a start and a size: for a
    // right edge at 50 and a window 1000 wide it starts at -1000 and is 1050 wide, which ends at
    // 50.
    const float right = m_Bar->GetX() + x * m_Bar->GetScaleX();
    m_Bar->SetClipRect(KX::Rectf(-width, -1000.0f, width + right, 3000.0f));
}

void LevelDoneDialog::AddSparkle(float x) {
    if (!m_Bar) return;
    const std::shared_ptr<KX::ParticleLibrary> library = Effects::EffectsLibrary();
    if (!library) return;
    // An empty node marks the place, so the sparkle stays where it was made while the trail moves
    // on. The callback holds it weakly, as the bar may be gone before the wait is over.
    KX::SmartPtr<KX::GameNode> spot(new KX::GameNode());
    spot->SetX(x);
    m_Bar->AddChild(spot.Get());
    // Once its sparkles have died out the spot goes: the bar keeps only
    // the ones still showing.
    KX::WeakPtr<KX::GameNode> weak(spot.Get());
    NewGroup()
        ->AtEnd(KX::CreateParticlesModifierAt(spot.Get(), library, KX::utf8string("sparkle_table"), 1.0f))
        ->AtEnd(DialogSteps::Wait(kSparkleLifeMs))
        ->AtEnd(KX::CreateFunctionModifier([weak] {
            if (KX::SmartPtr<KX::GameNode> gone = weak.Lock()) gone->SetObsolete(true);
        }));
}

// Called once per star, with an index from 0 to 2. It handles the money first and the star after
// it, so the payment is shown even when the star's sprite is missing.
void LevelDoneDialog::PresentStar(int index) {
    if (index < static_cast<int>(m_StarReachedSounds.size())) DialogSteps::PlaySound(m_StarReachedSounds[index]);
    // The total grows star by star while the small label shows only the latest share: rewards of
    // 100 and 150 give "+100" and then "+250", with "+150" beside it. A star that pays nothing
    // leaves the small label alone.
    m_MoneyShown += GetStarReward(index);
    m_LastStarReward = GetStarReward(index);
    if (m_MoneyLabel && m_MoneyShown > 0) m_MoneyLabel->SetText(KX::utf8string("+") + Grouped(m_MoneyShown));
    if (m_LastStarReward > 0 && m_MoneyLabel) {
        if (KX::GameNode* parent = m_MoneyLabel->GetParent()) {
            if (KX::SmartPtr<KX::ParticleEffect> heart = NewEffect("corra_heart_gain", 4.0f)) {
                heart->SetX(m_MoneyLabel->GetX());
                heart->SetY(m_MoneyLabel->GetY());
                parent->AddChild(heart.Get());
                heart->Start();
            }
        }
        if (KX::Label* add = m_MoneyAddLabel.Get()) {
            add->SetText(KX::utf8string("+") + Grouped(m_LastStarReward));
            NewGroup()
                ->AtEnd(DialogSteps::Scale(add, 0.0f, 100))
                ->AtEnd(DialogSteps::Scale(add, 1.7f, 250))
                ->AtEnd(DialogSteps::Scale(add, 1.0f, 250));
        }
    }
    KX::Sprite* star = m_Stars[index].Get();
    if (!star) return;
    star->SetVisible(true);
    if (IsChallengeShift()) star->SetFrame(1);
    // Starts from nearly nothing so that the scaling below makes it grow into view; it has to be
    // visible first, and the empty star beneath it goes in the same step.
    star->SetUniformScale(0.01f);
    ShowNode(m_EmptyStars[index].Get(), false);
    std::shared_ptr<KX::ModifierGroup> group = NewGroup();
    const KX::Easing style8(8);
    group->AtEnd(DialogSteps::Scale(star, 0.5f, 250, style8));
    group->AtEnd(DialogSteps::MoveTo(star, 0.0f, 200.0f, 205, style8));
    struct Turn {
        const char* name;
        bool clockwise;
        int ms;
    } const turns[] = {{"star_efect0", true, 50000}, {"star_efect1", false, 45000}, {"star_efect2", true, 40000}};
    // The rays behind the star make one full turn in 50, 45 and 40 seconds, the middle one against
    // the others. OnShow hid them, so each is shown here.
    for (const Turn& turn : turns) {
        auto* effect = star->FindChild<KX::Sprite>(KX::utf8string(turn.name), true);
        if (!effect) continue;
        effect->SetVisible(true);
        auto rotation =
            std::make_shared<KX::ModifierRotation>(0.0f, turn.clockwise ? kTwoPi : -kTwoPi, turn.ms, KX::Easing());
        rotation->SetTargetSettings(effect);
        group->AtEnd(rotation);
    }
    // Each star brings its own picture, so the highest star reached decides the one that stays.
    // The short swell to 1.2 and back marks the change.
    if (KX::Sprite* heroine = m_Heroine.Get()) {
        if (index < static_cast<int>(m_HeroineImages.size()))
            if (const std::shared_ptr<KX::Image> image = KX::GetImageResource(m_HeroineImages[index]))
                heroine->SetImage(image);
        group->AtEnd(DialogSteps::Scale(heroine, 1.2f, 150, KX::Easing(2)))
            ->AtEnd(DialogSteps::Scale(heroine, 1.0f, 150, KX::Easing(5)));
    }
    if (auto* inner = star->FindChild<KX::Sprite>(KX::utf8string("star"), true)) {
        // -4 or -5 degrees, and 4 or 5.
        const float a = static_cast<float>(-(std::rand() % 2) - 4) * kDegree;
        const float b = static_cast<float>((std::rand() % 2) + 4) * kDegree;
        auto wobble = std::make_shared<KX::ModifierWobble>(a, b, a, b, 1000, -1, KX::Easing());
        wobble->SetTargetSettings(inner);
        NewGroup()->AtEnd(wobble);
    }
    if (KX::SmartPtr<KX::ParticleEffect> heart = NewEffect("corra_heart_gain", 4.0f)) {
        star->AddChild(heart.Get());
        heart->Start();
    }
}

// Closes the count, and with m_Counting false Tick stops calling it. The number and the bar are
// set again because the last tick may have run past the trail's end.
void LevelDoneDialog::FinishScoreCount() {
    const KX::LuaVar windowTable = m_ScoreWindow ? m_ScoreWindow->GetTable() : KX::LuaVar();
    DialogSteps::PlaySound(StringKey(windowTable, "endSceneMoneyCountSound"));
    if (m_ScoreLabel) m_ScoreLabel->SetText(Grouped(Score()));
    RevealBarTo(m_TrailTargetX);
    m_Counting = false;
    if (KX::Label* add = m_MoneyAddLabel.Get()) {
        std::shared_ptr<KX::Modifier> shrink =
            NewGroup()->AtEnd(DialogSteps::Wait(500))->AtEnd(DialogSteps::Scale(add, 0.0f, 250, KX::Easing(3)));
        shrink->Also(DialogSteps::Alpha(add, 0.0f, 150));
    }
    // The closing steps share this chain. ShowChallengeCheck moves it on to its own last step, so
    // the mouse comes after the check, and keeping that order of the two calls matters.
    std::shared_ptr<KX::Modifier> chain = NewGroup();
    if (!Passed() && m_Heroine) {
        const KX::utf8string failed = StringKey(windowTable, "failedMarenImage");
        if (const std::shared_ptr<KX::Image> image = KX::GetImageResource(failed)) m_Heroine->SetImage(image);
        chain->AtEnd(DialogSteps::Scale(m_Heroine.Get(), 1.2f, 150, KX::Easing(2)))
            ->AtEnd(DialogSteps::Scale(m_Heroine.Get(), 1.0f, 150, KX::Easing(5)));
    }
    if (m_TrailEffect && m_TrailEffect->IsPlaying()) m_TrailEffect->ReleaseEmitter();
    ShowChallengeCheck(chain);
    ShowMouse(chain);
}

// Plays only when this result awards the tokens. The chain is passed by reference and replaced
// with the end of the pop, so whatever the caller adds next follows it. Without an effects library
// the flash is left out and the pop joins the chain directly.
void LevelDoneDialog::ShowChallengeCheck(std::shared_ptr<KX::Modifier>& chain) {
    if (!m_ChallengeCheck || !m_EndLevelInfo || !m_EndLevelInfo->m_ChallengeTokensAwarded || !Passed()) return;
    m_ChallengeCheck->SetUniformScale(0.0f);
    const std::shared_ptr<KX::ParticleLibrary> library = Effects::EffectsLibrary();
    std::shared_ptr<KX::Modifier> flash = library
                                              ? chain->AtEnd(KX::CreateParticlesModifierAt(
                                                    m_ChallengeCheck.Get(), library, KX::utf8string("flashing"), 1.0f))
                                              : chain;
    chain = Effects::BuildPopModifier(m_ChallengeCheck.Get(), flash, 0, 0, false, true, false, false);
}

// Only for a passed, ordinary shift in which the mouse was found. It starts with no height and its
// pivot at the bottom, so it rises from its foot to full size, after 300 ms and within 200 ms, and
// then makes its sound.
void LevelDoneDialog::ShowMouse(const std::shared_ptr<KX::Modifier>& chain) {
    if (!m_Mouse || IsChallengeShift() || !m_EndLevelInfo || !m_EndLevelInfo->m_FoundMouse || !Passed()) return;
    m_Mouse->SetScale(KX::Pointf(0.5f, 0.0f));
    m_Mouse->SetPivot(KX::AnchorPoint(KX::AnchorPoint::Bottom));
    m_Mouse->SetVisible(true);
    const KX::utf8string sound = StringKey(m_Mouse->GetTable(), "mouseSound");
    if (!chain) return;
    chain->AtEnd(DialogSteps::Wait(300))
        ->AtEnd(DialogSteps::Scale(m_Mouse.Get(), 1.0f, 200, KX::Easing(5)))
        ->AtEnd(DialogSteps::Sound(sound));
}

// ---------------------------------------------------------------------------
// Leaving

void LevelDoneDialog::Leave(bool retry) {
    // The first choice wins: a second click, or one on the other button, during the slide is
    // ignored.
    if (m_Left) return;
    m_Left = true;
    SetSelfInputActive(false);
    SetChildrenInputActive(false);
    std::shared_ptr<KX::ModifierGroup> group = NewGroup();
    // The card goes off to the left in 500 ms while the header flies the other way in half that
    // time, and the music returns to full volume.
    std::shared_ptr<KX::Modifier> away = group->AtEnd(DialogSteps::MoveXTo(this, -2500.0f, 500, KX::Easing(2)));
    if (m_Header) away->Also(DialogSteps::MoveXTo(m_Header.Get(), 4000.0f, 250, KX::Easing(2)));
    away->AtEnd(DialogSteps::MusicFade(1.0f, 1000));
    KX::WeakPtr<LevelDoneDialog> self(this);
    // The action waits behind the animation and looks the dialog up weakly: if the card has been
    // destroyed in the meantime, neither choice is carried out.
    group->AtEnd(KX::CreateFunctionModifier(static_cast<KX::BaseObject*>(this), [self, retry] {
        KX::SmartPtr<LevelDoneDialog> dialog = self.Lock();
        if (!dialog) return;
        if (retry)
            dialog->OnRetryChosen();
        else
            dialog->OnContinueChosen();
    }));
}

void LevelDoneDialog::OnContinueChosen() {
    if (MazLevel* level = MazLevel::GetCurrent()) {
        level->FinishDay();
        return;
    }
    // No level to hand the day back to: the card must not stay for ever.
    KX_LOG_WARNING("The level-done dialog has no level to continue in; it closes");
    CloseAtOnce();
}

// Starts the same episode and shift again. Both the game scene and the record are needed for that;
// if either is missing the card goes the way of the continue button, so the player is not left on
// a card that has already slid off.
void LevelDoneDialog::OnRetryChosen() {
    auto* scene = dynamic_cast<GameScene*>(GetScene());
    if (!scene || !m_EndLevelInfo) {
        KX_LOG_WARNING("The level-done dialog cannot retry without a game scene and a result; it continues");
        OnContinueChosen();
        return;
    }
    scene->PlayShift(m_EndLevelInfo->m_Episode, m_EndLevelInfo->m_Shift);
}

// Defines the Lua class with the bindings of MazDialog and with it as the base, so scripts get no
// functions of this dialog's own. A null state is ignored.
void LevelDoneDialog::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::DefineLuaClass<MazDialog>(state, "LevelDoneDialog", "MazDialog");
}
