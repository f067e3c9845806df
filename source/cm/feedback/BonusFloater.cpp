/*
 * Turns a script description into a floating score label and hangs its whole show on modifier
 * chains: the stretch-in, the counting bonus label, sounds, the coin flight, the fade and the
 * removal. BuildSequence lays the chains out in advance; the coin's part waits in a function that
 * holds its objects weakly and calls CoinJump when its time comes. LaunchCoin and LandCoin are
 * shared by the flight to the score marker and the flight to a given node. The score units are
 * reported to the level while the chains are built, and CatchUpScore later feeds the same amount
 * to the displayed score in small portions.
 */
#include "source/cm/feedback/BonusFloater.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "engine/core/LocalizedText.h"
#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/graphics/Color.h"
#include "engine/math/AnchorPoint.h"
#include "engine/math/Matrix3x3.h"
#include "engine/math/Random.h"
#include "engine/modifiers/Easing.h"
#include "engine/modifiers/ModifierAlpha.h"
#include "engine/modifiers/ModifierDelay.h"
#include "engine/modifiers/ModifierFollow.h"
#include "engine/modifiers/ModifierFrame.h"
#include "engine/modifiers/ModifierFunction.h"
#include "engine/modifiers/ModifierParticles.h"
#include "engine/modifiers/ModifierScale.h"
#include "engine/modifiers/ModifierUpdate.h"
#include "engine/modifiers/ModifierVisible.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/particles/ParticleLibrary.h"
#include "engine/script/LuaState.h"
#include "engine/sound/ModifierSound.h"
#include "engine/sound/SoundServices.h"
#include "engine/widgets/Sprite.h"
#include "source/cm/feedback/Effects.h"
#include "source/cm/feedback/FloaterSequence.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LuaTruth.h"

