/*
 * Runs a gauge game in two parts that share one screen: the needle, moved by the pump and by time,
 * and a keypad on which the reading is entered. Build reads the variation and makes the widgets.
 * OnClick raises the needle, and Tick lets it sink and leads the game from pumping through release
 * to rest, with a twitch at each reading it passes. OnMouseLeftDown finds the key under the
 * pointer and PressKey checks it against the passcode; this works in any phase. Rotations are in
 * radians with pi as the needle's rest, while the readings are given in degrees.
 */
#include "source/minigames/BloodPressure.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/core/ObjectFactory.h"
#include "engine/framework/AnimTree.h"
#include "engine/modifiers/Easing.h"
#include "engine/modifiers/ModifierFunction.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierMoveShake.h"
#include "engine/modifiers/ModifierRotation.h"
#include "engine/script/LuaObject.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "source/cm/objects/SpriteExt.h"
#include "source/dialogs/MinigameDialog.h"

namespace {

constexpr const char* kPressureClass = "BloodPressure";
constexpr const char* kPressureWhere = "BloodPressure::BloodPressure";
constexpr const char* kPumpSound = "pump_pressed";
constexpr const char* kNeedleTwitchSound = "needle_twitch";
constexpr const char* kCuffReleaseSound = "pressure_release";
constexpr const char* kPressureRightSound = "minigame_correct";
constexpr const char* kPressureWrongSound = "minigame_incorrect";

constexpr float kPressurePi = 3.1415927f;
// The needle turns no further than this, and past kCuffReleaseAt the cuff lets go.
constexpr float kNeedleTopRotation = 9.0f;
// Must stay below the needle's top of 9.0: the pump cannot turn the needle beyond that, so a
// higher limit would never be passed and the release would never begin.
constexpr float kCuffReleaseAt = 8.5f;
constexpr float kNeedleDegreesPerRadian = 57.29578f;
constexpr float kReadingRadiansPerDegree = 0.017453292f;
constexpr int kNeedleRiseMs = 100;
constexpr float kGaugeTwitchAmplitude = 5.0f;
constexpr int kGaugeTwitchMs = 300;
// A wrong key leaves this much of the frame's time.
constexpr int kWrongKeyLeavesMs = 500;
constexpr int kPressureLastKey = 9;

constexpr int kLampIdle = 0;
constexpr int kLampOn = 1;
constexpr int kLampReleasing = 2;

float PressureNumber(const KX::LuaVar& table, const char* key) { return static_cast<float>(table.Get(key).AsNumber()); }
// Drops the fraction, so 12.9 becomes 12.
int PressureWhole(const KX::LuaVar& table, const char* key) { return KX::TruncateToInt(table.Get(key).AsNumber()); }

// May come back empty, so both callers check the group before they add to it.
std::shared_ptr<KX::ModifierGroup> NewPressureGroup() { return KX::AnimTree::AddGroupToActiveScene(KX::utf8string()); }

}  // namespace

BloodPressure::BloodPressure() { BindLuaClass(kPressureClass); }

BloodPressure::~BloodPressure() = default;

// The build step always reports success here. Build records what makes the game unplayable through
// MarkUnplayable instead of failing.
KX::SmartPtr<BloodPressure> BloodPressure::Create(MinigameDialog* host, const KX::utf8string& difficulty) {
    return BuildHosted<BloodPressure>(host, kPressureClass, difficulty, [](BloodPressure& game) {
        game.m_Table = game.GetGameTable();
        game.Build();
        return true;
    });
}

