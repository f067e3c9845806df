/*
 * Runs a timed scene in which stars fly in, circle a target while a floating thing can be clicked,
 * and fly out again. Tick adds up the elapsed time and derives from it when the parts are built,
 * how full the bar is, where each star stands and when the moment ends. The active flag opens with
 * the click window and is closed by Click or Deactivate. A click may take a picture and remove the
 * moment; without one, Tick sets finished in the script table. Setup has to run first, since the
 * timeline rests on the durations it reads.
 */
#include "source/game/metagame/Moment.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Log.h"
#include "engine/framework/Application.h"
#include "engine/framework/GameWindowAbstract.h"
#include "engine/framework/MouseMessageData.h"
#include "engine/framework/Scene.h"
#include "engine/graphics/Color.h"
#include "engine/io/DataManager.h"
#include "engine/math/PolygonF.h"
#include "engine/modifiers/ModifierAlpha.h"
#include "engine/modifiers/ModifierBlink.h"
#include "engine/modifiers/ModifierFunction.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierLocationWave.h"
#include "engine/modifiers/ModifierParticles.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableRef.h"
#include "engine/script/LuaWrapper.h"
#include "engine/sound/SoundNode.h"
#include "engine/sound/SoundServices.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Layer.h"
#include "source/cm/feedback/Effects.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/paths/Target.h"
#include "source/dialogs/DialogSteps.h"
#include "source/dialogs/MazDialog.h"
#include "source/dialogs/ScreenshotPreviewDialog.h"
#include "source/game/shift/NodeModifiers.h"
#include "source/scenes/MetagameScene.h"