namespace {

// The time one bonus value holds the turn. It spaces the bonus steps and, times the number of
// bonuses, puts off the coin, the main sound, the fade and the next floater.
constexpr int kTurnStepMs = 150;
constexpr int kNextFloaterMs = 300;
constexpr int kFadeDelayMs = 1400;
constexpr int kFadeMs = 600;
constexpr int kRemoveDelayMs = 2001;
constexpr int kDefaultCoinDelayMs = 300;
constexpr int kDefaultSoundDelayMs = 220;
constexpr int kCoinLandedLifetimeMs = 4000;
constexpr int kCoinGrowMs = 120;
// The shown score counts up over this long, starting this much before the
// coin lands.
constexpr int64_t kCatchUpMs = 200;
constexpr int kCatchUpLeadMs = 100;

using ModifierPtr = BonusFloater::ModifierPtr;

// A missing key or a value of another type gives the fallback; a fraction is cut toward zero, so
// 2.9 reads as 2.
int IntOf(const KX::LuaVar& value, int fallback) {
    return value.IsNumber() ? static_cast<int>(value.ToNumber()) : fallback;
}

// The separator comes from the localized texts, so the grouping follows the player's language.
KX::utf8string Grouped(int value) {
    return KX::FormatGroupedInteger(value, KX::GetText(KX::utf8string("DIGIT_GROUPING_SYMBOL")));
}

// The label's text with its one "%s" replaced by the number; a text without
// "%s" stays as it is.
bool FormatNumber(KX::Label& label, const KX::utf8string& format, const KX::utf8string& number) {
    // The 2 skips the "%s" itself: "+%s!" with the number 50 is split at 1 and becomes "+50!". A
    // second "%s" would stay in the text.
    const int at = format.Find(KX::utf8string("%s"));
    if (at < 0) return false;
    label.SetText(format.Substring(0, at) + number + format.Substring(at + 2, format.Length()));
    return true;
}

// Where a screen point lies in the node's parent.
KX::Pointf LocalPointIn(KX::GameNode& node, const KX::Pointf& screen) {
    // The node must already hang in its parent when this is asked, which is why LaunchCoin adds
    // the trail and the coin to the layer before it places them.
    KX::Matrix3x3 toParent;
    node.ComputeGlobalToLocalMatrix(toParent, nullptr, false);
    return toParent.Apply(screen.x, screen.y);
}

// A list of one or two colours for the font's layers; anything else keeps them.
void ApplyLayerColors(KX::Label& label, const KX::LuaVar& colors) {
    // Script lists start at 1 and font layers at 0, so entry 1 colours layer 0 and entry 2 layer
    // 1. An empty list, or one with three or more entries, changes nothing.
    if (!colors.IsTable()) return;
    const int count = colors.GetLength();
    if (count < 1 || count > 2) return;
    for (int i = 0; i < count; ++i) label.SetLayerColor(KX::Color(colors.Get(i + 1)), i);
}

// The entry of the description's "sounds" a floater plays: with a counter,
// 1, 2, 3 ... along a batch, staying on the last entry.
KX::utf8string ChooseSound(const KX::LuaVar& sounds, int* counter, bool advance) {
    // The counter is read before it is advanced. With three sounds and a counter that starts at 1,
    // successive calls give entries 1, 2, 3, 3. Without a counter the first entry is taken.
    int entry = 1;
    if (counter) {
        const int c = *counter;
        if (advance) ++*counter;
        const int length = sounds.GetLength();
        entry = c <= 1 ? 1 : (c < length ? c : length);
    }
    return sounds.Get(entry).ToString();
}

// Only the boolean false switches a default-on flag off.
bool IsFalseFlag(const KX::LuaVar& value) { return value.IsBoolean() && !value.ToBoolean(); }

ModifierPtr Delay(int ms) { return std::make_shared<KX::ModifierDelay>(ms); }

// The sound resource is looked up while the chain is being built, not at the moment the sound
// plays.
ModifierPtr SoundOf(const KX::utf8string& name) {
    return KX::CreateSoundModifier(KX::GetSoundResource(nullptr, name), 1.0f, 0.0f, 1.0f);
}

// Only the Y axis from its value at the start to the end value.
ModifierPtr ScaleY(KX::GraphicsSettings* target, float endY, int durationMs, const KX::Easing& easing) {
    // Leaving X out lets this run beside the X chain of ScaleIn on the same node without the two
    // overwriting each other.
    auto modifier = std::make_shared<KX::ModifierScale>(1.0f, endY, durationMs, false, easing, 1);
    modifier->SetTargetSettings(target);
    modifier->applyX = false;
    return modifier;
}

// The stretch-in: X overshoots and settles in 350 ms, Y jumps up and
// wobbles down to 1 for another 900 ms, both from the end of `after`.
void ScaleIn(BonusFloater& floater, const ModifierPtr& after) {
    const KX::Easing easeOut = KX::Easing::FromScriptName("easeOut");
    const KX::Easing easeInOut = KX::Easing::FromScriptName("easeInOut");
    // Set while the chain is built, so the floater has no height and stays unseen until its turn
    // begins.
    floater.SetScaleX(0.4f);
    floater.SetScaleY(0.0f);
    after->AtEnd(KX::CreateScaleXModifier(&floater, 1.3f, 150, false, easeOut))
        ->AtEnd(KX::CreateScaleXModifier(&floater, 0.9f, 100, false, easeInOut))
        ->AtEnd(KX::CreateScaleXModifier(&floater, 1.0f, 100, false, easeInOut));
    // A second chain from the same `after`, so it runs beside the X chain: X is done after 150 +
    // 100 + 100 = 350 ms, Y after 150 + 9 * 100 = 1050 ms.
    ModifierPtr y = after->AtEnd(ScaleY(&floater, 1.2f, 150, easeOut));
    for (const float step : {0.9f, 1.1f, 0.93f, 1.05f, 0.96f, 1.03f, 0.98f, 1.02f, 1.0f})
        y = y->AtEnd(ScaleY(&floater, step, 100, easeInOut));
}

bool IsPhone() { return IsTrue(KX::LuaVar(KX::LuaState::GetMain()).GetGlobals().Get("isPhone")); }

// The trail emitter of a coin jump: "tailEffect", else the entry of
// "tailEffects" the index picks; empty when there is none.
KX::utf8string TrailName(const KX::LuaVar& coinJump, int entry) {
    // A single name wins over the list. The range check lets callers pass an index such as -1 or 0
    // to mean no trail.
    const KX::LuaVar single = coinJump.Get("tailEffect");
    if (single.IsString()) return single.ToString();
    const KX::LuaVar list = coinJump.Get("tailEffects");
    if (!list.IsTable() || entry < 1 || entry > list.GetLength()) return KX::utf8string();
    const KX::LuaVar name = list.Get(entry);
    return name.IsString() ? name.ToString() : KX::utf8string();
}

// Missing or non-numeric values read as 0, so callers that need a positive number must set their
// own floor, as LaunchCoin does for the frame time.
float NumberOf(const KX::LuaVar& table, const char* key) {
    const KX::LuaVar value = table.Get(key);
    return value.IsNumber() ? static_cast<float>(value.ToNumber()) : 0.0f;
}

// Accepts both {x = 10, y = -5} and {10, -5}. The choice is made for each coordinate by itself,
// and one that is missing or not a number becomes 0.
KX::Pointf PointOf(const KX::LuaVar& value) {
    if (!value.IsTable()) return KX::Pointf(0.0f, 0.0f);
    const KX::LuaVar x = value.Get("x").IsNil() ? value.Get(1) : value.Get("x");
    const KX::LuaVar y = value.Get("y").IsNil() ? value.Get(2) : value.Get("y");
    return KX::Pointf(x.IsNumber() ? static_cast<float>(x.ToNumber()) : 0.0f,
                      y.IsNumber() ? static_cast<float>(y.ToNumber()) : 0.0f);
}

// A label child of the floater: its font and size, the description applied.
KX::SmartPtr<KX::Label> NewChildLabel(BonusFloater& floater, const KX::LuaVar& description, int anchorKind) {
    // Font, size and anchor go in before Setup, so the description has the last word on them. The
    // layout comes after it, since it needs the final text and font. The caller has to add the
    // label to a parent to keep it once the returned pointer goes.
    KX::SmartPtr<KX::Label> label(new KX::Label());
    label->SetRoundPos(false);
    label->SetFont(floater.GetFont());
    label->SetTextSize(floater.GetTextSize());
    label->SetAnchorKind(anchorKind);
    label->Setup(description);
    label->LayoutText();
    return label;
}

}  // namespace

