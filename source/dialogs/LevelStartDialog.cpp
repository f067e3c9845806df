/*
 * Fills and runs the card that introduces a shift before it is played. Setup looks up the named
 * children once and binds the two buttons; OnShow then starts the pop-in and fills title, best
 * score, rewards and teaser from the current player's episode and shift. A shift that the episodes
 * config marks as a challenge takes a different title and reward path from a story shift. Texts,
 * rewards and goals come from the Lua globals and the translations, and a missing table or text
 * service yields nil or an empty text instead of stopping the card.
 */
#include "source/dialogs/LevelStartDialog.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "engine/core/LocalizedText.h"
#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/framework/AnimTree.h"
#include "engine/framework/Application.h"
#include "engine/framework/Scene.h"
#include "engine/framework/SceneManager.h"
#include "engine/io/DataManager.h"
#include "engine/math/AnchorPoint.h"
#include "engine/modifiers/Easing.h"
#include "engine/modifiers/ModifierFunction.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierScale.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaTableRef.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/BorderSprite.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/WidgetServices.h"
#include "source/cm/level/GameWindowSize.h"
#include "source/dialogs/DialogNodes.h"
#include "source/game/profile/EpisodesConfig.h"
#include "source/game/profile/MazPlayer.h"
#include "source/game/profile/ShiftStatistics.h"
#include "source/scenes/MazScene.h"

namespace {

constexpr const char* kCardGroupingSymbol = "DIGIT_GROUPING_SYMBOL";
// These drops are added to the Y of the description, the reward panels and the stars on a
// challenge card, where the diamond row and the mouse panel are hidden.
constexpr float kDescriptionDrop = 100.0f;
constexpr float kRewardDrop = 50.0f;
constexpr float kStarDrop = 30.0f;

// Gives nil when there is no application, so callers need only the table check they make anyway.
KX::LuaVar CardGlobal(const char* name) {
    KX::Application* application = KX::Application::GetMain();
    return application ? KX::LuaVar(application->GetLuaGlobal(KX::utf8string(name))) : KX::LuaVar();
}

KX::utf8string CardText(const char* id) {
    const KX::DataManager* data = KX::GetWidgetServices().dataManager;
    return data ? data->GetText(KX::utf8string(id)) : KX::utf8string();
}

// The separator comes from the translations, so grouped numbers follow the current language.
KX::utf8string CardGrouped(int value) {
    return KX::FormatGroupedInteger(value, KX::GetText(KX::utf8string(kCardGroupingSymbol)));
}

// The node of that name anywhere in the dialog when it is a T.
template <class T>
KX::SmartPtr<T> CardNode(const KX::GameNode& dialog, const char* name) {
    return KX::SmartPtr<T>(dialog.FindChild<T>(KX::utf8string(name), true));
}

// The move is relative to the current Y: two calls with 30 lower a node by 60. A missing node is
// skipped.
void CardMoveDown(KX::GameNode* node, float by) {
    if (node) node->SetY(node->GetY() + by);
}

// A Lua value that is neither nil nor false.
bool CardIsSet(const KX::LuaVar& value) { return value.HasValue() && !(value.IsBoolean() && !value.ToBoolean()); }

// Switches position rounding for the nodes of the tree that carry graphics settings; the cast
// passes over the others, and the walk continues through the whole tree.
void CardRoundPos(KX::GameNode* root, bool on) {
    KX::GameNode::VisitTree(root, [on](KX::GameNode* node) {
        if (auto* settings = dynamic_cast<KX::GraphicsSettings*>(node)) settings->SetRoundPos(on);
        return KX::eTraverseContinue;
    });
}

// The shift's entry of `challenges`; nil when there is none.
KX::LuaVar CardChallengeEntry(int episode, int shift) {
    // The table is indexed as challenges[episode][shift]. Each level is checked before it is
    // indexed, so an episode without challenges gives nil.
    const KX::LuaVar challenges = CardGlobal("challenges");
    if (!challenges.IsTable()) return KX::LuaVar();
    const KX::LuaVar perEpisode = challenges.Get(episode);
    return perEpisode.IsTable() ? perEpisode.Get(shift) : KX::LuaVar();
}

// A reward of the episode's `scoreDefinitions` row as text; empty when absent.
KX::utf8string CardRewardText(int episode, int row, const char* key) {
    // Indexed as scoreDefinitions[episode][row][key]. The callers use row 1 for first-time
    // rewards, row 2 for replays and row 3 for challenges.
    const KX::LuaVar definitions = CardGlobal("scoreDefinitions");
    if (!definitions.IsTable()) return KX::utf8string();
    const KX::LuaVar perEpisode = definitions.Get(episode);
    if (!perEpisode.IsTable()) return KX::utf8string();
    const KX::LuaVar rows = perEpisode.Get(row);
    if (!rows.IsTable()) return KX::utf8string();
    const KX::LuaVar value = rows.Get(key);
    // Numbers are accepted beside strings, so a reward may be written either way in the script;
    // other types, such as a boolean or a table, give an empty text.
    return value.IsString() || value.IsNumber() ? value.AsString() : KX::utf8string();
}

// The goal as the teaser shows it: a whole number grouped, anything else as
// printf's %g would.
KX::utf8string CardGoalText(double goal) {
    // The finite test comes first to keep NaN and infinity from the cast, and the 2e9 bound keeps
    // the value inside a 32-bit int. So 1500.0 goes through the grouping as 1500, while 2.5 falls
    // through and prints as "2.5", and 3e9 as "3e+09".
    if (std::isfinite(goal) && goal == std::floor(goal) && std::fabs(goal) < 2e9)
        return CardGrouped(static_cast<int>(goal));
    // %g prints at most six significant digits plus sign, point and exponent, so 64 characters are
    // ample.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", goal);
    return KX::utf8string(buffer);
}

}  // namespace