namespace {

constexpr const char* kHintFont = "main_stroke_font:fonts@52";
constexpr const char* kHintText = "MOMENT_CLICK_HINT";
constexpr const char* kBarImage = "floater_bar:moments";
constexpr const char* kBarFillImage = "floater_bar_fill:moments";
constexpr const char* kFloaterSection = "moments";
constexpr const char* kFloaterLook = "floater";
constexpr const char* kPerfectAnimation = "perfect";
constexpr const char* kFlashEmitter = "flashing";
constexpr const char* kSparkleLoop = "for_memories_sparkles_loop:sound";
constexpr const char* kPhotoSound = "for_memories_photoflash:sound";
constexpr const char* kPreviewDialog = "screenshot_preview";
constexpr const char* kShareText = "SHARE_METAGAME";
constexpr const char* kShareGlobal = "share_metagame";
constexpr const char* kPictureKind = "metagame";
constexpr const char* kPictureName = "screenshot";
constexpr const char* kCreditsDialog = "credits";

constexpr int kBarAnchor = 1;
constexpr int kFloaterAnchor = 4;
constexpr float kBarY = 90.0f;
constexpr float kBlinkFrom = 0.75f;
constexpr int kBlinkHalfMs = 200;
constexpr int kHintHoldMs = 200;
constexpr int kHintFadeMs = 1000;
constexpr float kHintLowAlpha = 0.5f;
constexpr float kWaveAmplitude = 12.0f;
constexpr float kFullTurn = 6.28318530718f;
constexpr int kWaveYPeriodMs = 2000;
constexpr int kWaveXPeriodMs = 4000;
constexpr int kFloaterFadeInMs = 500;
constexpr int kPerfectFrameMs = 20;
// Comes to 0.0008 per millisecond: a tick of 16 ms changes the volume by 0.0128, and silence to
// full takes 1250 ms.
constexpr float kVolumePerMs = 0.8f / 1000.0f;
constexpr int kClickHintFadeMs = 400;
constexpr int kClickFloaterFadeMs = 600;
constexpr float kFlashScale = 2.0f;
constexpr float kFlashRise = 60.0f;
constexpr int kEndHintFadeMs = 400;
constexpr int kEndFloaterFadeMs = 500;
constexpr const char* kStarEmitter = "star_trail";
constexpr float kStarFloor = 40.0f;
constexpr int kStarFadeMs = 400;
// The wavy paths: from this far beyond the screen's edges, through points
// swinging by 160 / (i + 1) to alternate sides, each of the 5 legs smoothed
// in 10 steps.
constexpr float kStarEdge = 40.0f;
constexpr int kPathPoints = 6;
constexpr float kPathSwing = 160.0f;
constexpr int kPathSteps = 10;
constexpr double kPathEpsilon = 0.001;
const KX::Color kPerfectColour(0.0f, 0.9f, 0.0f);
const KX::Color kPlainColour(1.0f, 0.6f, 0.0f);

// Whole milliseconds of a description key; the member stays without a number.
void ReadInt(const KX::LuaVar& description, const char* key, int32_t& member) {
    // A description that is no table reads as nil, so the member's default stands. A fraction is
    // cut off: 1500.7 becomes 1500.
    const KX::LuaVar value = description.IsTable() ? description.Get(key) : KX::LuaVar();
    if (value.IsNumber()) member = static_cast<int32_t>(std::trunc(value.ToNumber()));
}

void ReadFloat(const KX::LuaVar& description, const char* key, float& member) {
    const KX::LuaVar value = description.IsTable() ? description.Get(key) : KX::LuaVar();
    if (value.IsNumber()) member = static_cast<float>(value.ToNumber());
}

// Gives false and leaves the point as it was when the value is no table, so callers can preset a
// default. A missing coordinate in a table becomes 0: {x = 5} gives (5, 0).
bool ReadPoint(const KX::LuaVar& value, KX::Pointf& point) {
    if (!value.IsTable()) return false;
    const KX::LuaVar x = value.Get("x");
    const KX::LuaVar y = value.Get("y");
    point = KX::Pointf(x.IsNumber() ? static_cast<float>(x.ToNumber()) : 0.0f,
                       y.IsNumber() ? static_cast<float>(y.ToNumber()) : 0.0f);
    return true;
}

KX::Pointf WindowSize() {
    KX::Application* application = KX::Application::GetMain();
    const auto& window = application ? application->GetGameWindow() : nullptr;
    return window ? KX::Pointf(window->GetUnitWidth(), window->GetUnitHeight()) : KX::Pointf(0.0f, 0.0f);
}

KX::utf8string MomentText(const char* id) {
    KX::Application* application = KX::Application::GetMain();
    KX::DataManager* data = application ? application->GetDataManager().get() : nullptr;
    return data ? data->GetText(KX::utf8string(id)) : KX::utf8string();
}

// The sprite stays on screen but out of the pictures taken of it.
void LeaveOutOfScreenshots(KX::Sprite* sprite) {
    sprite->SetSkipScreenshot(true);
    sprite->SetRenderMask(sprite->GetRenderMaskBits() & ~KX::Sprite::kScreenshotBit);
}

std::shared_ptr<KX::Modifier> FadeOn(KX::GameNode* node, float alpha, int ms) {
    return Effects::FadeTo(node, alpha, ms);
}

// The level's animation root, where the moment's animations run and stop
// with the level.
std::shared_ptr<KX::ModifierGroup> LevelAnimations() { return GetLevelAnimationRoot(); }

std::shared_ptr<KX::ModifierLocationWave> Wave(KX::GameNode* node, int periodMs, bool alongY) {
    // A repeat count of 0 repeats without end.
    auto wave = std::make_shared<KX::ModifierLocationWave>(node->GetLocation(), kWaveAmplitude, kWaveAmplitude, 0.0f,
                                                           kFullTurn, periodMs, periodMs, 0);
    // Each wave writes one axis only, so that two of them can swing the same node without
    // overwriting each other.
    wave->SetPositionSetter(alongY ? [](KX::GameNode* n, float, float y, bool, bool) { n->SetY(y); }
                                   : [](KX::GameNode* n, float x, float, bool, bool) { n->SetX(x); });
    wave->SetClient(node);
    return wave;
}

// Half the quadratic ease-out and half the straight line: the stars slow
// down towards their path's end without creeping.
float EaseStar(float f) { return ((1.0f - (f - 1.0f) * (f - 1.0f)) + f) / 2.0f; }

// A point of the game layer as a point inside the trail effect, whose
// particles are drawn in its own coordinates; the same point while the
// moment stands at the game layer's origin.
KX::Pointf InTrail(KX::ParticleEffect& trail, KX::GameNode& game, const KX::Pointf& point) {
    // With the trail's origin at (100, 50) in the game layer, the point (130, 90) becomes (30,
    // 40). Only the shift is taken out, so the two are taken to share scale and rotation.
    const KX::Pointf trailOrigin = trail.LocalToGlobal(0.0f, 0.0f, true);
    const KX::Pointf origin = game.GlobalToLocal(trailOrigin.x, trailOrigin.y);
    return KX::Pointf(point.x - origin.x, point.y - origin.y);
}

}  // namespace

Moment::Moment() {
    BindLuaClass("Moment");
    SetClickable(true);
    SetWorldFloor(kFrontWorldFloor);
}

// The hint label lives in the scene's content layer, outside the moment's
// subtree: it has to be let go of explicitly.
Moment::~Moment() {
    if (m_ClickFloatingThingLabel) m_ClickFloatingThingLabel->SetObsolete(true);
    if (m_FloatingThingNode) m_FloatingThingNode->SetObsolete(true);
    for (const KX::SmartPtr<SpriteExt>& star : m_Stars) star->SetObsolete(true);
}

