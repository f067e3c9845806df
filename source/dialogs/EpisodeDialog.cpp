/*
 * Runs a timed title sequence as one tree of modifiers. Setup looks up the parts and reads the
 * timings, Layout places the card, and OnShow fills in the texts and then hangs the steps on a
 * single animation group. Steps attached to the same modifier run side by side, and a step
 * attached to another one waits for it to end. The trail and the title's uncovering share one
 * start and one duration, which keeps the edge of the text level with the trail. The last step
 * hides the card.
 */
#include "source/dialogs/EpisodeDialog.h"

#include <string>

#include "engine/core/Language.h"
#include "engine/core/LocalizedText.h"
#include "engine/core/NumberFormat.h"
#include "engine/framework/AnimTree.h"
#include "engine/framework/Application.h"
#include "engine/math/AnchorPoint.h"
#include "engine/modifiers/ModifierClipRect.h"
#include "engine/modifiers/ModifierFollow.h"
#include "engine/modifiers/ModifierFunction.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaWrapper.h"
#include "engine/sound/SoundServices.h"
#include "source/cm/feedback/Effects.h"
#include "source/dialogs/DialogSteps.h"
#include "source/game/profile/Player.h"

namespace {

constexpr int kOpeningDelayMs = 300;
// The zoom outlasts the hold on purpose of smoothness: with the default 2400 it runs 4400 ms, from
// 300 to 4700, while the hide starts at 3950, so the card is still moving as it goes.
constexpr int kZoomExtraMs = 2000;
constexpr int kBackFadeMs = 400;
constexpr int kBeforeHideMs = 1250;
constexpr int kTrailFadeMs = 400;
constexpr float kTrailStartX = 60.0f;
constexpr float kTrailEndX = 904.0f;
constexpr float kTrailDrop = 30.0f;
constexpr float kTitleReach = 1000.0f;
constexpr float kTitleSpan = 3000.0f;
constexpr float kTitleSlack = 100.0f;
constexpr float kCardY = -100.0f;

// The node's top left corner in its own coordinates.
KX::Pointf TopLeftOf(const KX::Sprite& node) {
    // Resolving turns the anchor into an offset inside the node, and its negative is the corner. A
    // centred anchor on a 400 by 100 node gives (-200, -50).
    KX::AnchorPoint anchor = node.GetAnchor();
    anchor.Resolve(node.GetWidth(), node.GetHeight());
    return KX::Pointf(-anchor.x, -anchor.y);
}

void ReadNumber(const KX::LuaVar& description, const char* key, float& value) {
    // A missing key or a value of another type leaves the member's default in place.
    const KX::LuaVar number = description.Get(key);
    if (number.IsNumber()) value = static_cast<float>(number.ToNumber());
}

void ReadMs(const KX::LuaVar& description, const char* key, int& value) {
    const KX::LuaVar number = description.Get(key);
    // Fractions are cut off, not rounded: 1500.9 becomes 1500.
    if (number.IsNumber()) value = KX::TruncateToInt(number.ToNumber());
}

}  // namespace

EpisodeDialog::EpisodeDialog() {
    BindLuaClass("EpisodeDialog");
    SetPivot(KX::AnchorPoint(KX::AnchorPoint::Center));
    playShowHideSound = false;
}

EpisodeDialog::~EpisodeDialog() = default;

void EpisodeDialog::Setup(const KX::LuaVar& description) {
    MazDialog::Setup(description);
    // The base's Setup comes first so that these lookups see the children it made. A part that is
    // not found stays null, and OnShow skips its steps.
    m_Back = FindChild<KX::Sprite>(KX::utf8string("back"), true);
    m_Title = FindChild<KX::Label>(KX::utf8string("title"), true);
    m_Header = FindChild<KX::Label>(KX::utf8string("header"), true);
    if (description.IsTable()) {
        ReadMs(description, "trailDuration", m_TrailDuration);
        ReadMs(description, "dialogDuration", m_DialogDuration);
        ReadNumber(description, "startScale", m_StartScale);
        ReadNumber(description, "endScale", m_EndScale);
        ReadNumber(description, "trailJumpHeight", m_TrailJumpHeight);
        ReadNumber(description, "trailYOffset", m_TrailYOffset);
    }
    // Without an effects library there is no trail; the rest of the sequence runs unchanged.
    if (const std::shared_ptr<KX::ParticleLibrary> library = Effects::EffectsLibrary())
        m_TrailEffect = new KX::ParticleEffect(library, KX::utf8string("fairy_trail"));
}

void EpisodeDialog::Layout() {
    MazDialog::Layout();
    SetLocation(KX::GetGameWindowUnitWidth(KX::Application::GetMain()) / 2.0f, kCardY);
}