// The level is kept only when it keeps floater scores; otherwise m_Level stays null and the
// floater neither adds nor counts up score units. The text size is a default that a description
// can replace later.
BonusFloater::BonusFloater() : KX::Label(KX::utf8string(), 0.0f, 0.0f) {
    Level* level = GetCurrentLevel();
    m_Level = level && level->KeepsFloaterScore() ? level : nullptr;
    m_Bonuses.Reserve(100);
    SetTextSize(20.0f);
}

BonusFloater::~BonusFloater() = default;

// Null when there was no extra text or the label is gone. The pointer does not keep the label
// alive, so use it at once and do not store it.
KX::Label* BonusFloater::GetExtraLabel() const { return m_ExtraLabel.Lock().Get(); }

// Reads the numbers out of the description, builds the chains and hands the floater to the
// sequence. The returned modifier ends when the next floater may begin, so a batch is strung
// together by passing it on as the next chainStart.
ModifierPtr BonusFloater::Setup(FloaterSequence& sequence, int tag, const KX::LuaVar& description,
                                const ModifierPtr& parentRoot, const ModifierPtr& chainStart, int* soundCounter) {
    // A "bonusScores" table wins over a single "bonusScore", even when the table is empty.
    KX::KXVector<int> bonuses;
    const KX::LuaVar list = description.Get("bonusScores");
    if (list.IsTable()) {
        for (int i = 1; i <= list.GetLength(); ++i) bonuses.PushBack(static_cast<int>(list.Get(i).ToNumber()));
    } else if (description.Get("bonusScore").IsNumber()) {
        bonuses.PushBack(static_cast<int>(description.Get("bonusScore").ToNumber()));
    }
    const int score = IntOf(description.Get("score"), 0);
    const int extraLabelValue = IntOf(description.Get("extraLabelValue"), -1);
    const int tailEffectIdx = IntOf(description.Get("tailEffectIdx"), -1);
    ModifierPtr next = BuildSequence(description, parentRoot, chainStart, score, bonuses, soundCounter, extraLabelValue,
                                     tailEffectIdx, 0);
    sequence.AddFloater(KX::SmartPtr<BonusFloater>(this), tag);
    return next;
}

