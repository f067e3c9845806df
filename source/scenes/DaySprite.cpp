/*
 * Builds one day of the map from script data and later plays what the player has newly earned on
 * it. Setup layers built-in defaults, the shared setup and the day's own description, asks the
 * episodes config what kind of shift this is, then creates the children with that kind's images
 * and places. UpdateProgress works on those children, so it belongs after Setup; it sets their
 * state and hangs steps from the small step builders further down on the caller's chain. The shift
 * record carries what was already celebrated from one refresh to the next.
 */
#include "source/scenes/DaySprite.h"

#include <string>

#include "engine/core/LocalizedText.h"
#include "engine/core/NumberFormat.h"
#include "engine/framework/Application.h"
#include "engine/graphics/Color.h"
#include "engine/graphics/RenderState.h"
#include "engine/math/AnchorPoint.h"
#include "engine/modifiers/Easing.h"
#include "engine/modifiers/ModifierAlpha.h"
#include "engine/modifiers/ModifierDelay.h"
#include "engine/modifiers/ModifierFunction.h"
#include "engine/modifiers/ModifierParticles.h"
#include "engine/modifiers/ModifierScale.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaTableRef.h"
#include "engine/script/LuaWrapper.h"
#include "engine/sound/ModifierSound.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/WidgetServices.h"
#include "source/cm/feedback/Effects.h"
#include "source/cm/objects/SpriteExt.h"
#include "source/game/profile/EpisodesConfig.h"
#include "source/game/profile/Player.h"
#include "source/game/profile/ShiftStatistics.h"
#include "source/scenes/MapScene.h"
#include "source/scenes/SwipeSpriteLight.h"

namespace {

// Layer 1 of an ordinary day's number; layer 0 of a challenge day's.
constexpr uint32_t kLevelLabelColor = 0x00004488u;
constexpr uint32_t kChallengeLabelColor = 0x001D4D8Au;

struct StarPlace {
    float x;
    float y;
};
// The index is also the star's tag and the order in which UpdateProgress lights them. With two
// stars earned, the places at x -45 and 1 light up and the one at 46 stays dark.
constexpr StarPlace kStarArc[3] = {{-45.0f, -45.0f}, {1.0f, -60.0f}, {46.0f, -45.0f}};
constexpr StarPlace kDiamondRow[3] = {{-27.0f, 32.0f}, {0.0f, 32.0f}, {27.0f, 32.0f}};

// The colour as written; one written without alpha stands for opaque.
KX::Color OpaqueDayColor(KX::Color color) {
    // Only an exact 0 counts as missing alpha; alpha 0.1 stays faint. The packed form is stored
    // apart from the channels, so it is rebuilt or it would still hold the old alpha.
    if (color.alpha == 0.0f) color.alpha = 1.0f;
    color.packed = KX::Color::Pack(color.alpha, color.red, color.green, color.blue);
    return color;
}

// The string under the key, from the shared setup and then the description.
void ReadDayString(const KX::LuaVar& shared, const KX::LuaVar& description, const char* key, KX::utf8string& out) {
    if (shared.IsTable()) shared.TryGetString(KX::utf8string(key), out);
    if (description.IsTable()) description.TryGetString(KX::utf8string(key), out);
}

template <class T>
KX::SmartPtr<T> AddDayChild(KX::Sprite& day, T* child, const char* image, float x, float y) {
    KX::SmartPtr<T> held(child);
    held->SetLocation(x, y);
    if (image) held->SetImage(KX::GetImageResource(KX::utf8string(image)));
    held->SetAnchorKind(KX::AnchorPoint::Center);
    day.AddChild(held.Get());
    return held;
}

}  // namespace

DaySprite::DaySprite() : KX::Switch(0.0f, 0.0f, nullptr) {
    BindLuaClass("DaySprite");
    SetAnchorKind(KX::AnchorPoint::Center);
}

DaySprite::~DaySprite() {
    m_DiamondBadge = nullptr;
    m_Glow = nullptr;
    m_Marker = nullptr;
    m_AvailableOverlay = nullptr;
    m_LevelLabel = nullptr;
    m_LockButton = nullptr;
    m_Stars.Clear();
}

void DaySprite::UpdateFrameToInputState() {
    KX::Switch::UpdateFrameToInputState();
    SetCurrentFeedbackAlpha(0.0f);
}

