/*
 * Lets a baby drift at random across a scan picture while the player keeps a viewport close to its
 * heart. Build makes the required sprites and sets the timers for the baby's moves, the heart's
 * and the line's frames and the scan. Tick advances them, puts the heart back on the baby, credits
 * a finished scan, moves the viewport and last of all has UpdateHeartbeat compare the two
 * positions. The m_Detected stored there is therefore what the next tick's scan check relies on.
 * Detection waits for the first press, which sets m_Started for good.
 */
#include "source/minigames/Ultrasound.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/framework/AnimTree.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierLocationLine.h"
#include "engine/script/LuaObject.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/WidgetServices.h"
#include "source/cm/objects/SpriteExt.h"
#include "source/dialogs/MinigameDialog.h"

namespace {

constexpr const char* kUltrasoundClass = "Ultrasound";
constexpr const char* kUltrasoundWhere = "Ultrasound::Ultrasound";
constexpr const char* kBeatingLine = "heartbeat:ultrasound_minigame";
constexpr const char* kStaticLine = "heartbeat_static:ultrasound_minigame";
constexpr const char* kHeartbeatSound = "fetus_heartbeat";
// The heart sits this far below the baby's origin.
constexpr float kHeartDrop = 40.0f;
// How much closer than its width the viewport must come to the heart.
constexpr float kDetectionMargin = 10.0f;

int IntegerOf(const KX::LuaVar& table, const char* key) { return KX::TruncateToInt(table.Get(key).AsNumber()); }

int32_t NextScanRandom() { return static_cast<int32_t>(KX::Random::Get().NextBits(32)); }

// A random value from 0 towards the limit, the limit included; 0 for a
// limit of -1, where the range would be empty.
int RandomScanStep(int limit) { return limit == -1 ? 0 : KX::IntModulo(NextScanRandom(), limit + 1); }

// Serves the log line in Create; the count does not affect which variation is played.
int VariationsOfDifficulty(const KX::LuaVar& table, const KX::utf8string& difficulty) {
    const KX::LuaVar variations = table.Get("variations");
    const int total = variations.IsTable() ? variations.GetLength() : 0;
    int count = 0;
    for (int i = 1; i <= total; ++i)
        if (variations.Get(i).Get("difficulty").AsString() == difficulty) ++count;
    return count;
}

}  // namespace

Ultrasound::Ultrasound() { BindLuaClass(kUltrasoundClass); }

Ultrasound::~Ultrasound() = default;

KX::SmartPtr<Ultrasound> Ultrasound::Create(MinigameDialog* host, const KX::utf8string& difficulty) {
    // Checked here because the host's table is read for the log before BuildHosted is called.
    if (!host) return KX::SmartPtr<Ultrasound>();
    if (KX::LuaState* lua = host->GetTable().GetState())
        KX_LOG_INFO("%s: the difficulty \"%s\" has %d variation ids to choose from", kUltrasoundWhere,
                    difficulty.c_str(), VariationsOfDifficulty(lua->GetGlobals().Get(kUltrasoundClass), difficulty));
    KX::SmartPtr<Ultrasound> game = BuildHosted<Ultrasound>(host, kUltrasoundClass, difficulty, [](Ultrasound& made) {
        made.Build();
        return true;
    });
    if (game) host->CreateCheckboxes(game->m_ScansNeeded);
    return game;
}

void Ultrasound::Build() {
    const KX::LuaVar table = GetGameTable();
    const KX::LuaVar variation = GetVariation();
    MakeShapes();
    m_TimePerMovement = IntegerOf(variation, "timePerMovement");
    m_MaxRangeMovePx = IntegerOf(variation, "maxRangeMovePx");
    const KX::LuaVar start = variation.Get("startingPosition");
    m_StartingPosition =
        KX::Pointf(static_cast<float>(start.Get("x").AsNumber()), static_cast<float>(start.Get("y").AsNumber()));
    m_Baby = MakeRequired("babySprite");
    if (m_Baby) {
        m_Baby->SetVisible(true);
        m_Baby->SetLocation(m_StartingPosition.x, m_StartingPosition.y);
    }
    m_HeartBeatRate = IntegerOf(table, "heartBeatRate");
    m_Heart = MakeRequired("heartSprite");
    if (m_Heart) {
        m_Heart->SetFrame(0);
        // A distance is never below 0, so a heart 10 wide or narrower leaves no distance that
        // counts as detected.
        if (!(m_Heart->GetWidth() - kDetectionMargin > 0.0f))
            KX_LOG_WARNING("%s: the heart is %g wide; the heartbeat can never be found", kUltrasoundWhere,
                           static_cast<double>(m_Heart->GetWidth()));
    }
    m_ScanningTime = IntegerOf(variation, "scanningTime");
    m_Viewport = MakeRequired("viewportSprite");
    if (m_Viewport) m_Viewport->SetFrame(0);
    m_RadarHUD = MakeRequired("radarHUD");
    m_Line = MakeRequired("lineSprite");
    if (m_RadarHUD && m_Line) {
        // The line is to be the HUD's child, so it first leaves the place it was made in.
        KX::GameNode::Detach(m_Line.Get());
        m_RadarHUD->AddChild(m_Line.Get());
    }
    m_BreakTime = IntegerOf(variation, "breakTime");
    m_ScansNeeded = IntegerOf(variation, "scans");
    // Each scan ticks the checkbox of its number; with none to tick the game
    // could never be won.
    if (m_ScansNeeded < 1) {
        MarkUnplayable(kUltrasoundWhere, "variation %d asks for %d scans, at least 1 is needed", GetVariationNumber(),
                       m_ScansNeeded);
        // Zeroed because Create hands the number to CreateCheckboxes even when the game is
        // unplayable.
        m_ScansNeeded = 0;
    }
    m_HeartTimer = Timer(m_HeartBeatRate, 0, true);
    // The one timer that starts stopped: UpdateHeartbeat sets it going when the heart is found.
    m_ScanTimer = Timer(m_ScanningTime, 0, false);
    // A move and the rest after it share one timer: with 2000 and 1000 ms a move starts about
    // every 3000 ms, and the baby lies still for the last 1000. The first move waits that long
    // too.
    m_MoveTimer = Timer(m_TimePerMovement + m_BreakTime, 0, true);
    m_LineTimer = Timer(m_HeartBeatRate, 0, true);
}