void EpisodeDialog::OnShow() {
    SetUniformScale(m_StartScale);
    const Player* player = dynamic_cast<const Player*>(GetCurrentGamePlayer());
    // Without a player the card falls back to episode 1.
    const int episode = ClampEpisode(player ? player->GetEpisode() : 1);
    if (m_Title) m_Title->SetTextId(KX::utf8string("TITLE_") + Player::GetEpisodeRoom(episode));
    if (m_Header) {
        // The number is added to the text the label already holds, so the description has to
        // supply the word. Japanese puts the number before the word, other languages after it.
        const KX::utf8string number =
            KX::FormatGroupedInteger(episode, KX::GetText(KX::utf8string("DIGIT_GROUPING_SYMBOL")));
        const bool japanese = std::string(KX::GetLanguage().c_str()).find("ja") != std::string::npos;
        m_Header->SetText(japanese ? KX::utf8string("第 ") + number + " " + m_Header->GetText()
                                   : m_Header->GetText() + " " + number);
    }
    KX::Pointf titleCorner;
    if (m_Title) {
        // Measured after SetTextId, because the label's size depends on its text. Without a title
        // the corner keeps its default and the trail is placed from that.
        titleCorner = TopLeftOf(*m_Title);
        // The clip starts with no width, so the title is hidden. It reaches far above and below
        // the text, so only the horizontal edge ever cuts it.
        m_Title->SetClipRect(
            KX::Rectf(titleCorner.x, titleCorner.y - kTitleReach, 0.0f, m_Title->GetHeight() + kTitleSpan));
    }
    std::shared_ptr<KX::ModifierFollow> trail;
    if (m_TrailEffect) {
        AddChild(m_TrailEffect.Get());
        m_TrailEffect->SetUniformScale(2.0f * m_StartScale);
        const float y = titleCorner.y + m_TrailYOffset;
        const KX::Pointf lift(0.0f, -m_TrailJumpHeight);
        trail = std::make_shared<KX::ModifierFollow>(KX::SmartPtr<KX::GameNode>(), KX::Pointf(kTrailStartX, y), lift,
                                                     KX::Pointf(kTrailEndX, y + kTrailDrop), lift, m_TrailDuration,
                                                     KX::Easing());
        trail->SetClient(m_TrailEffect.Get());
        trail->SetPositionSetter(&KX::SetParticleEmitterPosition);
    }

    std::shared_ptr<KX::ModifierGroup> group = KX::AnimTree::AddGroupToActiveScene(KX::utf8string("Episode Animation"));
    if (group) {
        const std::shared_ptr<KX::Modifier> opened = group->AtEnd(DialogSteps::Wait(kOpeningDelayMs));
        opened->AtEnd(DialogSteps::Scale(this, m_EndScale, m_DialogDuration + kZoomExtraMs,
                                         KX::Easing(KX::EaseLinear, KX::EaseFlat)));
        opened->AtEnd(DialogSteps::MusicFade(0.5f, 200));
        if (m_TrailEffect && trail) {
            KX::ParticleEffect* effect = m_TrailEffect.Get();
            opened->AtEnd(KX::CreateFunctionModifier(effect, &KX::ParticleEffect::Start));
            opened->AtEnd(KX::CreateScaleModifier(effect, 2.0f * m_EndScale, m_DialogDuration + kZoomExtraMs, false,
                                                  DialogSteps::EaseOut()));
            opened->AtEnd(trail);
            KX::WeakPtr<KX::ParticleEffect> weak(effect);
            trail->AtEnd(KX::CreateFunctionModifier(effect, [weak] {
                if (KX::SmartPtr<KX::ParticleEffect> live = weak.Lock()) live->SetLoop(false);
            }));
            // With the defaults the wait is 2400 - 1500 + 500 = 1400 ms. A trail of 3000 would
            // give -100, which is raised to 0.
            trail->AtEnd(DialogSteps::Wait(std::max(0, GetTrailFadeDelay())))
                ->AtEnd(DialogSteps::Alpha(effect, 0.0f, kTrailFadeMs));
        }
        if (m_Title) {
            auto uncover = std::make_shared<KX::ModifierClipRect>(
                KX::Rectf(titleCorner.x, titleCorner.y - kTitleReach, m_Title->GetWidth() + kTitleSlack,
                          m_Title->GetHeight() + kTitleSpan),
                m_TrailDuration, KX::Easing());
            uncover->SetClient(m_Title.Get());
            opened->AtEnd(uncover);
        }
        const std::shared_ptr<KX::Modifier> held = opened->AtEnd(DialogSteps::Wait(m_DialogDuration));
        held->AtEnd(DialogSteps::MusicFade(1.0f, 1500));
        if (m_Back) held->AtEnd(DialogSteps::Alpha(m_Back.Get(), 0.0f, kBackFadeMs));
        const std::shared_ptr<KX::Modifier> beforeHide = held->AtEnd(DialogSteps::Wait(kBeforeHideMs));
        // The sequence holds the card weakly, so a card removed early is not kept alive and its
        // hide step does nothing.
        KX::WeakPtr<EpisodeDialog> self(this);
        beforeHide->AtEnd(KX::CreateFunctionModifier(static_cast<KX::BaseObject*>(this), [self] {
            if (KX::SmartPtr<EpisodeDialog> dialog = self.Lock()) dialog->StartHideAnimation(nullptr);
        }));
    }
    // The base's OnShow is not called, so input is switched on here, whether or not the group
    // could be made.
    SetSelfInputActive(true);
    SetChildrenInputActive(true);
}

void EpisodeDialog::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::DefineLuaClass<MazDialog>(state, "EpisodeDialog", "MazDialog");
}