void Moment::Setup(const KX::LuaVar& description) {
    Object::Setup(description);
    m_SparkleSound = KX::SmartPtr<KX::SoundNode>(
        new KX::SoundNode(KX::GetSoundResource(KX::Application::GetMain(), KX::utf8string(kSparkleLoop))));
    // The loop starts silent; Tick moves the volume up until the click window ends and down after
    // it.
    m_SparkleSound->Play(0.0f, 0.0f, 1.0f, true, false);
    m_SparkleSound->SetVolume(0.0f);
    ReadFloat(description, "perfectFraction", m_PerfectFraction);
    ReadFloat(description, "circleRadius", m_CircleRadius);
    ReadInt(description, "numStars", m_StarCount);
    ReadInt(description, "startDuration", m_StartDuration);
    ReadInt(description, "circleDuration", m_CircleDuration);
    ReadInt(description, "endDuration", m_EndDuration);
    ReadInt(description, "momentDuration", m_MomentDuration);
    ReadInt(description, "momentId", m_MomentId);
    // One circle duration is added because the stars set off spread over a full turn. With a start
    // of 1000 ms, a circle of 2000 ms and 4 stars, the last sets off at 1500 ms and reaches the
    // circle at 2500 ms, before the window opens at 3000 ms.
    m_WindowStart = m_StartDuration + m_CircleDuration;
    m_Tail = m_CircleDuration + m_EndDuration;
    if (m_MomentDuration <= 0)
        KX_LOG_ERROR("The moment %s has no click window (momentDuration %d); it is over once it shows",
                     GetName().c_str(), m_MomentDuration);
    // The stars' turn and their spacing divide by the circle duration.
    if (m_StarCount > 0 && m_CircleDuration <= 0)
        KX_LOG_ERROR("The moment %s has %d stars but no circle to go round (circleDuration %d); it shows none",
                     GetName().c_str(), m_StarCount, m_CircleDuration);
}

// Object and iInputListener each have their own version, so the override has to call both by name.
// The same holds for Describe and ResetInputState.
void Moment::Reset() {
    Object::Reset();
    KX::iInputListener::Reset();
}

void Moment::Describe(KX::LuaVar& description) {
    Object::Describe(description);
    KX::iInputListener::Describe(description);
}

void Moment::ResetInputState() {
    Object::ResetInputState();
    KX::iInputListener::ResetInputState();
}

// Tells whether the click window may move on: yes with no dialog showing or with the credits
// alone. Credits plus another dialog count as not running, and null, hidden or obsolete dialogs
// are passed over. Without a scene no dialog can be in the way, so the answer is yes.
bool Moment::IsRunning() {
    KX::Scene* scene = KX::Application::GetMainActiveScene();
    if (!scene) return true;
    const auto& dialogs = scene->GetDialogs();
    int shown = 0;
    bool onlyCredits = true;
    for (int i = 0; i < dialogs.Count(); ++i) {
        const KX::SmartPtr<KX::Dialog>& dialog = dialogs[i];
        if (!dialog || dialog->IsObsolete() || !dialog->IsVisible()) continue;
        ++shown;
        onlyCredits = onlyCredits && dialog->GetName() == kCreditsDialog;
    }
    return shown == 0 || (shown == 1 && onlyCredits);
}

void Moment::Tick(int ms) {
    Object::Tick(ms);
    const KX::SmartPtr<KX::GameNode> hold = KX::HoldIfOwned(this);
    const KX::Pointf window = WindowSize();
    if (Level* level = GetCurrentLevel()) {
        // The stars are suspended by hand along with the level, and the early return then stops
        // the clock, so the timeline goes on where it stood.
        for (const KX::SmartPtr<SpriteExt>& star : m_Stars) star->SetSuspended(level->IsSuspended());
        if (level->IsSuspended()) return;
    }
    // Time also runs on under an open dialog; the bar, the volume, the closing of the window and
    // the end wait until IsRunning is true again.
    m_Elapsed += ms;
    const KX::Pointf centre = GetCircleCenter();
    if (m_Elapsed >= m_WindowStart && !m_FloatingThingNode) BuildFurniture(window.x, window.y);
    if (m_Stars.empty() && m_StarCount > 0 && m_CircleDuration > 0) MakeStars();
    if (m_FloatingThingNode) {
        KX::Pointf at(0.0f, 0.0f);
        // Read anew on each tick, so a script can move the thing by changing floatingThingPos;
        // without that value it stands at (0, 0).
        ReadPoint(GetTable().Get("floatingThingPos"), at);
        m_FloatingThingNode->SetLocation(at.x, at.y);
    }
    float volume = m_SparkleSound ? m_SparkleSound->GetVolume() : 1.0f;
    const bool running = IsRunning();
    if (running) {
        // Without a window the moment is over as soon as it shows.
        const float fraction =
            m_MomentDuration > 0 ? static_cast<float>(m_Elapsed - m_WindowStart) / static_cast<float>(m_MomentDuration)
                                 : 1.0f;
        ShowWindowFraction(fraction);
        // After a click, finished is not set and the moment is not removed here, because the click
        // has already decided the outcome.
        if (m_Elapsed >= GetEndTime()) {
            if (!hasBeenClicked) {
                GetTable()["finished"] = true;
                SetObsolete(true);
            }
            return;
        }
        // This branch also covers the time before the window, so the sound swells from the first
        // tick. Deactivate in the other branch is called on each tick but acts only once.
        if (m_Elapsed < m_WindowStart + m_MomentDuration) {
            volume = std::min(1.0f, volume + static_cast<float>(ms) * kVolumePerMs);
        } else {
            Deactivate();
            volume = std::max(0.0f, volume - static_cast<float>(ms) * kVolumePerMs);
        }
    }
    if (m_SparkleSound) m_SparkleSound->SetVolume(volume);
    MoveStars(centre, window.x, window.y, running);
}