void BloodPressure::Build() {
    const KX::LuaVar variation = GetVariation();
    // The description numbers keys from 1, the code from 0. The result is clamped to 0 through 9,
    // so an entry of 3 becomes 2, 0 becomes 0 and 12 becomes 9.
    const KX::LuaVar passcode = variation.Get("passcode");
    const int codes = passcode.IsTable() ? passcode.GetLength() : 0;
    for (int i = 1; i <= codes; ++i)
        m_Passcode.PushBack(std::clamp(KX::TruncateToInt(passcode.Get(i).AsNumber()) - 1, 0, kPressureLastKey));
    const KX::LuaVar points = variation.Get("points");
    const int readings = points.IsTable() ? points.GetLength() : 0;
    for (int i = 1; i <= readings; ++i) m_Points.PushBack(KX::TruncateToInt(points.Get(i).AsNumber()));
    m_RaisePerClick = PressureNumber(m_Table, "arrow_raise_rad");
    m_DropPerMs = PressureNumber(m_Table, "arrow_drop_rad");
    m_ReleaseDropPerMs = PressureNumber(m_Table, "arrow_drop2_rad");

    // Has to run before the lamp is made below, because the lamp becomes a child of the gauge
    // found here.
    BuildShapes();

    // Kept as descriptions, not sprites, since MarkKey makes a new mark from them for each key
    // pressed.
    m_Checkmark = m_Table.Get("checkmark");
    m_RedCross = m_Table.Get("red_cross");
    const KX::LuaVar pump = m_Table.Get("pump");
    m_Pump = MakeFieldButton(pump, kPumpId, false);
    if (m_Pump) {
        m_Pump->SetVisible(pump.Get("visible").AsBool());
        m_Pump->SetUniformScale(PressureNumber(pump, "scale"));
    }
    const KX::LuaVar light = m_Table.Get("light");
    if (light.AsBool() || light.IsTable()) {
        KX::ObjectFactory* factory = KX::ObjectFactory::GetMain();
        m_Light = factory ? KX::SmartPtrCast<KX::Sprite>(factory->CreateObjectFromDescription(light))
                          : KX::SmartPtr<KX::Sprite>();
        // A lamp is kept only when there is a gauge to hang it on; otherwise the pointer is
        // emptied, and the later frame changes skip it.
        if (m_Light && m_Gauge) {
            m_Gauge->AddChild(m_Light.Get());
            m_Light->SetFrame(kLampOn);
        } else {
            m_Light = KX::SmartPtr<KX::Sprite>();
        }
    }
    const KX::LuaVar debugLabel = m_Table.Get("debug_label");
    // The cast leaves the pointer empty when the description makes something other than a label.
    m_DebugLabel = KX::SmartPtrCast<KX::Label>(MakeFieldSprite(debugLabel));
    if (m_DebugLabel) m_DebugLabel->SetVisible(debugLabel.Get("visible").AsBool());

    // Without these the gauge cannot be read or the reading entered; the
    // lamp, the cuff and the angle's label only show, so play goes on
    // without them.
    if (!m_Needle) MarkUnplayable(kPressureWhere, "no shape is the needle (\"isArrow\")");
    if (!m_Gauge) MarkUnplayable(kPressureWhere, "no shape is the gauge (\"isGauge\")");
    if (!m_Pump) MarkUnplayable(kPressureWhere, "\"pump\" makes no button");
    // An empty keypad is reported once here; the loop over the passcode then stays quiet instead
    // of repeating the complaint for every key. With 8 keys, a passcode index of 8 is reported as
    // key 9 of 8.
    if (m_Keys.IsEmpty()) MarkUnplayable(kPressureWhere, "no shape is the keypad (\"isButtons\" with \"buttons\")");
    if (m_Passcode.IsEmpty()) MarkUnplayable(kPressureWhere, "the variation's \"passcode\" names no key");
    for (int32_t key : m_Passcode)
        if (!m_Keys.IsEmpty() && key >= m_Keys.Count())
            MarkUnplayable(kPressureWhere, "\"passcode\" names key %d of a keypad of %d", key + 1, m_Keys.Count());
    if (!m_Armband) KX_LOG_ERROR("%s: no shape is the armband (\"isArmband\"); the cuff is not shown", kPressureWhere);
    if (!m_Light) KX_LOG_ERROR("%s: \"light\" makes no lamp on the gauge", kPressureWhere);
    if (!m_DebugLabel) KX_LOG_ERROR("%s: \"debug_label\" makes no label", kPressureWhere);

    // One box for each passcode entry; PressKey ticks them off by the number of right keys so far.
    GetHost()->CreateCheckboxes(m_Passcode.Count());
}