// The name bound here must match the one RegisterLuaClass defines.
LevelStartDialog::LevelStartDialog() { BindLuaClass("LevelStartDialog"); }

LevelStartDialog::~LevelStartDialog() = default;

void LevelStartDialog::Setup(const KX::LuaVar& description) {
    MazDialog::Setup(description);
    // In these name tables index 0 belongs to the first star, so entry i of every array describes
    // the same star.
    static const char* const kStars[] = {"1star", "2star", "3star"};
    static const char* const kEmptyStars[] = {"1star_empty", "2star_empty", "3star_empty"};
    static const char* const kRewardLabels[] = {"reward1star_label", "reward2star_label", "reward3star_label"};
    static const char* const kCoins[] = {"coin1", "coin2", "coin3"};
    static const char* const kDiamonds[] = {"diamond1", "diamond2", "diamond3"};
    static const char* const kEmptyDiamonds[] = {"diamond_empty1", "diamond_empty2", "diamond_empty3"};
    static const char* const kRewardLayouts[] = {"1reward_layout", "2reward_layout", "3reward_layout"};
    for (int i = 0; i < 3; ++i) m_Star[i] = CardNode<KX::Sprite>(*this, kStars[i]);
    for (int i = 0; i < 3; ++i) m_StarEmpty[i] = CardNode<KX::Sprite>(*this, kEmptyStars[i]);
    m_Score = CardNode<KX::Label>(*this, "score");
    m_ScoreText = CardNode<KX::Label>(*this, "score_text");
    for (int i = 0; i < 3; ++i) m_RewardLabel[i] = CardNode<KX::Label>(*this, kRewardLabels[i]);
    for (int i = 0; i < 3; ++i) m_Coin[i] = CardNode<KX::Sprite>(*this, kCoins[i]);
    for (int i = 0; i < 3; ++i) m_Diamond[i] = CardNode<KX::Sprite>(*this, kDiamonds[i]);
    for (int i = 0; i < 3; ++i) m_DiamondEmpty[i] = CardNode<KX::Sprite>(*this, kEmptyDiamonds[i]);
    // The same name is looked up as two types, here and for "mouse_back"; each pointer is set only
    // if the node is of its own type.
    m_DiamondRowBorder = CardNode<KX::BorderSprite>(*this, "diamond");
    m_DiamondRow = CardNode<KX::Sprite>(*this, "diamond");
    m_MouseBackBorder = CardNode<KX::BorderSprite>(*this, "mouse_back");
    m_MouseBack = CardNode<KX::Sprite>(*this, "mouse_back");
    m_TeaserGroup = CardNode<KX::GameNode>(*this, "teaser_group");
    m_DiamondMouse = CardNode<KX::Sprite>(*this, "diamond_mouse");
    for (int i = 0; i < 3; ++i) m_RewardLayout[i] = CardNode<KX::BorderSprite>(*this, kRewardLayouts[i]);
    m_Title = CardNode<KX::Label>(*this, "dialogTitle");
    m_Teaser = CardNode<KX::Label>(*this, "teaser");
    m_DescriptionLayout = CardNode<KX::Sprite>(*this, "description_layout");
    m_ChallengeIcon = CardNode<KX::Sprite>(*this, "challenge_icon");
    m_Mouse = CardNode<KX::Sprite>(*this, "mouse");
    m_Reward = CardNode<KX::Sprite>(*this, "reward");
    m_Play = CardNode<KX::Button>(*this, "play");
    m_Close = CardNode<KX::Button>(*this, "close");

    // The handlers hold the dialog weakly: a strong pointer would let the dialog's own button keep
    // it alive. Lock keeps it alive for the length of one click, and a click after its end does
    // nothing.
    KX::WeakPtr<LevelStartDialog> self(this);
    if (m_Play) {
        m_Play->GetClickHandler().BindFunction([self]() {
            if (KX::SmartPtr<LevelStartDialog> dialog = self.Lock()) dialog->StartGame();
        });
    }
    if (m_Close) {
        m_Close->GetClickHandler().BindFunction([self]() {
            // The qualified name calls the base version directly, bypassing virtual dispatch.
            if (KX::SmartPtr<LevelStartDialog> dialog = self.Lock()) dialog->MazDialog::Close();
        });
    }
}