void DaySprite::Setup(const KX::LuaVar& description) {
    KX::utf8string setupId("day_button");
    if (description.IsTable()) description.TryGetString(KX::utf8string("setupId"), setupId);
    KX::LuaVar shared;
    if (KX::Application* application = KX::Application::GetMain()) {
        // `setupId` names the entry to share, so it is read from the description first. When the
        // table or the entry is missing, `shared` stays a non-table and the later readers skip it.
        const KX::LuaVar setups(application->GetLuaGlobal(KX::utf8string("setups")));
        if (setups.IsTable()) shared = setups.Get(setupId);
    }
    if (shared.IsTable()) KX::Switch::Setup(shared);
    KX::Switch::Setup(description);
    SetFrameToInputState(false);

    // Put back to 1 first, so a missing or non-numeric id means shift 1 of episode 1. The cast
    // cuts fractions: 3.9 becomes 3.
    m_IndexId = 1;
    m_EpisodeId = 1;
    int levelNumber = 1;
    int challengeNumber = 1;
    if (description.IsTable()) {
        const KX::LuaVar index = description.Get("indexId");
        if (index.IsNumber()) m_IndexId = static_cast<int>(index.ToNumber());
        const KX::LuaVar episode = description.Get("episodeId");
        if (episode.IsNumber()) m_EpisodeId = static_cast<int>(episode.ToNumber());
    }
    // The kind of day must be known before the images below, since it chooses the overlay, the
    // base and the star places. Without a config both numbers stay 1 and the two flags keep their
    // values.
    if (EpisodesConfig* config = EpisodesConfig::Current()) {
        m_IsChallengeDay = config->IsChallengeShift(m_EpisodeId, m_IndexId);
        m_IsEventDay = config->IsEventShift(m_EpisodeId, m_IndexId);
        levelNumber = config->GetLevelNumber(m_EpisodeId, m_IndexId);
        challengeNumber = config->ChallengeNumberOf(m_EpisodeId, m_IndexId);
    }

    KX::utf8string mouseImage("day_mouse:map_scene");
    KX::utf8string starImage("day_star:map_scene");
    KX::utf8string glowImage("day_glow:map_scene");
    KX::utf8string availableImage(m_IsChallengeDay ? "day_challenge_available_overlay:map_scene"
                                                   : "day_available_overlay:map_scene");
    KX::utf8string challengeStarImage("day_diamond:map_scene");
    KX::utf8string challengeGlowImage("day_challenge_glow:map_scene");
    KX::utf8string font("main_stroke_font:fonts@70");
    ReadDayString(shared, description, "mouseImage", mouseImage);
    ReadDayString(shared, description, "starImage", starImage);
    ReadDayString(shared, description, "glowImage", glowImage);
    ReadDayString(shared, description, "availableImage", availableImage);
    ReadDayString(shared, description, "challengeStarImage", challengeStarImage);
    ReadDayString(shared, description, "challengeGlowImage", challengeGlowImage);
    ReadDayString(shared, description, "levelLabelFont", font);
    KX::Color labelColor(kLevelLabelColor);
    const KX::LuaVar* const sources[] = {&shared, &description};
    for (const KX::LuaVar* from : sources) {
        if (!from->IsTable()) continue;
        const KX::LuaVar value = from->Get("levelLabelColor");
        if (value.HasValue()) {
            labelColor.FromLua(value);
            labelColor.packed = KX::Color::Pack(labelColor.alpha, labelColor.red, labelColor.green, labelColor.blue);
        }
    }

    m_AvailableOverlay = AddDayChild(*this, new KX::Sprite(), availableImage.c_str(), 0.0f, 0.0f);
    m_AvailableOverlay->SetVisible(false);

    // Challenge is tested first, so a shift that is both a challenge and an event gets the
    // challenge base. This comes after the switch's own setup, so it replaces a picture set there.
    const char* base = m_IsChallengeDay ? "day_challenge_base:map_scene"
                       : m_IsEventDay   ? "day_event_base:map_scene"
                                        : "day_base:map_scene";
    SetImage(KX::GetImageResource(KX::utf8string(base)));

    m_Stars.Clear();
    for (int i = 0; i < 3; ++i) {
        const StarPlace place = m_IsChallengeDay ? kDiamondRow[i] : kStarArc[i];
        const char* image = m_IsChallengeDay ? "day_diamond_challenge:map_scene" : starImage.c_str();
        KX::SmartPtr<KX::Sprite> star = AddDayChild(*this, new KX::Sprite(), image, place.x, place.y);
        star->SetTag(i);
        star->SetRotation(0.0f);
        m_Stars.PushBack(star);
    }

    const KX::utf8string separator = KX::GetText(KX::utf8string("DIGIT_GROUPING_SYMBOL"));
    m_LevelLabel = KX::SmartPtr<KX::Label>(new KX::Label());
    m_LevelLabel->SetFontByName(font);
    if (m_IsChallengeDay) {
        m_LevelLabel->SetLocation(0.0f, -10.0f);
        m_LevelLabel->SetText(KX::FormatGroupedInteger(challengeNumber, separator));
        m_LevelLabel->SetLayerColor(OpaqueDayColor(KX::Color(kChallengeLabelColor)), 0);
        m_LevelLabel->SetTextSize(30.0f);
    } else {
        m_LevelLabel->SetLocation(0.0f, 0.0f);
        m_LevelLabel->SetText(KX::FormatGroupedInteger(levelNumber, separator));
        m_LevelLabel->SetLayerColor(OpaqueDayColor(labelColor), 1);
        m_LevelLabel->SetTextSize(60.0f);
    }
    m_LevelLabel->SetAnchorKind(KX::AnchorPoint::Center);
    m_LevelLabel->SetFlag(KX::ignoreParentsAlpha, true);
    m_LevelLabel->SetRoundPos(false);
    AddChild(m_LevelLabel.Get());

    m_Glow =
        AddDayChild(*this, new KX::Sprite(), (m_IsChallengeDay ? challengeGlowImage : glowImage).c_str(), 0.0f, 0.0f);
    m_Glow->SetVisible(false);
    m_Glow->SetBlendMode(1);
    m_Glow->SetAlpha(0.7f);

    m_LockButton = KX::SmartPtr<KX::Button>(new KX::Button(2.0f, 0.0f, nullptr));
    m_LockButton->SetImage(KX::GetImageResource(KX::utf8string("day_lock:map_scene")));
    AddChild(m_LockButton.Get());

    m_Marker = nullptr;
    if (!m_IsChallengeDay) {
        m_Marker = AddDayChild(*this, new SpriteExt(), mouseImage.c_str(), -78.0f, 0.0f);
        m_Marker->SetVisible(false);
        m_Marker->SetFloor(-1000.0f);
    }
    // Made for a challenge day too, but UpdateProgress sets its visibility on other days only, so
    // there it stays hidden.
    m_DiamondBadge = AddDayChild(*this, new KX::Sprite(), challengeStarImage.c_str(), -4.0f, 58.0f);
    m_DiamondBadge->SetVisible(false);
    m_DiamondBadge->SetRotation(0.0f);

    // EpisodeSprite files the day under its tag minus 1, so the tag must be the shift's number
    // within the episode: indexId 3 goes to slot 2.
    SetTag(m_IndexId);
    SetHighlightOverAlpha(0.0f);
}