ModifierPtr BonusFloater::BuildSequence(const KX::LuaVar& description, const ModifierPtr& parentRoot,
                                        const ModifierPtr& chainStart, int score, const KX::KXVector<int>& bonuses,
                                        int* soundCounter, int extraLabelValue, int tailEffectIdx, int plusValue) {
    m_Score = score;
    m_Bonuses = bonuses;
    // Only the last bonus counts, not the sum: the list holds the successive values the bonus
    // label shows. With a score of 50 and bonuses 10, 20, 30 the floater is worth 80.
    const int last = m_Bonuses.IsEmpty() ? 0 : m_Bonuses[m_Bonuses.Count() - 1];
    const KX::LuaVar target = description.Get("target");
    // A target that is missing or not a string means the score, so a description has to name
    // another target to leave the level's score alone.
    const bool toScore = !target.IsString() || target.ToString() == KX::utf8string("score");
    // Reported at once, ahead of the animation. CatchUpScore works out the same sum from m_Score
    // and m_Bonuses, so the two formulas have to change together.
    if (m_Level && toScore) m_Level->AddScoreUnits(score + last);

    // Smooth rise; scaled in from the bottom centre.
    SetRoundPos(false);
    SetAnchorKind(KX::AnchorPoint::Center);
    SetPivotKind(KX::AnchorPoint::Bottom);
    if (description.IsTable()) KX::Label::Setup(description);
    LayoutText();
    const KX::LuaVar fontColor = description.Get("fontColor");
    ApplyLayerColors(*this, fontColor);

    // Taken after Setup, since the description supplies the text that carries the "%s".
    const KX::utf8string format = GetText();
    if (format.Find(KX::utf8string("%s")) >= 0) {
        // Comes after the description's own colours and so replaces them for a zero score, but
        // only in a text that shows the number.
        if (score == 0) {
            const KX::LuaVar state = KX::LuaVar(KX::LuaState::GetMain());
            ApplyLayerColors(*this, state.GetGlobals().Get("floaters").Get("zeroFloaterColor"));
        }
        KX::utf8string number = Grouped(score);
        // A score of 50 with a plus value of 10 reads "50+10".
        if (plusValue >= 1) number = number + "+" + Grouped(plusValue);
        FormatNumber(*this, format, number);
    }

    // The turn: after the chain start and the description's own wait.
    ModifierPtr tail = chainStart;
    const int wait = IntOf(description.Get("delayBeforeFloaterStarts"), 0);
    if (wait >= 1) tail = tail->AtEnd(Delay(wait));
    KX::WeakPtr<BonusFloater> self(this);
    if (!IsFalseFlag(description.Get("doScale"))) {
        // The extra wait goes on a branch of its own: it holds back the stretch-in and
        // MarkStarted, but not the sounds, the coin or the next floater, which hang on `tail`.
        ModifierPtr scaleTail = tail;
        const int scaleWait = IntOf(description.Get("delayBeforeScaleBegins"), 0);
        if (scaleWait >= 1) scaleTail = scaleTail->AtEnd(Delay(scaleWait));
        scaleTail->AtEnd(KX::CreateFunctionModifier(this, &BonusFloater::MarkStarted));
        ScaleIn(*this, scaleTail);
    } else {
        tail->AtEnd(KX::CreateFunctionModifier(this, &BonusFloater::MarkStarted));
    }

    // The extra label counts the extra value beside the number.
    const KX::LuaVar extraText = description.Get("extraText");
    if (IsTrue(extraText)) {
        const KX::LuaVar rightFlag = extraText.Get("rightDisplacement");
        const bool right = rightFlag.IsBoolean() && rightFlag.ToBoolean();
        KX::SmartPtr<KX::Label> label =
            NewChildLabel(*this, extraText, right ? KX::AnchorPoint::Left : KX::AnchorPoint::Right);
        // The floater is centred on its anchor, so half its width leads to its edge. For a width
        // of 80 the label moves 40 to the right, where its left edge meets the number, or 40 to
        // the left, where its right edge does.
        label->SetX(label->GetX() + (right ? 0.5f : -0.5f) * GetWidth());
        AddChild(label.Get());
        const KX::LuaVar ownColor = extraText.Get("fontColor");
        ApplyLayerColors(*label, IsTrue(ownColor) ? ownColor : fontColor);
        FormatNumber(*label, label->GetText(), Grouped(extraLabelValue));
        // Held weakly, as the floater's children own the label; GetFloaterRect asks for it again
        // each time.
        m_ExtraLabel = label.Get();
    }

    // The bonus label counts through the bonus values, one every 150 ms.
    const KX::LuaVar bonus = description.Get("bonus");
    if (bonus.IsTable() && !m_Bonuses.IsEmpty()) {
        KX::SmartPtr<KX::Label> label = NewChildLabel(*this, bonus, KX::AnchorPoint::Left);
        label->SetX(label->GetX() + 0.5f * GetWidth());
        AddChild(label.Get());
        const KX::LuaVar ownColor = bonus.Get("fontColor");
        ApplyLayerColors(*label, IsTrue(ownColor) ? ownColor : fontColor);
        const KX::utf8string bonusFormat = label->GetText();
        FormatNumber(*label, bonusFormat, Grouped(m_Bonuses[0]));
        // The counting, the growth and the step sounds all hang on this flag; with "doScale" false
        // the label stands at the first value.
        if (!IsFalseFlag(bonus.Get("doScale"))) {
            // Hidden at scale 0 until the first step grows it to full size.
            label->SetUniformScale(0.0f);
            const KX::LuaVar sounds = bonus.Get("sounds");
            KX::WeakPtr<KX::Label> weakLabel(label);
            for (int i = 0; i < m_Bonuses.Count(); ++i) {
                // Each step hangs on `tail` with its own delay rather than on the step before it:
                // three bonuses start at 0, 150 and 300 ms.
                ModifierPtr step = tail->AtEnd(Delay(kTurnStepMs * i));
                // The first value is already in the label, so only later steps set a text.
                if (i > 0) {
                    const KX::utf8string text = Grouped(m_Bonuses[i]);
                    step = step->AtEnd(KX::CreateFunctionModifier(label.Get(), [weakLabel, bonusFormat, text] {
                        if (KX::SmartPtr<KX::Label> shown = weakLabel.Lock()) FormatNumber(*shown, bonusFormat, text);
                    }));
                }
                // Later values grow larger: 1.0, 1.2, 1.4 and so on.
                const float scale = 1.0f + 0.2f * static_cast<float>(i);
                // Once: a count of 0 would grow it again and again for the floater's life.
                auto grow = std::make_shared<KX::ModifierScale>(scale, scale, 100, false, KX::Easing(), 1);
                grow->SetClient(label.Get());
                step->AtEnd(grow);
                if (IsTrue(sounds))
                    tail->AtEnd(Delay(kTurnStepMs * i))->AtEnd(SoundOf(ChooseSound(sounds, soundCounter, true)));
            }
        }
        m_BonusLabel = label.Get();
    }

    // Counted from the list itself, whether or not a bonus label was made: three bonuses put off
    // what follows by 450 ms.
    const int bonusTime = m_Bonuses.Count() * kTurnStepMs;
    const KX::LuaVar coinJump = description.Get("coinJump");
    if (IsTrue(coinJump) && score + last >= 1) {
        const int delay = IntOf(coinJump.Get("delay"), kDefaultCoinDelayMs);
        const KX::utf8string targetText = target.IsString() ? target.ToString() : KX::utf8string("score");
        // Held weakly, so the waiting call does not keep the parent modifier alive. If the parent
        // or the floater has gone by then, no coin jumps.
        std::weak_ptr<KX::Modifier> root = parentRoot;
        tail->AtEnd(Delay(delay + bonusTime))
            ->AtEnd(KX::CreateFunctionModifier(this, [self, root, coinJump, tailEffectIdx, targetText] {
                KX::SmartPtr<BonusFloater> floater = self.Lock();
                std::shared_ptr<KX::Modifier> parent = root.lock();
                if (floater && parent) floater->CoinJump(parent, coinJump, tailEffectIdx, targetText);
            }));
    }

    const KX::LuaVar sounds = description.Get("sounds");
    if (IsTrue(sounds)) {
        const int soundDelay = IntOf(description.Get("soundDelay"), kDefaultSoundDelayMs);
        // The entry is chosen now, after the bonus steps have advanced the counter, so this sound
        // follows theirs in the list although both are picked at build time.
        tail->AtEnd(Delay(soundDelay + bonusTime))->AtEnd(SoundOf(ChooseSound(sounds, soundCounter, true)));
    }

    // Fade and removal run from the chain start, not from the turn.
    const int shift = wait + bonusTime;
    auto fade = std::make_shared<KX::ModifierAlpha>(0.0f, kFadeMs, false, KX::Easing());
    fade->SetClient(this);
    chainStart->AtEnd(Delay(kFadeDelayMs + shift))
        ->AtEnd(fade)
        ->AtEnd(Delay(kRemoveDelayMs + shift))
        ->AtEnd(KX::CreateFunctionModifier(this, &MarkReadyForRemove));

    // Measured from this floater's turn: two bonuses let the next one start after 600 ms. The fade
    // is still far off by then, so the floaters of a batch overlap on the screen.
    return tail->AtEnd(Delay(bonusTime + kNextFloaterMs));
}

