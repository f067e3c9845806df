/*
 * Builds the listening game from the chosen variation's shapes and judges the clicks on it. Build
 * sorts the shapes into decorations, hidden spots and circle buttons. m_Circles and m_RevealIds
 * run in parallel, indexed by the id that OnClick receives, and a reveal id is in turn an index
 * into m_Spots. OnClick hides the circle, shows a mark through the host frame, ticks a box and
 * ends the game once m_Found reaches m_Tasks.
 */
#include "source/minigames/Lung.h"

#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/script/LuaObject.h"
#include "engine/widgets/Button.h"
#include "source/cm/objects/SpriteExt.h"
#include "source/dialogs/MinigameDialog.h"

namespace {

constexpr const char* kLungClass = "Lung";
constexpr const char* kLungWhere = "Lung::Lung";
constexpr const char* kLungListenSound = "stethescope_noise";
constexpr int kLungMarkMs = 400;

}  // namespace

Lung::Lung() { BindLuaClass(kLungClass); }

Lung::~Lung() = default;

KX::SmartPtr<Lung> Lung::Create(MinigameDialog* host, const KX::utf8string& difficulty) {
    // The callback returns true even when Build meets a bad shape; that case is flagged through
    // MarkUnplayable, not by refusing the game.
    return BuildHosted<Lung>(host, kLungClass, difficulty, [](Lung& game) {
        game.m_Table = game.GetGameTable();
        game.Build();
        return true;
    });
}

void Lung::Build() {
    const KX::LuaVar shapes = GetVariation().Get("shapes");
    const int count = shapes.IsTable() ? shapes.GetLength() : 0;
    for (int i = 1; i <= count; ++i) {
        // The class key below is written into this copy, so the variation's own table stays as the
        // script described it.
        KX::LuaVar shape = shapes.Get(i).Copy(1);
        if (!shape.IsTable()) continue;
        shape["class"] = "Sprite";
        // A shape may carry both flags and then makes a hidden spot and a button; one with neither
        // is a decoration.
        const bool spot = shape.Get("isSpot").AsBool();
        const bool circle = shape.Get("isCircle").AsBool();
        if (!spot && !circle) {
            KX::SmartPtr<KX::Sprite> decoration = MakeFieldSprite(shape);
            if (decoration && shape.Get("visible").AsBool()) decoration->SetVisible(true);
        }
        if (spot) {
            if (KX::SmartPtr<KX::Sprite> hidden = MakeFieldSprite(shape)) {
                hidden->SetVisible(false);
                m_Spots.PushBack(hidden);
            }
        }
        if (!circle) continue;
        // Fired on the press, without a flash, so the click counts at once.
        KX::SmartPtr<KX::Button> button = MakeFieldButton(shape, m_Circles.Count(), true);
        // A circle without a button gets no entry in either list, so ids stay dense and both lists
        // keep the same length.
        if (!button) {
            MarkUnplayable(kLungWhere, "shape %d (\"isCircle\") makes no button", i);
            continue;
        }
        // Counts the made spots from 0, in shape order: for spot, decoration, spot the second spot
        // is 1.
        const int reveal = KX::TruncateToInt(shape.Get("revealID").AsNumber());
        KX_LOG_INFO("%s: circle %d has the revealID %d", kLungWhere, m_Circles.Count(), reveal);
        if (reveal != kWrongCircle) ++m_Tasks;
        m_RevealIds.PushBack(reveal);
        button->SetVisible(true);
        m_Circles.PushBack(button);
    }
    // Checked once every spot is made: a circle may come before its spot.
    for (int id = 0; id < m_RevealIds.Count(); ++id) {
        const int reveal = m_RevealIds[id];
        // With 3 spots the ids 0 to 2 and kWrongCircle pass, while 3 marks the game unplayable.
        if (reveal != kWrongCircle && (reveal < 0 || reveal >= m_Spots.Count()))
            MarkUnplayable(kLungWhere, "circle %d's \"revealID\" %d names none of the %d spots (\"isSpot\")", id,
                           reveal, m_Spots.Count());
    }
    KX_LOG_INFO("%s: %d tasks, one for each circle that reveals a spot", kLungWhere, m_Tasks);
    GetHost()->CreateCheckboxes(m_Tasks);
}

void Lung::OnClick(int id) {
    if (!IsActive() || id < 0 || id >= m_Circles.Count()) return;
    KX::Button* circle = m_Circles[id].Get();
    // A hidden circle has been listened at.
    if (!circle->IsVisible()) return;
    PlaySampleByName(KX::utf8string(kLungListenSound), 1.0f, 0.0f, 1.0f);
    KX_LOG_INFO("The circle of id %d is pressed", id);
    const int reveal = m_RevealIds[id];
    // Hidden before the answer is judged, so right or wrong, a circle counts once.
    circle->SetVisible(false);
    if (reveal == kWrongCircle) {
        m_Host->ShowAnswerMark(circle->GetX(), circle->GetY(), false, kLungMarkMs, nullptr, 0.0f, true);
        return;
    }
    m_Host->ShowAnswerMark(circle->GetX(), circle->GetY(), true, kLungMarkMs, nullptr, 0.0f, true);
    ++m_Found;
    m_Host->CheckCheckbox(m_Found);
    // With 3 tasks the third right circle ends the game; its spot is still uncovered afterwards.
    if (m_Found >= m_Tasks) m_Host->EndMinigame(true);
    if (KX::Sprite* spot = GetSpot(reveal)) spot->SetVisible(true);
}

void Lung::Tick(int) {}

bool Lung::OnMouseLeftDown(const KX::MouseMessageData&) { return true; }

bool Lung::OnMouseLeftUp(const KX::MouseMessageData&) { return true; }

KX::Button* Lung::GetCircle(int id) const { return id >= 0 && id < m_Circles.Count() ? m_Circles[id].Get() : nullptr; }

int Lung::GetRevealId(int id) const { return id >= 0 && id < m_RevealIds.Count() ? m_RevealIds[id] : kWrongCircle; }

KX::Sprite* Lung::GetSpot(int index) const {
    return index >= 0 && index < m_Spots.Count() ? m_Spots[index].Get() : nullptr;
}

void Lung::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::DefineLuaClass<Minigame>(state, kLungClass, "Minigame");
}