std::shared_ptr<KX::Modifier> DaySprite::UpdateProgress(ShiftStatistics& record, bool force,
                                                        const std::shared_ptr<KX::Modifier>& chain) {
    // Without a current player the shift counts as locked, so `player` is not null wherever
    // `unlocked` is true below.
    const Player* player = GetCurrentGamePlayer();
    const bool unlocked = player && player->IsShiftUnlocked(m_EpisodeId, m_IndexId);
    if (m_LockButton) m_LockButton->SetVisible(false);
    if (m_AvailableOverlay) m_AvailableOverlay->SetVisible(unlocked);
    if (!m_IsChallengeDay) {
        if (m_DiamondBadge) m_DiamondBadge->SetVisible(record.hce);
        if (m_Marker) m_Marker->SetVisible(record.fms);
    }
    SetEnabled(unlocked);

    // `at` is the step the next animation hangs on, `result` the step handed back to the caller.
    // They part in the unlock, where the pop runs beside the ring's fade.
    std::shared_ptr<KX::Modifier> at = chain;
    std::shared_ptr<KX::Modifier> result = chain;
    // A forced call on a locked day plays the pop, but without the glide and the sound, and leaves
    // `sua` as it was, so the unlock itself can still be played later.
    if (chain && ((unlocked && !record.sua) || force)) {
        if (unlocked && player->GetEpisode() < m_EpisodeId) at = at->AtEnd(GlideToOwnPage());
        // The pop, the sound and the ring's fade all start when `at` ends. New stars then follow
        // the 300 ms fade, not the 800 ms pop; with no new star the caller gets the pop's end.
        result = PopAfter(at);
        if (unlocked) at->AtEnd(SoundStep("3star_score_reached:sound"));
        if (m_AvailableOverlay) {
            m_AvailableOverlay->SetAlpha(0.0f);
            auto fade = std::make_shared<KX::ModifierAlpha>(0.0f, 1.0f, kOverlayFadeMs);
            fade->SetClient(m_AvailableOverlay.Get());
            at = at->AtEnd(fade);
        }
        if (unlocked) record.sua = true;
    }

    for (int i = 1; i <= m_Stars.Count(); ++i) {
        KX::Sprite* star = m_Stars[i - 1].Get();
        star->SetAlpha(0.0f);
        if (i > record.cplv) continue;
        star->SetVisible(true);
        // Without a chain nothing can be played: the star shows and waits
        // to be celebrated on the next refresh.
        if (i <= record.hssa || !chain) {
            star->SetAlpha(1.0f);
            continue;
        }
        // Marked when queued, not when played, so a second refresh during the animation does not
        // queue the star again. With `cplv` 3 and `hssa` 1, star 1 shows at once, stars 2 and 3
        // are queued in turn and `hssa` ends at 3.
        record.hssa = i;
        auto fade = std::make_shared<KX::ModifierAlpha>(1.0f, kStarFadeMs, false, KX::Easing());
        fade->SetClient(star);
        at = at->AtEnd(fade);
        std::shared_ptr<KX::Modifier> sparkles =
            fade->Also(SparklesAt(star->GetX(), star->GetY(), "map_star_unlock", 1.0f));
        std::shared_ptr<KX::Modifier> coin = sparkles->Also(SoundStep(("coin" + std::to_string(i) + ":sound").c_str()));
        // From here the caller no longer gets the pop's end but the pause after the newest star,
        // and the next star hangs on that pause.
        at = result = coin->AtEnd(KX::CreateDelayModifier(kStarGapMs));
        // Reached only when the third star itself is new, so the fireworks do not repeat once
        // `hssa` is 3.
        if (i == m_Stars.Count()) {
            std::shared_ptr<KX::Modifier> fireworks = at->AtEnd(SparklesAt(0.0f, 0.0f, "3_star_fireworks", 2.0f));
            at = result = fireworks->Also(SoundStep("3star_score_reached:sound"));
        }
    }
    return result;
}