// Remembers the background's rectangle, which StartMovement tests the baby's targets against.
// Shapes flagged "isTask" are skipped. One that makes no picture is logged and the game stays
// playable, unlike a sprite that MakeRequired cannot make.
void Ultrasound::MakeShapes() {
    const KX::LuaVar shapes = GetVariation().Get("shapes");
    const int count = shapes.IsTable() ? shapes.GetLength() : 0;
    for (int i = 1; i <= count; ++i) {
        KX::LuaVar shape = shapes.Get(i).Copy(1);
        if (shape.Get("isTask").AsBool()) continue;
        shape["class"] = "Sprite";
        KX::SmartPtr<KX::Sprite> sprite = MakeFieldSprite(shape);
        if (!sprite) {
            KX_LOG_ERROR("%s: shape %d of variation %d makes no picture", kUltrasoundWhere, i, GetVariationNumber());
            continue;
        }
        if (shape.Get("visible").AsBool()) sprite->SetVisible(true);
        if (shape.Get("isBackground").AsBool())
            m_BackgroundRect = KX::Rectf(sprite->GetX(), sprite->GetY(), sprite->GetWidth(), sprite->GetHeight());
    }
}

KX::SmartPtr<KX::Sprite> Ultrasound::MakeRequired(const char* key) {
    KX::SmartPtr<KX::Sprite> sprite = MakeFieldSprite(GetGameTable().Get(key));
    if (!sprite) MarkUnplayable(kUltrasoundWhere, "\"%s\" is missing or makes no picture", key);
    return sprite;
}

void Ultrasound::Tick(int elapsedMs) {
    // Required sprites may be empty in an unplayable game, so this return is what lets the rest of
    // Tick and its helpers use them without checks.
    if (IsUnplayable()) return;
    KX::Pointf pointer;
    const bool pointed = ReadPointerInFrame(pointer);
    m_MoveTimer.Advance(elapsedMs);
    m_HeartTimer.Advance(elapsedMs);
    Cycle(m_Heart.Get(), m_HeartTimer);
    m_LineTimer.Advance(elapsedMs);
    Cycle(m_Line.Get(), m_LineTimer);
    if (m_MoveTimer.IsExpired()) StartMovement();
    // Set afresh each tick because the baby may be in the middle of a move: a baby at y 20 puts
    // the heart at y 60.
    m_Heart->SetLocation(m_Baby->GetX(), m_Baby->GetY() + kHeartDrop);

    m_ScanTimer.Advance(elapsedMs);
    if (m_ScanTimer.IsExpired() && m_ScanTimer.IsRunningFlag() && m_Detected && m_Started) {
        ++m_ScansDone;
        m_Host->CheckCheckbox(m_ScansDone);
        // The fresh timer is already running, so a player who stays on the heart goes straight on
        // to the next scan: 3 scans of 2000 ms take about 6 seconds of unbroken contact.
        m_ScanTimer = Timer(m_ScanningTime, 0, true);
        if (m_ScansDone >= m_ScansNeeded) {
            m_Host->EndMinigame(true);
            return;
        }
    }
    // The viewport is not held inside the picture: the probe goes where the
    // hand goes.
    if (m_Pressed && pointed) m_Viewport->SetLocation(pointer.x, pointer.y);
    // Runs whether or not the button is held. A release leaves the viewport where it is, so a scan
    // goes on until the baby drifts away.
    if (m_Started) UpdateHeartbeat();
}