// A star is a hidden sprite that carries a trail effect. MoveStars looks for the trail as the
// star's first child, so nothing may be added to the star before it.
void Moment::MakeStars() {
    const std::shared_ptr<KX::ParticleLibrary> library = Effects::EffectsLibrary();
    for (int32_t k = 0; k < m_StarCount; ++k) {
        KX::SmartPtr<SpriteExt> star(new SpriteExt());
        star->SetFloor(kStarFloor);
        star->SetVisible(false);
        star->SetAnchorKind(kFloaterAnchor);
        m_Stars.push_back(star);
        AddChild(star.Get());
        // Started when the star's turn comes.
        KX::SmartPtr<KX::ParticleEffect> trail(new KX::ParticleEffect(library, KX::utf8string(kStarEmitter)));
        LeaveOutOfScreenshots(star.Get());
        star->AddChild(trail.Get());
    }
}

// Works out each star's place from the elapsed time, not from its place in the tick before. The
// paths are rebuilt each time because the centre and the visible part of the game layer can move.
void Moment::MoveStars(const KX::Pointf& centre, float width, float height, bool running) {
    if (m_Stars.empty() || m_CircleDuration <= 0) return;
    Level* level = GetCurrentLevel();
    LevelLayer* game = level ? level->GetGameLayer() : nullptr;
    if (!game) return;
    // The paths are built in the game layer from what of it the screen shows;
    // both end at the circle's lowest point, where the turns begin and end.
    const KX::Pointf topLeft = game->GlobalToLocal(0.0f, 0.0f);
    const KX::Pointf bottomRight = game->GlobalToLocal(width, height);
    const float right = bottomRight.x + kStarEdge;
    const float left = topLeft.x - kStarEdge;
    const float middle = (topLeft.y + bottomRight.y) * 0.5f;
    const float lowest = centre.y + m_CircleRadius;
    KX::PolygonF in;
    KX::PolygonF out;
    in.SetClosed(false);
    out.SetClosed(false);
    for (int i = 0; i < kPathPoints; ++i) {
        const float s = static_cast<float>(i) / static_cast<float>(kPathPoints - 1);
        // For points 0 to 5 the swings are -160, 64, -32, 16, -6.4 and 0. The last point therefore
        // lies exactly on the circle's lowest point, and the path joins the circle without a jump.
        float swing = kPathSwing / static_cast<float>(i + 1) * (1.0f - s);
        if (i % 2 == 0) swing = -swing;
        const float y = middle + s * (lowest - middle) + swing;
        in.AddPoint(right + s * (centre.x - right), y);
        out.AddPoint(left + s * (centre.x - left), y);
    }
    // Built from the left edge inwards like the other path, then turned round, so that fraction 0
    // is at the circle and 1 beyond the edge.
    out.Reverse();
    KX::SubdividePath(in, kPathSteps, true);
    KX::SubdividePath(out, kPathSteps, true);

    // In 64 bits, so that turn * k can't overflow. With a turn of 2000 ms and a window of 5000 ms,
    // 2.5 turns are rounded up to 3 and circling is 6000 ms; ending on a whole turn puts the star
    // at the lowest point, where the way out begins.
    const int64_t turn = m_CircleDuration;
    // Whole turns covering the click window.
    const auto circling = static_cast<int64_t>(std::ceil(double(m_MomentDuration) / double(turn)) * double(turn));
    const auto count = static_cast<int64_t>(m_Stars.size());
    for (int64_t k = 0; k < count; ++k) {
        SpriteExt* star = m_Stars[size_t(k)].Get();
        auto* trail = dynamic_cast<KX::ParticleEffect*>(star->GetFirstChild());
        if (!trail) continue;
        // Each star lives the same timeline a little later: 4 stars with a turn of 2000 ms start
        // 0, 500, 1000 and 1500 ms late and so stand a quarter circle apart.
        const int64_t since = int64_t(m_Elapsed) - (turn * k) / count;
        if (since < 0) continue;
        // Visibility doubles as the mark that the trail was started, so Start isn't called on each
        // tick.
        if (!star->IsVisible()) {
            star->SetVisible(true);
            trail->Start();
        }
        KX::Pointf at;
        float alpha = 1.0f;
        // The time since the star's start is at least 0 here, so a start duration of 0 doesn't
        // enter this branch and the division below is not by 0.
        if (since < m_StartDuration) {
            const float f = static_cast<float>(since) / static_cast<float>(m_StartDuration);
            at = PointAlongPath(in, EaseStar(f));
            alpha = f;
        } else {
            // Negative between the fly-in's end and the star's own window start. With a start of
            // 1000 ms and a turn of 2000 ms, since = 1000 gives round = -2000 and an angle of 0.
            const int64_t round = since - m_WindowStart;
            const int64_t leaving = round - circling;
            // An open dialog keeps the stars circling, so that they don't leave while the end of
            // the moment is held back.
            if (!running || leaving < 0) {
                // The remainder keeps the sign of `round`: the fly-in ends at
                // round = -turn, the lowest point.
                const float angle = static_cast<float>(round % turn) / static_cast<float>(turn) * kFullTurn;
                // Angle 0 is the lowest point, as y grows downwards. A quarter turn gives
                // (centre.x - radius, centre.y), the leftmost point, so the stars go round
                // clockwise.
                at = KX::Pointf(centre.x - std::sin(angle) * m_CircleRadius,
                                centre.y + std::cos(angle) * m_CircleRadius);
            } else if (leaving < m_EndDuration) {
                const float f = static_cast<float>(leaving) / static_cast<float>(m_EndDuration);
                at = PointAlongPath(out, EaseStar(f));
                alpha = 1.0f - f;
            } else {
                // A finished star stays in m_Stars: the spacing of the others divides by the size
                // of the list, and an empty list would make Tick build new stars.
                trail->SetEmitterEnabled(false);
                trail->SetAlpha(0.0f);
                continue;
            }
        }
        trail->SetEmitterPosition(InTrail(*trail, *game, at));
        trail->SetAlpha(alpha);
    }
}