// Uses the floater merely as the place a coin starts from. It adds no score units and returns
// chainStart unchanged, so it does not hold up whatever the caller chains next.
ModifierPtr BonusFloater::AddCoinJump(FloaterSequence& sequence, int tag, const KX::LuaVar& description,
                                      const ModifierPtr& parentRoot, const ModifierPtr& chainStart, int* soundCounter,
                                      KX::GameNode* target, int durationMs, int height, bool useTail) {
    const int tailEffectIdx = IntOf(description.Get("tailEffectIdx"), -1);
    SetRoundPos(false);
    SetAnchorKind(KX::AnchorPoint::Center);
    SetPivotKind(KX::AnchorPoint::Bottom);
    if (description.IsTable()) KX::Label::Setup(description);
    const KX::LuaVar sounds = description.Get("sounds");
    // The counter is read but not advanced, so this sound leaves the batch's place in the list as
    // it was.
    if (IsTrue(sounds)) chainStart->AtEnd(SoundOf(ChooseSound(sounds, soundCounter, false)));
    const KX::LuaVar coinJump = description.Get("coinJump");
    if (IsTrue(coinJump) && target) {
        KX::WeakPtr<BonusFloater> self(this);
        // The target may vanish before the chain start ends; the call then finds it gone and
        // launches nothing.
        KX::WeakPtr<KX::GameNode> goal(target);
        std::weak_ptr<KX::Modifier> root = parentRoot;
        chainStart->AtEnd(
            KX::CreateFunctionModifier(this, [self, goal, root, coinJump, tailEffectIdx, durationMs, height, useTail] {
                KX::SmartPtr<BonusFloater> floater = self.Lock();
                KX::SmartPtr<KX::GameNode> to = goal.Lock();
                std::shared_ptr<KX::Modifier> parent = root.lock();
                if (floater && to && parent)
                    floater->CoinJumpToNode(parent, coinJump, tailEffectIdx, to.Get(), durationMs, height, useTail);
            }));
    }
    SetLayerColor(KX::Color(0xFFFFFF00u), 0);
    // Comes after Setup, which may have set a text from the description; a blank leaves nothing to
    // read.
    SetText(KX::utf8string(" "));
    sequence.AddFloater(KX::SmartPtr<BonusFloater>(this), tag);
    return chainStart;
}