// Sorts the variation's shapes by their flags. Needle, gauge and keypad are kept for play, and the
// others are drawn as decoration.
void BloodPressure::BuildShapes() {
    const KX::LuaVar shapes = GetVariation().Get("shapes");
    const int count = shapes.IsTable() ? shapes.GetLength() : 0;
    for (int i = 1; i <= count; ++i) {
        KX::LuaVar shape = shapes.Get(i).Copy(1);
        if (!shape.IsTable()) continue;
        // Written into a copy, so the variation's own table is left alone.
        shape["class"] = "Sprite";
        const bool arrow = shape.Get("isArrow").AsBool();
        const bool gauge = shape.Get("isGauge").AsBool();
        const bool buttons = shape.Get("isButtons").AsBool();
        if (!arrow && !gauge && !buttons) MakeFieldSprite(shape);
        if (arrow) {
            if ((m_Needle = MakeFieldSprite(shape))) m_Needle->SetRotation(PressureNumber(shape, "rotation"));
        }
        if (gauge) {
            m_Gauge = MakeFieldSprite(shape);
            // The rest place comes from the description, so RestGauge can undo any shake no matter
            // where the sprite stands at the time.
            m_GaugeRestX = PressureNumber(shape, "x");
            m_GaugeRestY = PressureNumber(shape, "y");
        }
        if (buttons) {
            MakeFieldSprite(shape);
            CreateKeypad(shape);
        }
        // The cuff and the clipboard are drawn again over their decoration.
        for (const char* key : {"isArmband", "isClipboard"}) {
            // Both flags share this body. The assignment at its end tells them apart by the third
            // letter, 'A' for the armband and anything else for the clipboard, so a further flag
            // in this list would land in the clipboard's field.
            if (!shape.Get(key).AsBool()) continue;
            KX::SmartPtr<KX::Sprite> sprite = MakeFieldSprite(shape);
            if (!sprite) continue;
            sprite->SetVisible(true);
            sprite->SetUniformScale(PressureNumber(shape, "scale"));
            (key[2] == 'A' ? m_Armband : m_Clipboard) = sprite;
        }
    }
}

// Turns one shape into a grid of rectangles, not widgets; OnMouseLeftDown does its own hit test on
// them. Missing or negative counts are raised to 0 keys and at least 1 row, which keeps the
// divisions below from dividing by zero.
void BloodPressure::CreateKeypad(const KX::LuaVar& entry) {
    const int keys = std::max(0, PressureWhole(entry, "buttons"));
    const float width = static_cast<float>(PressureWhole(entry, "buttonX"));
    const float height = static_cast<float>(PressureWhole(entry, "buttonY"));
    const float gapX = static_cast<float>(PressureWhole(entry, "gapX"));
    const float gapY = static_cast<float>(PressureWhole(entry, "gapY"));
    // Several rows share the keys out evenly, row by row, left to right.
    const int rows = std::max(1, PressureWhole(entry, "rows"));
    // Rounds up, so 7 keys in 2 rows give 4 columns: four keys in the first row and three in the
    // second.
    const int columns = std::max(1, (keys + rows - 1) / rows);
    // The keys are in the frame's coordinates, as the pointer is read.
    const float x0 = static_cast<float>(PressureWhole(entry, "x"));
    const float y0 = static_cast<float>(PressureWhole(entry, "y"));
    for (int i = 0; i < keys; ++i) {
        const int column = i % columns;
        const int row = i / columns;
        // With x at 100, keys 40 wide and a gap of 10, the key in column 3 starts at 100 + 3 * 50
        // = 250.
        m_Keys.PushBack(KX::Rectf(x0 + static_cast<float>(column) * (gapX + width),
                                  y0 + static_cast<float>(row) * (gapY + height), width, height));
        // Grows together with m_Keys, since PressKey uses one index for both.
        m_KeyPressed.PushBack(0);
    }
}