KX::Pointf Moment::PointAlongPath(const KX::PolygonF& path, float fraction) {
    const int count = path.GetPointCount();
    if (count == 0) return KX::Pointf(0.0f, 0.0f);
    // Beyond the path's ends (or no number at all) the walk would not end.
    if (!(fraction >= 0.0f)) fraction = 0.0f;
    fraction = std::min(fraction, 1.0f);
    // In double: summed in float over its 50 legs the length would be off by
    // more than the walk's tolerance and the last leg would be missed.
    const auto leg = [&path](int i) {
        const KX::Vertex& a = path.GetPoint(path.WrapIndex(i));
        const KX::Vertex& b = path.GetPoint(path.WrapIndex(i + 1));
        return std::hypot(double(b.x) - a.x, double(b.y) - a.y);
    };
    const int legs = path.GetSegmentCount();
    double length = 0.0;
    for (int i = 0; i < legs; ++i) length += leg(i);
    double d = length * fraction;
    int i = 0;
    while (d > kPathEpsilon && i < legs) {
        const double along = leg(i);
        // Passing this test means the leg is longer than 0, because d is above the tolerance and
        // the leg covers all of it but that much, so the division below has a divisor.
        if (d - along <= kPathEpsilon) {
            const KX::Vertex& a = path.GetPoint(path.WrapIndex(i));
            const KX::Vertex& b = path.GetPoint(path.WrapIndex(i + 1));
            const double t = d / along;
            return KX::Pointf(static_cast<float>(a.x + (double(b.x) - a.x) * t),
                              static_cast<float>(a.y + (double(b.y) - a.y) * t));
        }
        d -= along;
        ++i;
    }
    // Reached with fraction 0, where i is still 0 and gives the path's start, or when all legs are
    // used up, where it gives the end.
    const KX::Vertex& last = path.GetPoint(path.WrapIndex(i));
    return KX::Pointf(last.x, last.y);
}

// A click counts as perfect in the middle of the window, equally far from its start and its end:
// with m_PerfectFraction 0.4, from fraction 0.4 to 0.6. A value above 0.5 leaves no perfect part.
void Moment::ShowWindowFraction(float fraction) {
    const bool perfect = fraction >= m_PerfectFraction && 1.0f - fraction >= m_PerfectFraction;
    if (KX::Sprite* fill = m_FloatingThingBarFill.Get()) {
        // Past the window the bar is simply empty.
        const float shown = std::max(0.0f, 1.0f - fraction);
        // The left edge stays, so the bar empties from the right: 200 wide at fraction 0.25, it
        // shows 150.
        fill->SetClipRect(KX::Rectf(fill->GetLeft(), fill->GetTop(), fill->GetWidth() * shown, fill->GetHeight()));
        // The tag marks that the blink was added, otherwise each tick would add another one.
        if (active && fraction > kBlinkFrom && fill->GetTag() == 0) {
            fill->SetTag(1);
            auto blink = std::make_shared<KX::ModifierBlinkColor>(
                KX::Color(1.0f, 1.0f, 1.0f), KX::Color(1.0f, 0.0f, 0.0f), kBlinkHalfMs, kBlinkHalfMs, 0, 0, -1, false);
            blink->SetClient(fill);
            if (const auto root = LevelAnimations()) root->Also(blink);
        }
        const KX::Color& colour = perfect ? kPerfectColour : kPlainColour;
        KX::Color now = fill->GetColor();
        now.red = colour.red;
        now.green = colour.green;
        now.blue = colour.blue;
        fill->SetColor(now);
    }
    if (Object* thing = m_FloatingThing.Get()) {
        // The perfect animation is started only when it isn't the present one, since starting it
        // on each tick would begin it again and again.
        if (!perfect) {
            thing->PlayDefaultAnimation();
        } else if (thing->GetCurrentAnimation().animation != kPerfectAnimation) {
            thing->PlayAnimationByName(KX::utf8string(kPerfectAnimation), -1, Animation::kStay, kPerfectFrameMs, 0,
                                       false, Animation::kStoryUnset, 0, 0, Animation::FrozenFrames());
        }
    }
}