// With a "source" in the dialog's table the card is placed at the middle of the window. This runs
// after the base layout so that its position is the one that stays; without a source the base
// placement is kept.
void LevelStartDialog::Layout() {
    MazDialog::Layout();
    if (!CardIsSet(GetTable().Get("source"))) return;
    const KX::Pointf window = GameWindowUnitSize();
    SetLocation(window.x * 0.5f, window.y * 0.5f);
}

// When "source" holds a sprite, that sprite's area decides what counts as inside the card;
// otherwise the base test does.
bool LevelStartDialog::IsInside(float x, float y) {
    KX::Sprite* source = nullptr;
    if (GetTable().Get("source").TryToObject(source) && source) return source->IsInside(x, y);
    return MazDialog::IsInside(x, y);
}

// Only sends the command to the active scene, which carries out the start; the card does not close
// itself here, and without a scene nothing happens.
void LevelStartDialog::StartGame() {
    if (KX::Scene* scene = KX::Application::GetMainActiveScene())
        scene->HandleCommand(KX::utf8string("start_game"), nullptr);
}

void LevelStartDialog::OnShow() {
    MazDialog::OnShow();
    if (KX::Scene* scene = KX::Application::GetMainActiveScene()) {
        // An open hint is closed before the card starts to grow.
        if (KX::SmartPtr<KX::Dialog> hint = scene->FindDialog(KX::utf8string("DIALOG_HINT"))) scene->CloseDialog(hint);
    }
    StartPopIn();

    MazPlayer* player = GetCurrentMazPlayer();
    if (!player) {
        KX_LOG_ERROR("The level start card \"%s\" opened without a player; it stays empty", GetName().c_str());
        return;
    }
    const int episode = player->GetEpisode();
    const int shift = player->GetShift();
    const ShiftStatistics& record = player->GetShiftStatisticsFor(episode, shift);
    const EpisodesConfig* config = EpisodesConfig::Current();
    // A true value here also proves that the config exists, which FillTitle relies on.
    const bool challenge = config && config->IsChallengeShift(episode, shift);

    FillTitle(episode, shift, challenge);
    FillScore(record.hhs);
    ShowNode(m_Reward.Get(), record.hcc && config && config->IsEventShift(episode, shift) && !challenge);
    // The filled stars are hidden first because both reward paths only switch on the ones earned.
    for (const KX::SmartPtr<KX::Sprite>& star : m_Star) ShowNode(star.Get(), false);
    if (challenge)
        FillChallengeRewards(episode, shift, record.ccs);
    else
        FillStoryRewards(episode, record.cplv, record.fms);
    FillTeaser(episode, shift);

    const KX::LuaVar entry = CardChallengeEntry(episode, shift);
    // A shift has a rule only if its entry names a "class" string; an entry with just a goal or an
    // icon does not count.
    const bool hasRule = entry.IsTable() && entry.Get("class").IsString();
    if (!hasRule) {
        ShowNode(m_DiamondRow.Get(), false);
        // With the diamond row gone, the mouse panel moves halfway towards its place: from Y 100
        // with the row at 160 it goes to 130.
        if (m_MouseBack && m_DiamondRow) m_MouseBack->SetY((m_MouseBack->GetY() + m_DiamondRow->GetY()) * 0.5f);
    }
}

