/*
 * Plays a two-step aiming game: the held pointer drags the laser head until it snaps onto the
 * tattoo, then a fresh press sets the power with a slider on the head. The press handler only
 * records state; Tick reads the pointer and runs Aim or Power according to m_Phase. Power leaves
 * its verdict in m_InGreenZone, and a release turns that into a hit. The game is won with as many
 * hits as there are tattoo shapes.
 */
#include "source/minigames/Laser.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/math/MathUtil.h"
#include "engine/script/LuaObject.h"
#include "engine/widgets/WidgetServices.h"
#include "source/cm/objects/SpriteExt.h"
#include "source/dialogs/MinigameDialog.h"

namespace {

constexpr const char* kLaserClass = "Laser";
constexpr const char* kLaserWhere = "Laser::Laser";
constexpr const char* kLockOnSound = "tap_laser";
constexpr const char* kHitSound = "minigame_correct";
constexpr const char* kLedOnImage = "green_light:laser_minigame";
constexpr const char* kGreenZoneImage = "green_target:laser_minigame";
constexpr const char* kRedZoneImage = "red_target:laser_minigame";

void LightLaserPart(KX::Sprite* sprite, const char* name) {
    const KX::WidgetServices& services = KX::GetWidgetServices();
    if (sprite && services.getImage) sprite->SetImage(services.getImage(KX::utf8string(name)));
}

// One axis of the head kept on the picture, in whole units: the picture's
// `bound` wide around the frame's origin, the head `size` wide.
float KeepOnPicture(float position, float size, float bound) {
    // A head 21 wide at 95.7 on a picture 200 wide: 95 + 10 passes 100, so it is put at 90. Inside
    // the bounds the position comes back with its fraction.
    const int at = KX::TruncateToInt(position);
    const int half = KX::TruncateToInt(size) / 2;
    const int halfBound = KX::TruncateToInt(bound) / 2;
    if (at - half < -halfBound) return static_cast<float>(half - halfBound);
    if (at + half > halfBound) return static_cast<float>(halfBound - half);
    return position;
}

}  // namespace

Laser::Laser() { BindLuaClass(kLaserClass); }

Laser::~Laser() = default;

KX::SmartPtr<Laser> Laser::Create(MinigameDialog* host, const KX::utf8string& difficulty) {
    return BuildHosted<Laser>(host, kLaserClass, difficulty, [](Laser& game) {
        // Build reads m_Table, so it has to be set first.
        game.m_Table = game.GetGameTable();
        game.Build();
        game.m_Phase = kPhaseAiming;
        return true;
    });
}

void Laser::Build() {
    // Coercing reads: a missing number is 0, not the defaults above.
    m_Value = static_cast<float>(GetVariation().Get("value").AsNumber());
    BuildShapes();
    BuildTarget();
    m_FreedomWideness = static_cast<float>(m_Table.Get("freedom_wideness").AsNumber());
    m_Threshold = KX::TruncateToInt(m_Table.Get("thresholdVal").AsNumber());
}

void Laser::BuildShapes() {
    const KX::LuaVar shapes = GetVariation().Get("shapes");
    const int count = shapes.IsTable() ? shapes.GetLength() : 0;
    for (int i = 1; i <= count; ++i) {
        KX::LuaVar shape = shapes.Get(i).Copy(1);
        shape["class"] = "Sprite";
        KX::SmartPtr<KX::Sprite> sprite = MakeFieldSprite(shape);
        if (!sprite) {
            KX_LOG_ERROR("%s: shape %d of variation %d makes no sprite", kLaserWhere, i, GetVariationNumber());
            continue;
        }
        if (shape.Get("isTattoo").AsBool()) {
            // The last marked shape is the one aimed at, while the count of them all becomes the
            // number of hits needed.
            m_Tattoo = sprite;
            ++m_TattooCount;
            continue;
        }
        if (shape.Get("visible").AsBool()) sprite->SetVisible(true);
        if (shape.Get("isBackground").AsBool()) {
            m_HasBackground = true;
            m_BackgroundSize = KX::Pointf(sprite->GetWidth(), sprite->GetHeight());
        }
    }
    if (!m_Tattoo) MarkUnplayable(kLaserWhere, "variation %d has no shape marked \"isTattoo\"", GetVariationNumber());
    // Without a picture there is nothing to keep the head on: it goes where
    // the pointer goes.
    if (!m_HasBackground)
        KX_LOG_WARNING("%s: variation %d has no shape marked \"isBackground\"; the head is not bounded", kLaserWhere,
                       GetVariationNumber());
}