// Opens the click window and builds the parts as a chain: the node is placed by Tick, the thing
// inside it swings by its waves, and the bar and its fill hang on the thing and swing along. Node
// and thing are separate so that Tick's position and the waves don't overwrite each other.
void Moment::BuildFurniture(float width, float height) {
    active = true;
    BuildHintLabel(width, height);

    m_FloatingThingNode = KX::SmartPtr<Object>(new Object());
    m_FloatingThingNode->SetName(KX::utf8string("Moment::m_FloatingThingNode"));
    AddChild(m_FloatingThingNode.Get());

    m_FloatingThing = KX::SmartPtr<Object>(new Object());
    m_FloatingThing->SetName(KX::utf8string("Moment::actualFloatingThing"));
    m_FloatingThing->SetDefaultSection(KX::utf8string(kFloaterSection));
    m_FloatingThing->SetBaseAnimation(KX::utf8string(kFloaterLook));
    LeaveOutOfScreenshots(m_FloatingThing.Get());
    m_FloatingThing->SetAnchorKind(kFloaterAnchor);
    if (const auto root = LevelAnimations()) {
        root->Also(FadeOn(m_FloatingThingNode.Get(), 1.0f, kFloaterFadeInMs))
            ->Also(Wave(m_FloatingThing.Get(), kWaveYPeriodMs, true))
            ->Also(Wave(m_FloatingThing.Get(), kWaveXPeriodMs, false));
    }
    m_FloatingThingNode->AddChild(m_FloatingThing.Get());
    // The script gets the moment's table and the thing's table to finish the thing. A missing
    // function is logged and the thing stays with the look set above.
    const KX::LuaVar init = GetTable().Get("initFloatingThing");
    if (init.IsCallable()) {
        init.Call(GetTable(), m_FloatingThing->GetTable());
    } else {
        KX_LOG_ERROR("The moment %s has no initFloatingThing in its script table", GetName().c_str());
    }

    KX::SmartPtr<KX::Sprite> bar(new KX::Sprite(0.0f, kBarY, KX::GetImageResource(KX::utf8string(kBarImage))));
    bar->SetName(KX::utf8string("Moment::floatingThingBar"));
    LeaveOutOfScreenshots(bar.Get());
    bar->SetAnchorKind(kBarAnchor);
    m_FloatingThing->AddChild(bar.Get());
    m_FloatingThingBarFill =
        KX::SmartPtr<KX::Sprite>(new KX::Sprite(0.0f, 0.0f, KX::GetImageResource(KX::utf8string(kBarFillImage))));
    m_FloatingThingBarFill->SetName(KX::utf8string("Moment::m_FloatingThingBarFill"));
    LeaveOutOfScreenshots(m_FloatingThingBarFill.Get());
    m_FloatingThingBarFill->SetAnchorKind(kBarAnchor);
    bar->AddChild(m_FloatingThingBarFill.Get());
}

void Moment::BuildHintLabel(float width, float height) {
    m_ClickFloatingThingLabel = KX::SmartPtr<KX::Label>(new KX::Label(KX::utf8string(kHintFont), width * 0.5f, 0.0f));
    m_ClickFloatingThingLabel->SetLayerColor(KX::Color(1.0f, 1.0f, 1.0f), 0);
    m_ClickFloatingThingLabel->SetLayerColor(KX::Color(0.0f, 0.0f, 0.0f), 1);
    LeaveOutOfScreenshots(m_ClickFloatingThingLabel.Get());
    m_ClickFloatingThingLabel->SetText(MomentText(kHintText));
    m_ClickFloatingThingLabel->SetName(KX::utf8string("Moment::m_ClickFloatingThingLabel"));
    m_ClickFloatingThingLabel->SetAnchorKind(kFloaterAnchor);
    // The height depends on the text, so this comes after SetText. In a window 768 units high, a
    // label of 40 gets y 728.
    m_ClickFloatingThingLabel->SetY(height - m_ClickFloatingThingLabel->GetHeight());
    auto blink = std::make_shared<KX::ModifierBlink>(1.0f, kHintLowAlpha, kHintFadeMs, kHintFadeMs, kHintHoldMs, 0, -1,
                                                     false, KX::Easing());
    blink->SetClient(m_ClickFloatingThingLabel.Get());
    if (const auto root = LevelAnimations()) root->Also(blink);
    KX::Scene* scene = KX::Application::GetMainActiveScene();
    if (KX::GameNode* content = scene ? scene->GetComponents() : nullptr) {
        content->AddChild(m_ClickFloatingThingLabel.Get());
    } else {
        KX_LOG_WARNING("No active scene for the hint of the moment %s", GetName().c_str());
    }
}

