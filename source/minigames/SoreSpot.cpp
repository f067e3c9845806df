/*
 * Moves a magnifying glass over a picture and times how long each hidden spot stays under its
 * lens. The button handlers just record whether the button is down. Tick polls the pointer, has
 * MoveGlass place the glass and start or stop the spots' timers, then has ScanSpots advance those
 * timers and pass the finished ones to Find. m_Spots, m_ScanTimers and m_Found are filled together
 * by BuildShapes and share the spot id as index.
 */
#include "source/minigames/SoreSpot.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/script/LuaObject.h"
#include "engine/widgets/Button.h"
#include "source/cm/objects/SpriteExt.h"
#include "source/dialogs/MinigameDialog.h"

namespace {

constexpr const char* kSoreSpotClass = "SoreSpot";
constexpr const char* kSoreSpotWhere = "SoreSpot::SoreSpot";
constexpr const char* kSoreSpotFoundSound = "minigame_correct";

}  // namespace

SoreSpot::SoreSpot() { BindLuaClass(kSoreSpotClass); }

SoreSpot::~SoreSpot() = default;

KX::SmartPtr<SoreSpot> SoreSpot::Create(MinigameDialog* host, const KX::utf8string& difficulty) {
    KX::SmartPtr<SoreSpot> game = BuildHosted<SoreSpot>(host, kSoreSpotClass, difficulty, [](SoreSpot& made) {
        made.m_Table = made.GetGameTable();
        made.Build();
        return true;
    });
    // The spot count is known only once Build has run, so the checkboxes, one for each spot, come
    // after it.
    if (game) host->CreateCheckboxes(game->m_SpotCount);
    return game;
}

void SoreSpot::Build() {
    BuildShapes();
    const KX::LuaVar glass = m_Table.Get("MagnifyingGlass");
    if (glass.IsTable()) m_MagnifyingGlass = MakeFieldSprite(glass);
    if (!m_MagnifyingGlass) MarkUnplayable(kSoreSpotWhere, "\"MagnifyingGlass\" is missing or makes no sprite");
    m_LensRect = KX::Rectf();
    // Turned from seconds into the timers' milliseconds: 1.5 becomes 1500.
    m_ScanDuration = static_cast<float>(GetVariation().Get("scan_duration").AsNumber() * 1000.0);
    m_OffsetMag = KX::TruncateToInt(m_Table.Get("offset_mag").AsNumber());
    m_MagnifyingGlassScale = static_cast<float>(m_Table.Get("MagnifyingGlassScale").AsNumber());
    // The glass is held inside the background: without one it could not move.
    if (!m_HasBackground)
        MarkUnplayable(kSoreSpotWhere, "variation %d has no \"isBackground\" picture", GetVariationNumber());
    if (m_MagnifyingGlassScale <= 0.0f)
        KX_LOG_WARNING("%s: \"MagnifyingGlassScale\" is %g: the lens is empty and no spot can be found", kSoreSpotWhere,
                       static_cast<double>(m_MagnifyingGlassScale));
}

void SoreSpot::BuildShapes() {
    const KX::LuaVar shapes = GetVariation().Get("shapes");
    const int count = shapes.IsTable() ? shapes.GetLength() : 0;
    for (int i = 1; i <= count; ++i) {
        if (!shapes.Get(i).IsTable()) {
            MarkUnplayable(kSoreSpotWhere, "shape %d of variation %d is no table", i, GetVariationNumber());
            continue;
        }
        KX::LuaVar shape = shapes.Get(i).Copy(1);
        shape["class"] = "Sprite";
        // m_SpotCount serves as the new spot's id before it is raised, and a failed spot skips the
        // pushes as well, so ids run without gaps: if shapes 2 and 4 are the spots, they get ids 0
        // and 1.
        if (shape.Get("isButton").AsBool()) {
            // The spots fire on the press, so the release still reaches the game.
            KX::SmartPtr<KX::Button> spot = MakeFieldButton(shape, m_SpotCount, true);
            if (!spot) {
                MarkUnplayable(kSoreSpotWhere, "shape %d of variation %d is a spot but makes no button", i,
                               GetVariationNumber());
                continue;
            }
            spot->SetVisible(false);
            m_Spots.PushBack(spot);
            m_ScanTimers.PushBack(Timer(kIdleTimerMs, 0, false));
            m_Found.PushBack(0);
            ++m_SpotCount;
            continue;
        }
        KX::SmartPtr<KX::Sprite> picture = MakeFieldSprite(shape);
        if (!picture) {
            MarkUnplayable(kSoreSpotWhere, "shape %d of variation %d makes no sprite", i, GetVariationNumber());
            continue;
        }
        if (shape.Get("visible").AsBool()) picture->SetVisible(true);
        if (shape.Get("isBackground").AsBool()) {
            m_BackgroundRect = KX::Rectf(picture->GetX(), picture->GetY(), picture->GetWidth(), picture->GetHeight());
            m_HasBackground = true;
        }
    }
}