// Grows the card from nothing to full size with rounding and input off. Rounding would make the
// positions jump in whole steps while the scale changes; OnShowAnimationFinished turns it on
// again, so each path through here must end in that call.
void LevelStartDialog::StartPopIn() {
    CardRoundPos(this, false);
    SetSelfInputActive(false);
    SetChildrenInputActive(false);
    SetUniformScale(0.0f);
    std::shared_ptr<KX::ModifierGroup> group = KX::AnimTree::AddGroupToActiveScene(KX::utf8string());
    if (!group) {
        // Nothing would tick a pop-in: the card stands at once.
        SetUniformScale(1.0f);
        OnShowAnimationFinished();
        return;
    }
    std::shared_ptr<KX::Modifier> grow =
        KX::CreateScaleModifier(this, 1.0f, kPopInMs, false, KX::Easing::FromScriptName("inOver"));
    // The finish call is chained to the scaling, not to the group, so it runs once the card has
    // reached full size.
    group->AtEnd(grow);
    grow->AtEnd(KX::CreateFunctionModifier(this, &LevelStartDialog::OnShowAnimationFinished));
}

void LevelStartDialog::OnShowAnimationFinished() {
    MazDialog::OnShowAnimationFinished();
    CardRoundPos(this, true);
}

void LevelStartDialog::FillTitle(int episode, int shift, bool challenge) {
    if (!m_Title) return;
    EpisodesConfig* config = EpisodesConfig::Current();
    if (!challenge) {
        // Without a config the title falls back to day 1.
        const int day = config ? config->GetLevelNumber(episode, shift) : 1;
        // The header is a translation used as a format: checked against the day.
        m_Title->SetText(KX::FormatText(KX::utf8string("DAY_START_HEADER"), day));
        return;
    }
    // The config is used unchecked: the caller passes challenge as true only when it found one.
    const int number = config->ChallengeNumberOf(episode, shift);
    m_Title->SetText(CardText("CHALLENGE") + " " + CardGrouped(number));
}

// Shows the best score, with a negative one as 0, and sets caption and number side by side about
// the parent's origin.
void LevelStartDialog::FillScore(int best) {
    if (m_Score) m_Score->SetText(CardGrouped(best < 0 ? 0 : best));
    if (!m_Score || !m_ScoreText) return;
    // The offsets are read before SetX overwrites them. With caption offset 10 and width 80,
    // number offset 5 and width 60, the total is 155: the caption starts at -77.5 and the number
    // at -77.5 + 80 + 20 + 5 = 27.5. Both are anchored left so that X means their left edge.
    const float xt = std::fabs(m_ScoreText->GetX());
    const float wt = m_ScoreText->GetWidth();
    const float xs = std::fabs(m_Score->GetX());
    const float ws = m_Score->GetWidth();
    const float total = (wt + xt) + (ws + xs);
    m_ScoreText->SetAnchorKind(KX::AnchorPoint::Left);
    m_Score->SetAnchorKind(KX::AnchorPoint::Left);
    m_ScoreText->SetX(-total / 2.0f);
    m_Score->SetX(-total / 2.0f + wt + 2.0f * xt + xs);
}

// Each label first gets its first-time reward, then the stars already earned switch to the replay
// reward. With 2 stars, labels 1 and 2 show replay values and label 3 still shows
// "firstTime3Star".
void LevelStartDialog::FillStoryRewards(int episode, int stars, bool mouseFound) {
    ShowNode(m_ChallengeIcon.Get(), false);
    for (const KX::SmartPtr<KX::Sprite>& diamond : m_DiamondEmpty) ShowNode(diamond.Get(), false);
    ShowNode(m_Mouse.Get(), mouseFound);
    static const char* const kFirstTime[] = {"firstTime1Star", "firstTime2Star", "firstTime3Star"};
    static const char* const kReplay[] = {"replay1Star", "replay2Star", "replay3Star"};
    for (int i = 0; i < 3; ++i)
        if (m_RewardLabel[i]) m_RewardLabel[i]->SetText(CardRewardText(episode, 1, kFirstTime[i]));
    // No stars, or a count out of range, leaves all three first-time rewards standing and also
    // keeps the count from running past the arrays.
    if (stars < 1 || stars > 3) return;
    for (int i = 0; i < stars; ++i) {
        ShowNode(m_Star[i].Get(), true);
        ShowNode(m_StarEmpty[i].Get(), false);
        if (m_RewardLabel[i]) m_RewardLabel[i]->SetText(CardRewardText(episode, 2, kReplay[i]));
    }
}