// Read from the script table on each call, so a change there moves the circle at once. A target at
// (400, 300) with an offset of (0, -50) gives (400, 250).
KX::Pointf Moment::GetCircleCenter() {
    KX::LuaVar table = GetTable();
    KX::Pointf centre = Target(table.Get("circleTarget")).GetPosition();
    KX::Pointf offset;
    if (ReadPoint(table.Get("circleOffset"), offset)) centre = KX::Pointf(centre.x + offset.x, centre.y + offset.y);
    return centre;
}

// Three areas count as the moment: its own, the children of the floating node, and the circle.
// Nothing is hit before the click window opens, although the moment is clickable from its
// constructor on.
bool Moment::IsInside(float x, float y) {
    if (!active) return false;
    if (Object::IsInside(x, y)) return true;
    if (m_FloatingThingNode) {
        for (KX::GameNode* child = m_FloatingThingNode->GetFirstChild(); child; child = child->GetNextSibling())
            if (child->IsInside(x, y)) return true;
    }
    // The circle is in the game layer's coordinates.
    Level* level = GetCurrentLevel();
    LevelLayer* game = level ? level->GetGameLayer() : nullptr;
    if (!game) return false;
    const KX::Pointf point = game->GlobalToLocal(x, y);
    const KX::Pointf centre = GetCircleCenter();
    const KX::LuaVar radius = GetTable().Get("circleRadius");
    const double reach = radius.IsNumber() ? radius.ToNumber() : 0.0;
    return std::hypot(double(point.x) - centre.x, double(point.y) - centre.y) <= reach;
}

bool Moment::OnMouseMove(const KX::MouseMessageData& mouse) {
    const int state = IsInside(mouse.x, mouse.y) ? MouseStateHighlighted : MouseStateNone;
    SetMouseState(state);
    if (m_FloatingThingNode) {
        for (KX::GameNode* child = m_FloatingThingNode->GetFirstChild(); child; child = child->GetNextSibling())
            if (auto* object = dynamic_cast<Object*>(child)) object->SetMouseState(state);
    }
    return false;
}

bool Moment::OnMouseLeftDown(const KX::MouseMessageData& mouse) {
    // Click can end in Remove, so the moment is held until the handler returns.
    const KX::SmartPtr<KX::GameNode> hold = KX::HoldIfOwned(this);
    if (active && IsInside(mouse.x, mouse.y)) Click();
    return true;
}

// The flags are set first: active blocks a second click, and hasBeenClicked keeps Deactivate and
// the end of Tick from treating the window as missed. The picture comes last because
// TakeScreenshot may remove the moment and drop the parts used before it.
void Moment::Click() {
    active = false;
    hasBeenClicked = true;
    StopLoopSample();
    if (m_FloatingThing) m_FloatingThing->GetTable()["stopFlashing"] = true;
    if (const auto root = LevelAnimations()) {
        const std::shared_ptr<KX::ModifierGroup> fades =
            std::make_shared<KX::ModifierGroup>(KX::utf8string("MomentCached"));
        root->Also(fades);
        if (m_ClickFloatingThingLabel) {
            // The label's blink works on the same alpha, so it has to go before the fade is added.
            RemoveModifiersOfNode(m_ClickFloatingThingLabel.Get(), root);
            fades->Also(FadeOn(m_ClickFloatingThingLabel.Get(), 0.0f, kClickHintFadeMs));
        }
        if (m_FloatingThingNode) fades->Also(FadeOn(m_FloatingThingNode.Get(), 0.0f, kClickFloaterFadeMs));
        for (const KX::SmartPtr<SpriteExt>& star : m_Stars) fades->Also(FadeOn(star.Get(), 0.0f, kStarFadeMs));
        // The flash stands just above the floating thing, in the moment's own
        // coordinates (its screen point brought back into them).
        KX::Pointf flash(0.0f, 0.0f);
        if (m_FloatingThingNode) {
            const KX::Pointf screen = m_FloatingThingNode->LocalToGlobal(0.0f, 0.0f, true);
            flash = GlobalToLocal(screen.x, screen.y);
        }
        auto particles = std::make_shared<KX::ModifierParticles>(
            Effects::EffectsLibrary(), KX::utf8string(kFlashEmitter), flash.x, flash.y - kFlashRise, 0, 1, kFlashScale);
        particles->SetClient(this);
        root->Also(particles);
        root->Also(DialogSteps::Sound(KX::utf8string(kPhotoSound)));
    }
    TakeScreenshot();
}