void BloodPressure::OnClick(int id) {
    // Once the release has begun the pump does nothing, because only the pumping phase passes this
    // test.
    if (!IsActive() || id != kPumpId || m_Phase != kPhasePumping || !m_Needle) return;
    PlaySampleByName(KX::utf8string(kPumpSound), 1.0f, 0.0f, 1.0f);
    // The raise is given as a share of pi: 0.1 adds about 0.314. It counts from where the needle
    // is now, so a click during a rise builds on the part already turned. From 8.9 the target
    // would be 9.214 and is cut to 9.0.
    float target = m_Needle->GetRotation() + m_RaisePerClick * kPressurePi;
    target = target > 0.0f ? std::min(target, kNeedleTopRotation) : 0.0f;
    auto turn = std::make_shared<KX::ModifierRotation>(target, kNeedleRiseMs, false, KX::Easing());
    turn->SetClient(m_Needle.Get());
    if (std::shared_ptr<KX::ModifierGroup> group = NewPressureGroup()) group->AtEnd(turn);
    // Each click swells the cuff by one frame until the last one is reached.
    if (m_Armband && m_Armband->GetFrame() < m_Armband->GetFrameCount() - 1)
        m_Armband->SetFrame(m_Armband->GetFrame() + 1);
}

void BloodPressure::Tick(int elapsedMs) {
    if (!m_Needle) return;
    if (m_DebugLabel)
        m_DebugLabel->SetText(KX::IntToString(KX::TruncateToInt(m_Needle->GetRotation() * kNeedleDegreesPerRadian)));
    const float ms = static_cast<float>(elapsedMs);
    if (m_Phase == kPhasePumping) {
        // While pumping, the needle sinks with time, so the player has to click faster than it
        // falls.
        if (m_Needle->GetRotation() > kPressurePi) m_Needle->SetRotation(m_Needle->GetRotation() - m_DropPerMs * ms);
        // Tested after the sinking, so a long frame that overshoots is put back to rest at once.
        if (m_Needle->GetRotation() <= kPressurePi) {
            m_Needle->SetRotation(kPressurePi);
            RestGauge();
        } else if (m_Needle->GetRotation() > kCuffReleaseAt) {
            // The needle must still stand above the limit after this frame's drop. From the next
            // Tick on it falls at the release rate.
            m_Phase = kPhaseRelease;
            if (m_Light) m_Light->SetFrame(kLampReleasing);
        }
    } else if (m_Phase == kPhaseRelease) {
        const float from = m_Needle->GetRotation();
        if (from > kPressurePi) {
            const float to = from - m_ReleaseDropPerMs * ms;
            m_Needle->SetRotation(to);
            for (int32_t point : m_Points) {
                const float angle = static_cast<float>(point) * kReadingRadiansPerDegree;
                // True in the one frame in which the needle passes the reading. Falling from 5.0
                // to 4.9 it passes 285 degrees, about 4.974 radians. A needle that stops exactly
                // on a reading counts it in that frame and not in the next, as only the lower end
                // is included.
                if (to <= angle && angle < from) {
                    TwitchNeedle();
                    // The shake has taken its centre by now, so this only sets the dial straight
                    // before the shake starts to move it.
                    RestGauge();
                }
            }
            // The flag keeps the sound to a single play, though this branch runs every frame of
            // the fall.
            if (!m_ReleaseSoundPlayed) {
                m_ReleaseSoundPlayed = true;
                PlaySampleByName(KX::utf8string(kCuffReleaseSound), 1.0f, 0.0f, 1.0f);
            }
        } else {
            // Reached one Tick after the needle has fallen to or below pi. A last step from 3.15
            // to 3.12 is therefore put right to pi here.
            m_Phase = kPhaseRest;
            m_Needle->SetRotation(kPressurePi);
            if (m_Light) m_Light->SetFrame(kLampIdle);
        }
    } else {
        // A twitch's shake leaves the gauge a few units off as it ends.
        RestGauge();
    }
}

