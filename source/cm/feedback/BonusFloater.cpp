#include "source/cm/feedback/BonusFloater.h"

#include <utility>

#include "engine/core/LocalizedText.h"
#include "engine/core/NumberFormat.h"
#include "engine/graphics/Color.h"
#include "engine/math/AnchorPoint.h"
#include "engine/modifiers/Easing.h"
#include "engine/modifiers/ModifierAlpha.h"
#include "engine/modifiers/ModifierDelay.h"
#include "engine/modifiers/ModifierFollow.h"
#include "engine/modifiers/ModifierFunction.h"
#include "engine/modifiers/ModifierScale.h"
#include "engine/script/LuaState.h"
#include "engine/sound/ModifierSound.h"
#include "engine/widgets/Sprite.h"
#include "source/cm/feedback/FloaterSequence.h"
#include "source/cm/level/LuaTruth.h"
#include "source/game/shift/MazLevel.h"

namespace {

constexpr int kTurnStepMs = 150;
constexpr int kNextFloaterMs = 300;
constexpr int kFadeDelayMs = 1400;
constexpr int kFadeMs = 600;
constexpr int kRemoveDelayMs = 2001;
constexpr int kDefaultCoinDelayMs = 300;
constexpr int kDefaultSoundDelayMs = 220;
constexpr int kCoinLandedLifetimeMs = 4000;

using ModifierPtr = BonusFloater::ModifierPtr;

int IntOf(const KX::LuaVar& value, int fallback) {
    return value.IsNumber() ? static_cast<int>(value.ToNumber()) : fallback;
}

KX::utf8string Grouped(int value) {
    return KX::FormatGroupedInteger(value, KX::GetText(KX::utf8string("DIGIT_GROUPING_SYMBOL")));
}

// The label's text with its one "%s" replaced by the number; a text without
// "%s" stays as it is.
bool FormatNumber(KX::Label& label, const KX::utf8string& format, const KX::utf8string& number) {
    const int at = format.Find(KX::utf8string("%s"));
    if (at < 0) return false;
    label.SetText(format.Substring(0, at) + number + format.Substring(at + 2, format.Length()));
    return true;
}

// A list of one or two colours for the font's layers; anything else keeps them.
void ApplyLayerColors(KX::Label& label, const KX::LuaVar& colors) {
    if (!colors.IsTable()) return;
    const int count = colors.GetLength();
    if (count < 1 || count > 2) return;
    for (int i = 0; i < count; ++i) label.SetLayerColor(KX::Color(colors.Get(i + 1)), i);
}

// The entry of the description's "sounds" a floater plays: with a counter,
// 1, 2, 3 ... along a batch, staying on the last entry.
KX::utf8string ChooseSound(const KX::LuaVar& sounds, int* counter, bool advance) {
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

ModifierPtr Function(KX::GameNode* client, std::function<void()> function) {
    auto modifier = KX::CreateFunctionModifier(std::move(function));
    modifier->SetClient(client);
    return modifier;
}

ModifierPtr SoundOf(const KX::utf8string& name) {
    return std::make_shared<KX::ModifierSound>(name, 1.0f, 0.0f, 1.0f, 0);
}

// A label child of the floater: its font and size, the description applied.
KX::SmartPtr<KX::Label> NewChildLabel(BonusFloater& floater, const KX::LuaVar& description, int anchorKind) {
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

BonusFloater::BonusFloater() : KX::Label(KX::utf8string(), 0.0f, 0.0f) {
    m_Level = dynamic_cast<MazLevel*>(GetCurrentLevel());
    m_Bonuses.Reserve(100);
    SetTextSize(20.0f);
}

BonusFloater::~BonusFloater() = default;

KX::Label* BonusFloater::GetExtraLabel() const { return m_ExtraLabel.Lock().Get(); }

ModifierPtr BonusFloater::Setup(FloaterSequence& sequence, int tag, const KX::LuaVar& description,
                                const ModifierPtr& parentRoot, const ModifierPtr& chainStart, int* soundCounter) {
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
    ModifierPtr next = BuildSequence(description, parentRoot, chainStart, score, bonuses, soundCounter,
                                     extraLabelValue, tailEffectIdx, 0);
    sequence.AddFloater(KX::SmartPtr<BonusFloater>(this), tag);
    return next;
}

ModifierPtr BonusFloater::BuildSequence(const KX::LuaVar& description, const ModifierPtr& parentRoot,
                                        const ModifierPtr& chainStart, int score, const KX::KXVector<int>& bonuses,
                                        int* soundCounter, int extraLabelValue, int tailEffectIdx, int plusValue) {
    (void)tailEffectIdx;
    m_Score = score;
    m_Bonuses = bonuses;
    const int last = m_Bonuses.IsEmpty() ? 0 : m_Bonuses[m_Bonuses.Count() - 1];
    const KX::LuaVar target = description.Get("target");
    const bool toScore = !target.IsString() || target.ToString() == KX::utf8string("score");
    if (m_Level && toScore) m_Level->AddScoreUnits(score + last);

    // Smooth rise; scaled in from the bottom centre.
    SetRoundPos(false);
    SetAnchorKind(KX::AnchorPoint::Center);
    SetPivotKind(KX::AnchorPoint::Bottom);
    if (description.IsTable()) KX::Label::Setup(description);
    LayoutText();
    const KX::LuaVar fontColor = description.Get("fontColor");
    ApplyLayerColors(*this, fontColor);

    const KX::utf8string format = GetText();
    if (format.Find(KX::utf8string("%s")) >= 0) {
        if (score == 0) {
            const KX::LuaVar state = KX::LuaVar(KX::LuaState::GetMain());
            ApplyLayerColors(*this, state.GetGlobals().Get("floaters").Get("zeroFloaterColor"));
        }
        KX::utf8string number = Grouped(score);
        if (plusValue >= 1) number = number + "+" + Grouped(plusValue);
        FormatNumber(*this, format, number);
    }

    // The turn: after the chain start and the description's own wait.
    ModifierPtr tail = chainStart;
    const int wait = IntOf(description.Get("delayBeforeFloaterStarts"), 0);
    if (wait >= 1) tail = tail->AtEnd(Delay(wait));
    KX::WeakPtr<BonusFloater> self(this);
    auto markStarted = [self] {
        if (KX::SmartPtr<BonusFloater> floater = self.Lock()) floater->MarkStarted();
    };
    if (!IsFalseFlag(description.Get("doScale"))) {
        ModifierPtr scaleTail = tail;
        const int scaleWait = IntOf(description.Get("delayBeforeScaleBegins"), 0);
        if (scaleWait >= 1) scaleTail = scaleTail->AtEnd(Delay(scaleWait));
        scaleTail->AtEnd(Function(this, markStarted));
        SetScaleX(0.4f);
        SetScaleY(0.0f);
        const KX::Easing easeOut = KX::Easing::FromScriptName("easeOut");
        auto grow = std::make_shared<KX::ModifierScale>(1.0f, 1.0f, 250, false, easeOut, 0);
        grow->SetClient(this);
        scaleTail->AtEnd(grow);
    } else {
        tail->AtEnd(Function(this, markStarted));
    }

    // The extra label counts the extra value beside the number.
    const KX::LuaVar extraText = description.Get("extraText");
    if (IsTrue(extraText)) {
        const KX::LuaVar rightFlag = extraText.Get("rightDisplacement");
        const bool right = rightFlag.IsBoolean() && rightFlag.ToBoolean();
        KX::SmartPtr<KX::Label> label =
            NewChildLabel(*this, extraText, right ? KX::AnchorPoint::Left : KX::AnchorPoint::Right);
        label->SetX(label->GetX() + (right ? 0.5f : -0.5f) * GetWidth());
        AddChild(label.Get());
        const KX::LuaVar ownColor = extraText.Get("fontColor");
        ApplyLayerColors(*label, IsTrue(ownColor) ? ownColor : fontColor);
        FormatNumber(*label, label->GetText(), Grouped(extraLabelValue));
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
        if (!IsFalseFlag(bonus.Get("doScale"))) {
            label->SetUniformScale(0.0f);
            const KX::LuaVar sounds = bonus.Get("sounds");
            KX::WeakPtr<KX::Label> weakLabel(label);
            for (int i = 0; i < m_Bonuses.Count(); ++i) {
                ModifierPtr step = tail->AtEnd(Delay(kTurnStepMs * i));
                if (i > 0) {
                    const KX::utf8string text = Grouped(m_Bonuses[i]);
                    step = step->AtEnd(Function(label.Get(), [weakLabel, bonusFormat, text] {
                        if (KX::SmartPtr<KX::Label> shown = weakLabel.Lock()) FormatNumber(*shown, bonusFormat, text);
                    }));
                }
                const float scale = 1.0f + 0.2f * static_cast<float>(i);
                auto grow = std::make_shared<KX::ModifierScale>(scale, scale, 100, false, KX::Easing(), 0);
                grow->SetClient(label.Get());
                step->AtEnd(grow);
                if (IsTrue(sounds)) tail->AtEnd(Delay(kTurnStepMs * i))->AtEnd(SoundOf(ChooseSound(sounds, soundCounter, true)));
            }
        }
        m_BonusLabel = label.Get();
    }

    const int bonusTime = m_Bonuses.Count() * kTurnStepMs;
    const KX::LuaVar coinJump = description.Get("coinJump");
    if (IsTrue(coinJump) && score + last >= 1) {
        const int delay = IntOf(coinJump.Get("delay"), kDefaultCoinDelayMs);
        const KX::utf8string targetText = target.IsString() ? target.ToString() : KX::utf8string("score");
        std::weak_ptr<KX::Modifier> root = parentRoot;
        tail->AtEnd(Delay(delay + bonusTime))->AtEnd(Function(this, [self, root, coinJump, targetText] {
            KX::SmartPtr<BonusFloater> floater = self.Lock();
            std::shared_ptr<KX::Modifier> parent = root.lock();
            if (floater && parent) floater->CatchUpScore(parent, coinJump, targetText);
        }));
    }

    const KX::LuaVar sounds = description.Get("sounds");
    if (IsTrue(sounds)) {
        const int soundDelay = IntOf(description.Get("soundDelay"), kDefaultSoundDelayMs);
        tail->AtEnd(Delay(soundDelay + bonusTime))->AtEnd(SoundOf(ChooseSound(sounds, soundCounter, true)));
    }

    // Fade and removal run from the chain start, not from the turn.
    const int shift = wait + bonusTime;
    auto fade = std::make_shared<KX::ModifierAlpha>(0.0f, kFadeMs, false, KX::Easing());
    fade->SetClient(this);
    chainStart->AtEnd(Delay(kFadeDelayMs + shift))
        ->AtEnd(fade)
        ->AtEnd(Delay(kRemoveDelayMs + shift))
        ->AtEnd(Function(this, [self] { MarkReadyForRemove(self.Lock().Get()); }));

    return tail->AtEnd(Delay(bonusTime + kNextFloaterMs));
}

void BonusFloater::CatchUpScore(const ModifierPtr& parentRoot, const KX::LuaVar& coinJump,
                                const KX::utf8string& targetText) {
    const int amount = m_Score + (m_Bonuses.IsEmpty() ? 0 : m_Bonuses[m_Bonuses.Count() - 1]);
    if (!m_Level || targetText != KX::utf8string("score") || amount < 1) return;
    const int duration = IntOf(coinJump.Get("setup").Get("duration"), 0);
    KX::WeakPtr<MazLevel> level(m_Level);
    for (int i = 0; i < amount; ++i) {
        const int at = (200 * i) / amount + duration - 100;
        parentRoot->AtEnd(Delay(at))->AtEnd(KX::CreateFunctionModifier([level] {
            if (KX::SmartPtr<MazLevel> shown = level.Lock()) shown->ApplyScorePending(1);
        }));
    }
}

ModifierPtr BonusFloater::AddCoinJump(FloaterSequence& sequence, int tag, const KX::LuaVar& description,
                                      const ModifierPtr& parentRoot, const ModifierPtr& chainStart, int* soundCounter,
                                      KX::GameNode* target, int durationMs, int height, bool) {
    SetRoundPos(false);
    SetAnchorKind(KX::AnchorPoint::Center);
    SetPivotKind(KX::AnchorPoint::Bottom);
    if (description.IsTable()) KX::Label::Setup(description);
    const KX::LuaVar sounds = description.Get("sounds");
    if (IsTrue(sounds)) chainStart->AtEnd(SoundOf(ChooseSound(sounds, soundCounter, false)));
    const KX::LuaVar coinJump = description.Get("coinJump");
    if (IsTrue(coinJump) && target) {
        KX::WeakPtr<BonusFloater> self(this);
        KX::WeakPtr<KX::GameNode> goal(target);
        std::weak_ptr<KX::Modifier> root = parentRoot;
        chainStart->AtEnd(Function(this, [self, goal, root, coinJump, durationMs, height] {
            KX::SmartPtr<BonusFloater> floater = self.Lock();
            KX::SmartPtr<KX::GameNode> to = goal.Lock();
            std::shared_ptr<KX::Modifier> parent = root.lock();
            if (floater && to && parent) floater->CoinJumpToNode(parent, coinJump, to.Get(), durationMs, height);
        }));
    }
    SetLayerColor(KX::Color(0xFFFFFF00u), 0);
    SetText(KX::utf8string(" "));
    sequence.AddFloater(KX::SmartPtr<BonusFloater>(this), tag);
    return chainStart;
}

void BonusFloater::CoinJumpToNode(const ModifierPtr& parentRoot, const KX::LuaVar& coinJump, KX::GameNode* target,
                                  int durationMs, int height) {
    KX::GameNode* layer = target->GetParent();
    if (!layer) return;
    const KX::Pointf start = GetGlobalCenter();
    KX::SmartPtr<KX::Sprite> coin(new KX::Sprite());
    coin->SetAnchorKind(KX::AnchorPoint::Center);
    coin->Setup(coinJump);
    coin->SetLocation(start.x, start.y);
    layer->AddChild(coin.Get());
    const float lift = -static_cast<float>(height);
    auto path = std::make_shared<KX::ModifierFollow>(KX::SmartPtr<KX::GameNode>(target), start, KX::Pointf(0.0f, lift),
                                                     KX::Pointf(0.0f, 0.0f), KX::Pointf(0.0f, lift), durationMs,
                                                     KX::Easing());
    path->SetClient(coin.Get());
    KX::WeakPtr<KX::Sprite> landed(coin);
    parentRoot->AtEnd(path)
        ->AtEnd(Function(coin.Get(), [landed] {
            if (KX::SmartPtr<KX::Sprite> shown = landed.Lock()) shown->SetVisible(false);
        }))
        ->AtEnd(Delay(kCoinLandedLifetimeMs))
        ->AtEnd(Function(coin.Get(), [landed] { MarkReadyForRemove(landed.Lock().Get()); }));
}