// Closes a window that passed without a click. Tick calls it repeatedly, and the check of active
// makes the calls after the first do nothing.
void Moment::Deactivate() {
    if (hasBeenClicked || !active) return;
    SetClickable(false);
    active = false;
    const auto root = LevelAnimations();
    if (!root) return;
    if (m_ClickFloatingThingLabel) {
        RemoveModifiersOfNode(m_ClickFloatingThingLabel.Get(), root);
        root->Also(FadeOn(m_ClickFloatingThingLabel.Get(), 0.0f, kEndHintFadeMs));
    }
    if (m_FloatingThingNode) root->Also(FadeOn(m_FloatingThingNode.Get(), 0.0f, kEndFloaterFadeMs));
}

void Moment::TakeScreenshot() {
    if (momentType != kScreenshotMoment) return;
    KX::Scene* scene = KX::Application::GetMainActiveScene();
    const KX::SmartPtr<ScreenshotPreviewDialog> dialog =
        CreateDialogOf<ScreenshotPreviewDialog>(scene, KX::utf8string(kPreviewDialog));
    if (!dialog) {
        KX_LOG_ERROR("No dialog \"%s\" for the picture of the moment %s", kPreviewDialog, GetName().c_str());
        Remove();
        return;
    }
    KX::LuaState* lua = KX::LuaState::GetMain();
    const KX::utf8string share = lua ? lua->GetGlobals().Get(kShareGlobal).AsString() : KX::utf8string();
    const KX::utf8string message = MomentText(kShareText);
    if (auto* room = dynamic_cast<MetagameScene*>(scene)) {
        ShowRoomScreenshot(*room, *dialog, message, share);
    } else {
        ShowPlainScreenshot(*dialog, KX::utf8string(kPictureName), message, share);
    }
    Remove();
}

// ShowScreenshot takes the picture and shows the dialog: it is shown once.
void Moment::ShowPlainScreenshot(ScreenshotPreviewDialog& dialog, const KX::utf8string& name,
                                 const KX::utf8string& message, const KX::utf8string& share) {
    dialog.ShowScreenshot(KX::utf8string(kPictureKind), name, message, share);
}

// The room's own steps around the picture: its watermark shown only for the
// picture, the name of the item just bought, and the room keeping the
// preview.
void Moment::ShowRoomScreenshot(MetagameScene& room, ScreenshotPreviewDialog& dialog, const KX::utf8string& message,
                                const KX::utf8string& share) {
    const KX::utf8string& pending = room.GetPendingScreenshotName();
    const KX::utf8string name = pending.IsEmpty() ? KX::utf8string(kPictureName) : pending;
    // The picture is taken inside the ShowPlainScreenshot call, so the links are made visible
    // before it and hidden right after.
    room.SetScreenshotLinksVisible(true);
    ShowPlainScreenshot(dialog, name, message, share);
    room.SetScreenshotLinksVisible(false);
    room.SetScreenshotPreview(KX::SmartPtr<KX::Dialog>(&dialog));
}

// Marks the parts obsolete before the pointers are let go, because the hint label hangs outside
// the moment and wouldn't go with it. With the pointers null and the star list empty, the
// destructor has nothing left to mark.
void Moment::Remove() {
    const KX::SmartPtr<KX::GameNode> hold = KX::HoldIfOwned(this);
    for (KX::GameNode* node :
         {static_cast<KX::GameNode*>(m_FloatingThingNode.Get()), static_cast<KX::GameNode*>(m_FloatingThing.Get()),
          static_cast<KX::GameNode*>(m_FloatingThingBarFill.Get()),
          static_cast<KX::GameNode*>(m_ClickFloatingThingLabel.Get())}) {
        if (node) node->SetObsolete(true);
    }
    for (const KX::SmartPtr<SpriteExt>& star : m_Stars) star->SetObsolete(true);
    m_Stars.clear();
    m_FloatingThingNode = nullptr;
    m_FloatingThing = nullptr;
    m_FloatingThingBarFill = nullptr;
    m_ClickFloatingThingLabel = nullptr;
    SetObsolete(true);
}

void Moment::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::LuaClassBinder<Moment> binder(state, KX::DefineLuaClass<Object>(state, "Moment", "Object"));
    binder.Member("active", &Moment::active)
        .Member("hasBeenClicked", &Moment::hasBeenClicked)
        .Member("momentType", &Moment::momentType);
}