KX::Label* BonusFloater::GetBonusLabel() const { return m_BonusLabel.Lock().Get(); }

// Creates the coin and perhaps a trail in the target's layer and starts both on their way. The
// flight comes back empty when there is no target or the target has no parent, so callers must
// test `coin` before they use `grow`.
BonusFloater::CoinFlight BonusFloater::LaunchCoin(const ModifierPtr& parentRoot, const KX::LuaVar& coinJump,
                                                  KX::GameNode* target, float startScale, int durationMs, int height,
                                                  const KX::utf8string& trailName, float growTo, int growMs) {
    CoinFlight flight;
    KX::GameNode* layer = target ? target->GetParent() : nullptr;
    if (!layer) return flight;
    // With a bonus label the coin leaves from that label, otherwise from the floater itself.
    KX::Label* source = GetBonusLabel();
    if (!source) source = this;
    const KX::Pointf start = source->GetGlobalCenter() + PointOf(coinJump.Get("startOffset"));
    const KX::Pointf burstPoint = source->GetLocalCenter();
    const KX::SmartPtr<KX::GameNode> goal(target);
    // Y grows downward here, so a height of 120 becomes a lift of -120.
    const float lift = -static_cast<float>(height);
    // Coin and trail get their paths from the same start, lift and duration, which keeps them
    // together in flight.
    const auto path = [&](const KX::SmartPtr<KX::GameNode>& client) {
        return KX::CreateFollowModifier(client, goal, start, KX::Pointf(0.0f, lift), KX::Pointf(0.0f, 0.0f),
                                        KX::Pointf(0.0f, lift), durationMs, KX::Easing());
    };

    const std::shared_ptr<KX::ParticleLibrary> library = Effects::EffectsLibrary();
    // An unknown emitter name is treated like no trail: the coin flies alone and the starting
    // burst is dropped too.
    if (!trailName.IsEmpty() && library && library->HasEmitter(trailName)) {
        flight.trail = new KX::ParticleEffect(library, trailName);
        layer->AddChild(flight.trail.Get());
        flight.trail->SetEmitterPosition(LocalPointIn(*flight.trail, start));
    }

    flight.coin = new KX::Sprite();
    flight.coin->SetAnchorKind(KX::AnchorPoint::Center);
    flight.coin->Setup(coinJump);
    // Set after Setup so that the starting scale holds whatever the description says.
    flight.coin->SetUniformScale(startScale);
    layer->AddChild(flight.coin.Get());
    const KX::Pointf at = LocalPointIn(*flight.coin, start);
    flight.coin->SetLocation(at.x, at.y);
    // A missing, zero or negative frame time becomes 1 ms.
    const int frameMs = static_cast<int>(NumberOf(coinJump.Get("setup"), "theFrameTime"));
    parentRoot->AtEnd(KX::ModifierFrame::Create(flight.coin.Get(), frameMs > 0 ? frameMs : 1, -1,
                                                KX::ModifierFrame::kForward, KX::ModifierFrame::kLoop));

    // `head` is the modifier the rest of the flight runs beside: the burst when there is a trail,
    // the coin's own path when there is none.
    ModifierPtr head = parentRoot;
    ModifierPtr coinPath = path(flight.coin);
    if (flight.trail) {
        const KX::utf8string burstName = coinJump.Get("startEffect").IsString() ? coinJump.Get("startEffect").ToString()
                                                                                : KX::utf8string("deliver_bonus_start");
        head = parentRoot->AtEnd(KX::CreateParticlesModifier(KX::SmartPtr<KX::GameNode>(source), library, burstName,
                                                             burstPoint.x, burstPoint.y, 2.0f));
        head->Also(coinPath);
        std::shared_ptr<KX::ModifierFollow> trailPath = path(flight.trail);
        // The follow modifier then moves the trail's emitter point, the same thing that was set at
        // the start, instead of the node's location.
        trailPath->SetPositionSetter(&KX::SetParticleEmitterPosition);
        head->Also(trailPath);
        head->Also(KX::CreateFunctionModifier(flight.trail.Get(), &KX::ParticleEffect::Start));
    } else {
        head = parentRoot->AtEnd(coinPath);
    }
    // Handed back so that the caller can time the landing from the end of the growth.
    flight.grow = head->Also(KX::CreateScaleModifier(flight.coin.Get(), growTo, growMs, false, KX::Easing()));
    return flight;
}