// Swaps coins and reward labels for diamonds, removes the mouse parts and lowers what remains into
// the freed space.
void LevelStartDialog::FillChallengeRewards(int episode, int shift, int stars) {
    for (const KX::SmartPtr<KX::Sprite>& coin : m_Coin) ShowNode(coin.Get(), false);
    for (const KX::SmartPtr<KX::Sprite>& diamond : m_DiamondEmpty) ShowNode(diamond.Get(), true);
    for (const KX::SmartPtr<KX::Sprite>& diamond : m_Diamond) ShowNode(diamond.Get(), false);
    for (const KX::SmartPtr<KX::Label>& label : m_RewardLabel) ShowNode(label.Get(), false);
    ShowNode(m_MouseBack.Get(), false);
    if (m_DescriptionLayout) m_DescriptionLayout->SetX(0.0f);
    if (m_ChallengeIcon) {
        KX::utf8string icon;
        const KX::LuaVar entry = CardChallengeEntry(episode, shift);
        // An entry may name its own icon; otherwise the name is built from the numbers, so shift 3
        // of episode 2 gives "challenge-icon3:room2".
        if (!entry.IsTable() || !entry.TryGetString(KX::utf8string("challengeBarIcon"), icon))
            icon =
                KX::utf8string(("challenge-icon" + std::to_string(shift) + ":room" + std::to_string(episode)).c_str());
        m_ChallengeIcon->SetImage(KX::GetImageResource(icon));
    }
    if (m_Mouse) {
        // The sprite is given up for removal and the pointer cleared with it, so later code sees
        // no mouse instead of a retired node.
        m_Mouse->SetObsolete(true);
        m_Mouse = KX::SmartPtr<KX::Sprite>();
    }
    static const char* const kChallenge[] = {"challenge1Star", "challenge2Star", "challenge3Star"};
    for (int i = 0; i < 3; ++i)
        if (m_RewardLabel[i]) m_RewardLabel[i]->SetText(CardRewardText(episode, 3, kChallenge[i]));
    // The range check guards the array indexes; outside 1 to 3 no star or filled diamond is shown.
    if (stars >= 1 && stars <= 3) {
        for (int i = 0; i < stars; ++i) {
            ShowNode(m_Star[i].Get(), true);
            ShowNode(m_Diamond[i].Get(), true);
        }
    }
    ShowNode(m_ChallengeIcon.Get(), false);
    ShowNode(m_DiamondRow.Get(), false);
    ShowNode(m_DiamondMouse.Get(), false);
    CardMoveDown(m_DescriptionLayout.Get(), kDescriptionDrop);
    for (const KX::SmartPtr<KX::BorderSprite>& layout : m_RewardLayout) CardMoveDown(layout.Get(), kRewardDrop);
    for (const KX::SmartPtr<KX::Sprite>& star : m_Star) CardMoveDown(star.Get(), kStarDrop);
    for (const KX::SmartPtr<KX::Sprite>& star : m_StarEmpty) CardMoveDown(star.Get(), kStarDrop);
}

void LevelStartDialog::FillTeaser(int episode, int shift) {
    const KX::LuaVar entry = CardChallengeEntry(episode, shift);
    double goal = 1.0;
    // The goal stays 1 when the entry is absent or its goal is not a number.
    if (entry.IsTable() && entry.Get("goal").IsNumber()) goal = entry.Get("goal").ToNumber();

    if (m_Teaser) {
        // Episode 2, shift 5 gives "2_5", so "TEASER2_5_TEXT" is tried first and "CHALLENGE2_5" is
        // used when that text does not exist.
        const std::string id = std::to_string(episode) + "_" + std::to_string(shift);
        const KX::utf8string teaserId(("TEASER" + id + "_TEXT").c_str());
        const KX::DataManager* data = KX::GetWidgetServices().dataManager;
        KX::utf8string text;
        if (data && data->HasText(teaserId))
            text = data->GetText(teaserId);
        else
            text = CardText(("CHALLENGE" + id).c_str());
        // The goal is put in by plain replacement, not by using the translation as a format, so
        // other percent signs in the text do no harm.
        text.Replace(KX::utf8string("%g"), CardGoalText(goal));
        m_Teaser->SetText(text);
    }
    if (m_TeaserGroup && m_DescriptionLayout && m_Teaser) {
        // Centres the teaser by its height and offset, so it must follow SetText, which can change
        // the label's height. With a layout 200 high and a teaser 60 high at Y -10, the group goes
        // to 100 - 35 = 65.
        m_TeaserGroup->SetY(m_DescriptionLayout->GetHeight() / 2.0f -
                            (m_Teaser->GetHeight() + std::fabs(m_Teaser->GetY())) / 2.0f);
    }
}

void LevelStartDialog::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    // Declares MazDialog as the Lua base class, matching the C++ inheritance.
    KX::DefineLuaClass<MazDialog>(state, "LevelStartDialog", "MazDialog");
}