void Laser::BuildTarget() {
    // The head comes first because the parts become its children; without it none of them is made.
    m_Target = MakeFieldSprite(m_Table.Get("target"));
    if (!m_Target) {
        MarkUnplayable(kLaserWhere, "\"target\" is missing or makes no sprite");
        return;
    }
    // `node` refers to the member itself, so the loop below fills the game's fields. Only the
    // slider and its bar stop play when absent, since the power cannot be measured without them.
    struct Part {
        const char* key;
        KX::SmartPtr<KX::Sprite>& node;
        bool neededToPlay;
    } const parts[] = {
        {"glass", m_Glass, false},
        {"innerTarget", m_InnerTarget, false},
        {"slider_bar", m_SliderBar, true},
        {"slider", m_Slider, true},
        {"led", m_Led, false},
    };
    for (const Part& part : parts) {
        part.node = MakeFieldSprite(m_Table.Get(part.key), m_Target.Get());
        if (part.node) continue;
        if (part.neededToPlay)
            MarkUnplayable(kLaserWhere, "\"%s\" is missing or makes no sprite", part.key);
        else
            KX_LOG_ERROR("%s: \"%s\" is missing or makes no sprite; the head goes without it", kLaserWhere, part.key);
    }
    if (m_Glass) m_Glass->SetVisible(true);
}

void Laser::Tick(int) {
    KX::Pointf at;
    if (!ReadPointerInFrame(at)) return;
    m_Pointer = at;
    if (m_Pressed && m_Phase == kPhaseAiming) Aim(at);
    // m_Firing is set only by a press made after the lock, so the press that aimed has to be
    // released first. A slider implies a head, which is why Power uses m_Target untested.
    if (!m_Firing || m_Phase != kPhaseLockedOn || !m_Slider || !m_SliderBar) return;
    const float step = Power(at);
    KX_LOG_INFO("The power slider stands at lerp step %s of 10", KX::DoubleToString(step).c_str());
}

void Laser::Aim(const KX::Pointf& at) {
    if (!m_Target || !m_Tattoo) return;
    float x = at.x;
    float y = at.y;
    if (m_HasBackground) {
        x = KeepOnPicture(x, m_Target->GetWidth(), m_BackgroundSize.x);
        y = KeepOnPicture(y, m_Target->GetHeight(), m_BackgroundSize.y);
    }
    m_Target->SetLocation(x, y);
    // A distance equal to the threshold locks on.
    if (KX::Distance(m_Tattoo->GetLocation(), m_Target->GetLocation()) > static_cast<float>(m_Threshold)) return;
    // Snaps the head exactly onto the tattoo; once the phase changes Tick stops calling Aim, so it
    // stays there.
    m_Target->SetLocation(m_Tattoo->GetX(), m_Tattoo->GetY());
    m_Phase = kPhaseLockedOn;
    LightLaserPart(m_Led.Get(), kLedOnImage);
    PlaySampleByName(KX::utf8string(kLockOnSound), 1.0f, 0.0f, 1.0f);
}

float Laser::Power(const KX::Pointf& at) {
    const float barX = m_SliderBar->GetX();
    const float halfBar = m_SliderBar->GetWidth() / 2.0f;
    const float halfKnob = m_Slider->GetWidth() / 2.0f;
    // The knob's centre stops half a knob short of either end: a bar 120 wide at 0 with a knob 20
    // wide gives -50 to 50.
    const float lo = barX - halfBar + halfKnob;
    const float hi = barX + halfBar - halfKnob;
    // The pointer on the head: the slider is the head's child.
    const float onHead = at.x - m_Target->GetX();
    const float sliderX = onHead <= lo ? lo : std::min(onHead, hi);
    m_Slider->SetX(sliderX);
    // A knob with no room to travel counts as fully right, which avoids a division by zero.
    const float t = hi == lo ? 1.0f : (sliderX - lo) / (hi - lo);
    // Whole steps from 0 to 10. A knob halfway along gives 5; with a value of 0.5 and a wideness
    // of 0.25 the zone runs from 2.5 to 7.5, so steps 3 to 7 are green.
    const float step = std::floor(10.0f * t);
    const float centre = 10.0f * m_Value;
    const float spread = 10.0f * m_FreedomWideness;
    m_InGreenZone = centre - spread <= step && step <= centre + spread;
    LightLaserPart(m_InnerTarget.Get(), m_InGreenZone ? kGreenZoneImage : kRedZoneImage);
    return step;
}

bool Laser::OnMouseLeftDown(const KX::MouseMessageData&) {
    KX::Pointf at;
    if (ReadPointerInFrame(at)) m_Pointer = at;
    m_Pressed = true;
    if (m_Phase == kPhaseLockedOn) m_Firing = true;
    return true;
}

// Judges by the zone Power stored on its last run, not by where the pointer is now. Both flags are
// cleared before the early return, so a release that scores nothing still stops the aiming and
// firing.
bool Laser::OnMouseLeftUp(const KX::MouseMessageData&) {
    m_Pressed = false;
    m_Firing = false;
    // Once the frame has ended the game a release counts nothing: the first
    // result stands.
    if (!m_InGreenZone || !IsActive()) return true;
    PlaySampleByName(KX::utf8string(kHitSound), 1.0f, 0.0f, 1.0f);
    ++m_Hits;
    if (m_Hits >= m_TattooCount) m_Host->EndMinigame(true);
    return true;
}

void Laser::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::DefineLuaClass<Minigame>(state, kLaserClass, "Minigame");
}