std::shared_ptr<KX::Modifier> DaySprite::GlideToOwnPage() {
    // The step runs later, when the map may be gone, so it holds the map weakly and does nothing
    // if the map or its scroller is missing. Stops count from 0: episode 3 is stop 2.
    KX::WeakPtr<MapScene> map(m_MapScene);
    const int stop = m_EpisodeId - 1;
    return KX::CreateFunctionModifier(static_cast<KX::BaseObject*>(this), [map, stop]() {
        KX::SmartPtr<MapScene> scene = map.Lock();
        if (SwipeSpriteLight* scroll = scene ? scene->GetScroll() : nullptr)
            scroll->GlideToStop(stop, kGlideToPageSpeed);
    });
}

std::shared_ptr<KX::Modifier> DaySprite::PopAfter(const std::shared_ptr<KX::Modifier>& at) {
    struct Step {
        float scale;
        const char* easing;
    } const steps[] = {{0.7f, "easeOut"}, {1.6f, "easeInOut"}, {1.0f, "easeIn"}};
    // The whole pop takes 200 + 3 * 200 = 800 ms. The last scale has to be 1, or the day would
    // keep a wrong size afterwards. `at` must not be null.
    std::shared_ptr<KX::Modifier> last = at->AtEnd(KX::CreateDelayModifier(kPopDelayMs));
    for (const Step& step : steps)
        last = last->AtEnd(
            KX::CreateScaleModifier(this, step.scale, kPopStepMs, false, KX::Easing::FromScriptName(step.easing)));
    return last;
}

std::shared_ptr<KX::Modifier> DaySprite::SoundStep(const char* name) {
    return std::make_shared<KX::ModifierSound>(KX::utf8string(name), 1.0f, 0.0f, 1.0f, 0);
}

// Particles stand in the day's parent, so that the day's pop does not carry them.
std::shared_ptr<KX::Modifier> DaySprite::SparklesAt(float x, float y, const char* emitter, float scale) {
    // The place is worked out when the step is built: a star at (-45, -45) of a day at (400, 300)
    // bursts at (355, 255), even if the day moves before the step runs.
    auto sparkles = std::make_shared<KX::ModifierParticles>(Effects::EffectsLibrary(), KX::utf8string(emitter),
                                                            GetX() + x, GetY() + y, 0, 1, scale);
    if (KX::GameNode* parent = GetParent()) sparkles->SetClient(parent);
    return sparkles;
}

void DaySprite::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::DefineLuaClass<KX::Switch>(state, "DaySprite", "Switch");
}