// `after` must end at the moment the coin arrives, because the trail is switched off and the coin
// hidden right then.
void BonusFloater::LandCoin(const ModifierPtr& after, const CoinFlight& flight) {
    ModifierPtr tail = after;
    if (flight.trail) {
        KX::WeakPtr<KX::ParticleEffect> trail(flight.trail);
        tail = tail->AtEnd(KX::CreateFunctionModifier(flight.trail.Get(), [trail] {
            if (KX::SmartPtr<KX::ParticleEffect> alive = trail.Lock()) alive->SetEmitterEnabled(false);
        }));
    }
    // The wait has no client: a trail that ends before it would cut the
    // chain, and the hidden coin would stay for good.
    tail->AtEnd(KX::CreateVisibleModifier(flight.coin, false))
        ->AtEnd(Delay(kCoinLandedLifetimeMs))
        ->AtEnd(KX::CreateFunctionModifier(flight.coin.Get(), &MarkReadyForRemove));
}

void BonusFloater::CoinJump(const ModifierPtr& parentRoot, const KX::LuaVar& coinJump, int tailEffectIdx,
                            const KX::utf8string& targetText) {
    const KX::LuaVar setup = coinJump.Get("setup");
    const float minHeight = NumberOf(setup, "minHeight");
    // The random share picks a height between the two limits: with 80 and 120, a draw of 0.5 gives
    // 100.
    const float height = minHeight + KX::Random::Get().NextFloat() * (NumberOf(setup, "maxHeight") - minHeight);
    const int duration = static_cast<int>(NumberOf(setup, "duration"));
    const int up = static_cast<int>(NumberOf(setup, "scaleUpDuration"));
    const int down = static_cast<int>(NumberOf(setup, "scaleDownDuration"));
    const KX::LuaVar list = coinJump.Get("tailEffects");
    const int length = list.IsTable() ? list.GetLength() : 0;
    // Brings the index into the list: with three entries -1 becomes 1 and 5 becomes 3. With no
    // list an index of 1 or more becomes 0, which TrailName answers with an empty name.
    const int entry = tailEffectIdx < 1 ? 1 : (tailEffectIdx > length ? length : tailEffectIdx);
    const KX::utf8string trailName = IsPhone() ? KX::utf8string() : TrailName(coinJump, entry);
    KX::GameNode* target = m_Level ? m_Level->GetScoreMarker() : nullptr;
    if (!target) KX_LOG_WARNING("A score coin jumps without a score marker to land on: no coin is shown");

    const CoinFlight flight = LaunchCoin(parentRoot, coinJump, target, NumberOf(setup, "startScale"), duration,
                                         static_cast<int>(height), trailName, NumberOf(setup, "midScale"), up);
    if (flight.coin) {
        // Growth, wait and shrinking add up to the flight time: 800 ms with 200 up and 150 down
        // leaves a wait of 450. The setup has to keep the two scale times within the duration, or
        // the wait turns negative.
        LandCoin(flight.grow->AtEnd(Delay(duration - down - up))
                     ->AtEnd(KX::CreateScaleModifier(flight.coin.Get(), NumberOf(setup, "endScale"), down, false,
                                                     KX::Easing())),
                 flight);
    }
    // Outside the coin check, so the displayed score catches up even when no coin could be shown.
    if (targetText == KX::utf8string("score")) CatchUpScore(parentRoot, duration);
}