// Steps to the next frame and wraps to 0 after the last. The timer restarts from 0 and drops the
// excess: at a rate of 100 with 16 ms ticks a frame lasts 112 ms.
void Ultrasound::Cycle(KX::Sprite* sprite, Timer& timer) {
    if (!timer.IsExpired()) return;
    const int frames = sprite->GetFrameCount();
    sprite->SetFrame(sprite->GetFrame() + 1 < frames ? sprite->GetFrame() + 1 : 0);
    timer = Timer(m_HeartBeatRate, 0, true);
}

void Ultrasound::UpdateHeartbeat() {
    const float distance = KX::Distance(m_Heart->GetLocation(), m_Viewport->GetLocation());
    // A heart 90 wide is found at distances below 80; 80 itself is outside.
    const bool detected = m_Heart->GetWidth() - kDetectionMargin > distance;
    // The rest happens on a change alone. Without this return the scan timer would be made new in
    // every tick and could not build up time.
    if (detected == m_Detected) return;
    m_Detected = detected;
    m_Viewport->SetFrame(detected ? 1 : 0);
    // Losing the heartbeat throws the scan so far away.
    m_ScanTimer = Timer(m_ScanningTime, 0, detected);
    SetLineImage(detected ? kBeatingLine : kStaticLine);
    if (detected) PlaySampleByName(KX::utf8string(kHeartbeatSound), 1.0f, 0.0f, 1.0f);
}

void Ultrasound::SetLineImage(const char* image) {
    const KX::WidgetServices& services = KX::GetWidgetServices();
    m_Line->SetFrame(0);
    if (services.getImage) m_Line->SetImage(services.getImage(KX::utf8string(image)));
    m_Line->SetFrame(0);
}

void Ultrasound::StartMovement() {
    if (!m_Baby) return;
    // Compared with 0 and not with 1, since the random value may be negative and an odd negative
    // one leaves -1.
    m_MoveSign.x = NextScanRandom() % 2 != 0 ? 1.0f : -1.0f;
    m_MoveSign.y = NextScanRandom() % 2 != 0 ? 1.0f : -1.0f;
    int stepX = 0;
    int stepY = 0;
    // With a limit of 20 each axis gets its own step of up to 20, taken in the direction of its
    // sign.
    if (m_MaxRangeMovePx != -1) {
        stepX = RandomScanStep(m_MaxRangeMovePx);
        stepY = RandomScanStep(m_MaxRangeMovePx);
    }
    int targetX = KX::TruncateToInt(m_Baby->GetX() + static_cast<float>(stepX) * m_MoveSign.x);
    int targetY = KX::TruncateToInt(m_Baby->GetY() + static_cast<float>(stepY) * m_MoveSign.y);
    const int w2 = KX::TruncateToInt(m_Baby->GetWidth() / 2.0f);
    const int h2 = KX::TruncateToInt(m_Baby->GetHeight() / 2.0f);
    const int bw2 = KX::TruncateToInt(m_BackgroundRect.width / 2.0f);
    const int bh2 = KX::TruncateToInt(m_BackgroundRect.height / 2.0f);
    // The test takes the background as centred on 0 and the baby as centred on its location. With
    // a background 600 wide and a baby 100 wide, a target x of 260 reaches 310, past the edge at
    // 300. One axis out of bounds replaces both targets.
    if (targetX - w2 < -bw2 || targetX + w2 > bw2 || targetY - h2 < -bh2 || targetY + h2 > bh2) {
        // Back towards the start: every point between the picture's middle
        // and a start inside it keeps the baby inside.
        targetX = RandomScanStep(KX::TruncateToInt(m_StartingPosition.x));
        targetY = RandomScanStep(KX::TruncateToInt(m_StartingPosition.y));
    }
    auto move = std::make_shared<KX::ModifierLocationLine>(static_cast<float>(targetX), static_cast<float>(targetY),
                                                           m_TimePerMovement, false, KX::Easing());
    move->SetClient(m_Baby.Get());
    // Without a group to run the move in, the baby is put on the target at once.
    if (std::shared_ptr<KX::ModifierGroup> group = KX::AnimTree::AddGroupToActiveScene(KX::utf8string()))
        group->Also(move);
    else
        m_Baby->SetLocation(static_cast<float>(targetX), static_cast<float>(targetY));
    // Started again in full, so the next move waits until this one and the break behind it are
    // over.
    m_MoveTimer = Timer(m_BreakTime + m_TimePerMovement, 0, true);
}

bool Ultrasound::OnMouseLeftDown(const KX::MouseMessageData&) {
    m_Started = true;
    m_Pressed = true;
    return true;
}

bool Ultrasound::OnMouseLeftUp(const KX::MouseMessageData&) {
    m_Pressed = false;
    return true;
}

void Ultrasound::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::DefineLuaClass<Minigame>(state, kUltrasoundClass, "Minigame");
}