// Shakes the whole gauge rather than turning the needle, so the angle that Tick compares with the
// readings is not disturbed.
void BloodPressure::TwitchNeedle() {
    if (m_Gauge) {
        auto shake = std::make_shared<KX::ModifierMoveShake>(kGaugeTwitchAmplitude, kGaugeTwitchAmplitude,
                                                             kGaugeTwitchMs, KX::Easing());
        shake->SetClient(m_Gauge.Get());
        shake->SetShakeCenter(m_Gauge->GetX(), m_Gauge->GetY());
        // The shake's last step leaves the dial off its place, where it would
        // stand askew until the next twitch.
        KX::WeakPtr<KX::Sprite> gauge(m_Gauge.Get());
        // Copied so that the function below holds values and a weak pointer only. It can then run
        // after this game or its gauge is gone without touching either.
        const float restX = m_GaugeRestX;
        const float restY = m_GaugeRestY;
        shake->AtEnd(KX::CreateFunctionModifier(static_cast<KX::BaseObject*>(m_Gauge.Get()), [gauge, restX, restY] {
            if (KX::SmartPtr<KX::Sprite> dial = gauge.Lock()) dial->SetLocation(restX, restY);
        }));
        if (std::shared_ptr<KX::ModifierGroup> group = NewPressureGroup()) group->AtEnd(shake);
    }
    // Played outside the gauge check, so the reading is heard even where no dial can shake.
    PlaySampleByName(KX::utf8string(kNeedleTwitchSound), 1.0f, 0.0f, 1.0f);
}

void BloodPressure::RestGauge() {
    if (m_Gauge) m_Gauge->SetLocation(m_GaugeRestX, m_GaugeRestY);
}

bool BloodPressure::OnMouseLeftDown(const KX::MouseMessageData&) {
    KX::Pointf at;
    if (!IsActive() || !ReadPointerInFrame(at)) return true;
    for (int i = 0; i < m_Keys.Count(); ++i) {
        const KX::Rectf& key = m_Keys[i];
        const float dx = at.x - key.x;
        const float dy = at.y - key.y;
        // The left and top edges belong to the key, the right and bottom ones do not, so two keys
        // that touch never both claim a point. A press in a gap hits nothing.
        if (dx >= 0.0f && dx < key.width && dy >= 0.0f && dy < key.height) {
            PressKey(i);
            break;
        }
    }
    return true;
}

// Each key counts once, and the passcode's keys may be pressed in any order, since only membership
// is checked. A wrong key moves the clock instead: with a duration of 30000 ms and 10000 elapsed
// it jumps to 29500, while at 29800 it stays there.
void BloodPressure::PressKey(int index) {
    if (m_KeyPressed[index]) return;
    m_KeyPressed[index] = 1;
    const KX::Rectf& key = m_Keys[index];
    if (std::find(m_Passcode.begin(), m_Passcode.end(), index) != m_Passcode.end()) {
        MarkKey(m_Checkmark, key);
        PlaySampleByName(KX::utf8string(kPressureRightSound), 1.0f, 0.0f, 1.0f);
        ++m_RightKeys;
        // The count is raised first, so the first right key passes 1 and not 0.
        m_Host->CheckCheckbox(m_RightKeys);
        if (m_RightKeys >= m_Passcode.Count()) m_Host->EndMinigame(true);
        return;
    }
    MarkKey(m_RedCross, key);
    PlaySampleByName(KX::utf8string(kPressureWrongSound), 1.0f, 0.0f, 1.0f);
    // The penalty only ever shortens what is left: with less than that left
    // already, a wrong key must not hand time back.
    m_Host->SetElapsed(std::max(m_Host->GetElapsed(), m_Host->GetDuration() - kWrongKeyLeavesMs));
}

// Puts the mark's location at the middle of the key: a key at (100, 200) sized 40 by 30 gets it at
// (120, 215). When the description makes no sprite, the key still counts and only the mark is
// absent.
void BloodPressure::MarkKey(const KX::LuaVar& description, const KX::Rectf& key) {
    KX::SmartPtr<KX::Sprite> mark = MakeFieldSprite(description);
    if (!mark) return;
    mark->SetVisible(true);
    mark->SetLocation(key.x + key.width * 0.5f, key.y + key.height * 0.5f);
}

bool BloodPressure::OnMouseLeftUp(const KX::MouseMessageData&) { return true; }

// An index out of range gives a default rectangle instead of reading past the vector.
KX::Rectf BloodPressure::GetKey(int index) const {
    return index >= 0 && index < m_Keys.Count() ? m_Keys[index] : KX::Rectf();
}

void BloodPressure::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::DefineLuaClass<Minigame>(state, kPressureClass, "Minigame");
}