void BonusFloater::CoinJumpToNode(const ModifierPtr& parentRoot, const KX::LuaVar& coinJump, int tailEffectIdx,
                                  KX::GameNode* target, int durationMs, int height, bool useTail) {
    const KX::LuaVar list = coinJump.Get("tailEffects");
    const int length = list.IsTable() ? list.GetLength() : 0;
    // Unlike CoinJump this does not raise a low index to 1: the default of -1 finds no entry in
    // "tailEffects", so only a single "tailEffect" gives a trail then.
    const KX::utf8string trailName =
        IsPhone() || !useTail ? KX::utf8string() : TrailName(coinJump, tailEffectIdx < length ? tailEffectIdx : length);
    // The coin keeps scale 1.0 throughout; the growth serves as the first 120 ms of the landing
    // clock.
    const CoinFlight flight =
        LaunchCoin(parentRoot, coinJump, target, 1.0f, durationMs, height, trailName, 1.0f, kCoinGrowMs);
    // 120 ms of growth, this wait and the last 400 ms make up the duration: for 900 ms that is 120
    // + 380 + 400. A duration below 520 ms would make the wait negative.
    if (flight.coin) LandCoin(flight.grow->AtEnd(Delay(durationMs - 520))->AtEnd(Delay(400)), flight);
}

void BonusFloater::CatchUpScore(const ModifierPtr& parentRoot, int durationMs) {
    // The same sum BuildSequence gave to AddScoreUnits; without a level or with nothing to add
    // there is no count.
    const int amount = m_Score + (m_Bonuses.IsEmpty() ? 0 : m_Bonuses[m_Bonuses.Count() - 1]);
    if (!m_Level || amount < 1) return;
    // Unit i shows at (200 i) / amount + duration - 100 ms; each tick shows
    // every unit that is due by then, so the count ends exactly on time
    // whatever the frame length, with one modifier however large the amount.
    const int startMs = durationMs - kCatchUpLeadMs;
    KX::WeakPtr<Level> level(m_Level);
    // Clock and count are shared pointers, so copies of the function work on the same values. The
    // clock starts at 0 when startMs is negative: a 60 ms flight has startMs -40, and the count
    // begins 40 ms in.
    auto clock = std::make_shared<int64_t>(startMs > 0 ? startMs : 0);
    auto shown = std::make_shared<int64_t>(0);
    parentRoot->AtEnd(Delay(startMs))
        ->AtEnd(KX::ModifierUpdate::Create(
            [level, clock, shown, startMs, amount](int ms) {
                *clock += ms;
                const int64_t since = *clock - startMs;
                // Rounds up, in 64 bits so that the product has room. For 50 units, 0 ms since the
                // start gives 1, 99 ms gives 25 and 199 ms gives 50; the minimum holds it there on
                // a late tick.
                const int64_t due = std::min<int64_t>(amount, ((since + 1) * amount + kCatchUpMs - 1) / kCatchUpMs);
                KX::SmartPtr<Level> alive = level.Lock();
                // Returning true ends the updates, here because the level is gone and below
                // because the full amount is shown.
                if (!alive) return true;
                // Passes on just the units that became due since the last tick, so a long frame
                // hands over several at once.
                if (due > *shown) alive->ApplyScoreUnits(static_cast<int>(due - *shown));
                *shown = due;
                return *shown >= amount;
            },
            nullptr));
}

// The area the floater covers in its parent's coordinates, widened to take in the extra and bonus
// labels at their current scale.
KX::Rectf BonusFloater::GetFloaterRect() const {
    const KX::AnchorPoint& anchor = GetAnchor();
    float left = -anchor.x;
    float top = -anchor.y;
    float right = left + GetWidth();
    float bottom = top + GetHeight();
    for (KX::Label* label : {GetExtraLabel(), GetBonusLabel()}) {
        if (!label) continue;
        const KX::Pointf corner = label->GetScaledTopLeft();
        left = std::min(left, corner.x);
        top = std::min(top, corner.y);
        right = std::max(right, corner.x + label->GetWidth() * label->GetScaleX());
        bottom = std::max(bottom, corner.y + label->GetHeight() * label->GetScaleY());
    }
    // Capped at 1, so the overshoot of the stretch-in does not enlarge the area, while a floater
    // still waiting at scale 0 has no height.
    const float flatten = std::min(GetScaleY(), 1.0f);
    const float height = (bottom - top) * flatten;
    // The bottom edge stays put, matching the bottom pivot: with edges at -10 and 10 and a scale
    // of 0.5 the area runs from 0 to 10 relative to the floater's Y. The floater's X scale is not
    // applied to the width.
    return KX::Rectf(GetX() + left, GetY() + bottom - height, right - left, height);
}