void SoreSpot::Tick(int elapsedMs) {
    KX::Pointf pointer;
    // The glass moves before the timers advance, so a spot that leaves the lens in this tick is
    // stopped before it could finish.
    if (m_Pressed && ReadPointerInFrame(pointer)) MoveGlass(pointer);
    ScanSpots(elapsedMs);
}

void SoreSpot::MoveGlass(const KX::Pointf& pointer) {
    if (!m_MagnifyingGlass) return;
    // The pointer is held within half the background's size either side of 0, which takes the
    // picture as centred on the origin: a width of 600 keeps x between -300 and 300.
    const float halfWidth = m_BackgroundRect.width / 2.0f;
    const float halfHeight = m_BackgroundRect.height / 2.0f;
    const float dx = std::max(std::min(pointer.x, halfWidth), -halfWidth);
    const float dy = std::max(std::min(pointer.y, halfHeight), -halfHeight);
    m_MagnifyingGlass->SetLocation(dx - kGlassOffset, dy - kGlassOffset);
    const float side = m_MagnifyingGlassScale * kLensSide;
    const float offset = static_cast<float>(m_OffsetMag);
    // The glass's location is its centre, so half its size leads to the corner and the offset from
    // there to the lens. A glass at x 0, 300 wide, with an offset of 65 starts the lens at -85; at
    // scale 1 it ends at 65.
    const float left = m_MagnifyingGlass->GetX() - m_MagnifyingGlass->GetWidth() / 2.0f + offset;
    const float top = m_MagnifyingGlass->GetY() - m_MagnifyingGlass->GetHeight() / 2.0f + offset;
    m_LensRect = KX::Rectf(left, top, side, side);
    for (int id = 0; id < m_SpotCount; ++id) {
        KX::Button* spot = m_Spots[id].Get();
        Timer& timer = m_ScanTimers[id];
        // Strict on every side: a spot on the lens's rim is not under it.
        const bool under = side > 0.0f && left < spot->GetX() && spot->GetX() < left + side && top < spot->GetY() &&
                           spot->GetY() < top + side;
        if (!under) {
            // Leaving the lens drops partial progress: 900 of 1000 ms count for nothing on the
            // next visit.
            spot->SetVisible(false);
            timer.SetRunningFlag(false);
            timer.SetTime(0);
        } else if (!spot->IsVisible() && !m_Found[id]) {
            // A hidden spot has just come under the lens. While it stays visible this branch is
            // skipped, so its timer is set up once for each visit.
            spot->SetVisible(true);
            timer.SetDuration(KX::TruncateToInt(m_ScanDuration));
            timer.SetRunningFlag(true);
        }
    }
}

void SoreSpot::ScanSpots(int elapsedMs) {
    for (int id = 0; id < m_SpotCount; ++id) {
        Timer& timer = m_ScanTimers[id];
        timer.Advance(elapsedMs);
        if (timer.IsRunningFlag() && timer.IsExpired() && !m_Found[id]) Find(id);
    }
}

void SoreSpot::Find(int id) {
    KX::Button* spot = m_Spots[id].Get();
    PlaySampleByName(KX::utf8string(kSoreSpotFoundSound), 1.0f, 0.0f, 1.0f);
    // The mark stays silent: the find has just made its sound.
    m_Host->ShowAnswerMark(spot->GetX(), spot->GetY(), true, kFoundMarkMs, nullptr, 0.0f, false);
    // Raised first, because the count is also the number of the checkbox to tick: the first find
    // ticks number 1.
    ++m_SpotsFound;
    m_Host->CheckCheckbox(m_SpotsFound);
    if (m_SpotsFound == m_SpotCount) m_Host->EndMinigame(true);
    // MoveGlass and ScanSpots both test this flag, so a found spot is neither shown nor scanned
    // again while the glass rests on it.
    m_Found[id] = 1;
    spot->SetVisible(false);
    m_ScanTimers[id].SetRunningFlag(false);
    m_ScanTimers[id].SetTime(0);
}

bool SoreSpot::OnMouseLeftDown(const KX::MouseMessageData&) {
    m_Pressed = 1;
    return true;
}

bool SoreSpot::OnMouseLeftUp(const KX::MouseMessageData&) {
    m_Pressed = 0;
    return true;
}

// Moves are taken without acting on them, because Tick reads the pointer itself.
bool SoreSpot::OnMouseMove(const KX::MouseMessageData&) { return true; }

KX::Button* SoreSpot::GetSpot(int id) const { return id >= 0 && id < m_Spots.Count() ? m_Spots[id].Get() : nullptr; }

bool SoreSpot::IsFound(int id) const { return id >= 0 && id < m_Found.Count() && m_Found[id]; }

// The result points into m_ScanTimers, so it must not be kept longer than the game; an unknown id
// gives null.
const Timer* SoreSpot::GetScanTimer(int id) const {
    return id >= 0 && id < m_ScanTimers.Count() ? &m_ScanTimers[id] : nullptr;
}

void SoreSpot::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::DefineLuaClass<Minigame>(state, kSoreSpotClass, "Minigame");
}
