/*
 * Runs a drag and drop matching game on sprites and buttons made from a variation's shape list.
 * Build makes each bandaid twice, as a loose button and as a hidden stuck sprite. OnClick takes
 * hold of a button, Tick moves it with the pointer, and OnMouseLeftUp either swaps it for its
 * stuck sprite or sends it home. The held id links these steps, and it is also the index into the
 * vectors of buttons, home positions, placed marks and stuck sprites.
 */
#include "source/minigames/Bandaid.h"

#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/math/MathUtil.h"
#include "engine/script/LuaObject.h"
#include "engine/widgets/Button.h"
#include "source/cm/objects/SpriteExt.h"
#include "source/dialogs/MinigameDialog.h"
#include "source/game/app/MazApp.h"

namespace {

constexpr const char* kClassName = "Bandaid";
constexpr const char* kPickUpSound = "pick_up_bandaid";
constexpr const char* kPlaceSound = "place_bandaid";
constexpr float kShadowOffset = 10.0f;

// Any gender other than "female" gets the second image.
KX::utf8string BandaidImage(const KX::utf8string& gender) {
    return KX::utf8string(gender == "female" ? "bandaids1:bandaid_minigame" : "bandaids2:bandaid_minigame");
}

void Mirror(KX::Sprite* sprite, const KX::LuaVar& shape) {
    sprite->SetFlipHorizontal(shape.Get("isFlippedHorizontal").AsBool());
    sprite->SetFlipVertical(shape.Get("isFlippedVertical").AsBool());
}

}  // namespace

Bandaid::Bandaid() { BindLuaClass(kClassName); }

Bandaid::~Bandaid() = default;

KX::SmartPtr<Bandaid> Bandaid::Create(MinigameDialog* host, const KX::utf8string& difficulty) {
    return BuildHosted<Bandaid>(host, kClassName, difficulty, [](Bandaid& game) {
        // Build reads the table, so it has to be set first.
        game.m_Table = game.GetGameTable();
        return game.Build();
    });
}

bool Bandaid::Build() {
    const KX::utf8string gender = m_Host->GetPatientGender();
    const KX::utf8string race = m_Host->GetPatientRace();
    const KX::LuaVar shadow = m_Table.Get("shadow");
    if (shadow.IsNil()) {
        KX_LOG_ERROR("Bandaid::Bandaid: the description has no \"shadow\"; no game is made");
        return false;
    }
    m_Background = MakeFieldSprite(m_Table.Get(KX::utf8string("background_") + gender + "_" + race));
    m_Knee = MakeFieldSprite(m_Table.Get(KX::utf8string("knee_") + race));
    m_Shadow = MakeFieldSprite(shadow);
    if (!m_Shadow) {
        KX_LOG_ERROR("Bandaid::Bandaid: \"shadow\" makes no sprite; no game is made");
        return false;
    }
    // Hidden until OnClick shows it under a held bandaid.
    m_Shadow->SetVisible(false);
    m_Shadow->SetFrame(0);

    const KX::utf8string image = BandaidImage(gender);
    const KX::LuaVar shapes = GetVariation().Get("shapes");
    const int count = shapes.IsTable() ? shapes.GetLength() : 0;
    // First the hidden stuck bandaids and the scratches, so the loose
    // bandaids draw over them.
    for (int i = 1; i <= count; ++i) {
        // The class and image are written into a copy, so the variation's own table keeps its
        // values for the second pass.
        KX::LuaVar shape = shapes.Get(i).Copy(1);
        shape["class"] = "Sprite";
        const bool bandaid = shape.Get("isBandaid").AsBool();
        if (!bandaid && !shape.Get("isScratch").AsBool()) continue;
        if (bandaid) shape["image"] = image;
        KX::SmartPtr<KX::Sprite> sprite = MakeFieldSprite(shape);
        if (!sprite) continue;
        sprite->SetFrame(KX::TruncateToInt(shape.Get("frame").AsNumber()));
        Mirror(sprite.Get(), shape);
        if (bandaid) {
            sprite->SetVisible(false);
            // Filled in the order of the shapes, like the buttons in the second pass; that common
            // order lets a button's id pick its stuck sprite.
            m_Stuck.PushBack(sprite);
        } else {
            m_Scratches.PushBack(sprite);
        }
    }
    for (int i = 1; i <= count; ++i) {
        KX::LuaVar shape = shapes.Get(i).Copy(1);
        shape["class"] = "Sprite";
        if (!shape.Get("isBandaid").AsBool()) {
            // Shapes that are neither bandaid nor scratch are plain decoration, and no pointer to
            // them is kept here.
            if (!shape.Get("isScratch").AsBool()) MakeFieldSprite(shape);
            continue;
        }
        shape["image"] = image;
        // The pick-up fires on the press, so the release reaches the game.
        KX::SmartPtr<KX::Button> button = MakeFieldButton(shape, m_BandaidCount, true);
        if (!button) continue;
        button->SetFrame(KX::TruncateToInt(shape.Get("frame").AsNumber()));
        Mirror(button.Get(), shape);
        // The place from the description is kept because Tick overwrites the button's location
        // during a drag.
        m_HomePositions.PushBack(button->GetLocation());
        m_Placed.PushBack(0);
        m_Bandaids.PushBack(button);
        // Counted only after the button exists, so ids run from 0 without gaps and match the
        // vector positions.
        ++m_BandaidCount;
    }
    // The loop below reads one scratch for each stuck bandaid: with 3 bandaids and 2 scratches it
    // would run past the end of m_Scratches.
    if (m_Scratches.Count() < m_Stuck.Count()) {
        KX_LOG_ERROR("Bandaid::Bandaid: variation %d has %d scratches for %d bandaids; no game is made",
                     GetVariationNumber(), m_Scratches.Count(), m_Stuck.Count());
        return false;
    }
    // Only a starting place; a successful drop moves the stuck sprite to the scratch that was
    // really hit.
    for (int i = 0; i < m_Stuck.Count(); ++i) m_Stuck[i]->SetLocation(m_Scratches[i]->GetX(), m_Scratches[i]->GetY());
    return true;
}

void Bandaid::OnClick(int id) {
    // A placed bandaid cannot be picked up again, so it cannot be counted twice.
    if (!IsActive() || id < 0 || id >= m_BandaidCount || m_Placed[id]) return;
    m_Held = id;
    KX::Button* bandaid = m_Bandaids[id].Get();
    m_Shadow->SetVisible(true);
    m_Shadow->SetFrame(bandaid->GetFrame());
    // The flips are only ever switched on here; OnMouseLeftUp switches them off after each drop,
    // so none carries over from the bandaid held before.
    if (bandaid->IsFlippedHorizontally()) m_Shadow->SetFlipHorizontal(true);
    if (bandaid->IsFlippedVertically()) m_Shadow->SetFlipVertical(true);
    PlaySampleByName(KX::utf8string(kPickUpSound), 1.0f, 0.0f, 1.0f);
}

void Bandaid::Tick(int) {
    KX::Pointf pointer;
    // Without a pointer position the bandaid stays where it was last drawn.
    if (m_Held < 0 || !ReadPointerInFrame(pointer)) return;
    const float x = pointer.x;
    const float y = pointer.y;
    m_Bandaids[m_Held]->SetLocation(x, y);
    m_Shadow->SetLocation(x + kShadowOffset, y + kShadowOffset);
}

// The pick-up comes through OnClick, so the press itself has nothing to do.
bool Bandaid::OnMouseLeftDown(const KX::MouseMessageData&) { return true; }

bool Bandaid::OnMouseLeftUp(const KX::MouseMessageData&) {
    if (m_Held < 0) return true;
    KX::Button* bandaid = m_Bandaids[m_Held].Get();
    // The drop is judged by where the last Tick put the bandaid, not by a fresh reading of the
    // pointer.
    const KX::Pointf at = bandaid->GetLocation();
    bool placed = false;
    // Once the game has ended a drop only goes home: it must not add a win
    // after the result.
    for (int i = 0; IsActive() && i < m_Scratches.Count(); ++i) {
        KX::Sprite* scratch = m_Scratches[i].Get();
        // The frame stands for the shape, so frame and both flips must agree. The distance must be
        // under half the scratch's width: for a width of 80, a drop 39 units away sticks and one
        // 40 units away does not. The first scratch in list order that passes is taken.
        if (scratch->GetFrame() != bandaid->GetFrame() ||
            scratch->IsFlippedHorizontally() != bandaid->IsFlippedHorizontally() ||
            scratch->IsFlippedVertically() != bandaid->IsFlippedVertically() ||
            !(KX::Distance(scratch->GetLocation(), at) < scratch->GetWidth() / 2.0f))
            continue;
        bandaid->SetLocation(scratch->GetX(), scratch->GetY());
        // The button gives way to the stuck sprite at the same spot, so the player sees one
        // bandaid snap into place.
        bandaid->SetVisible(false);
        m_Stuck[m_Held]->SetLocation(scratch->GetX(), scratch->GetY());
        m_Stuck[m_Held]->SetVisible(true);
        ++m_PlacedCount;
        m_Placed[m_Held] = 1;
        // Wins by the number of bandaids, not scratches, so a variation may have scratches left
        // over.
        if (m_PlacedCount >= m_BandaidCount) m_Host->EndMinigame(true);
        PlaySampleByName(KX::utf8string(kPlaceSound), 1.0f, 0.0f, 1.0f);
        placed = true;
        break;
    }
    if (!placed) bandaid->SetLocation(m_HomePositions[m_Held].x, m_HomePositions[m_Held].y);
    m_Shadow->SetVisible(false);
    m_Shadow->SetFrame(0);
    m_Shadow->SetFlipHorizontal(false);
    m_Shadow->SetFlipVertical(false);
    // Cleared last, because the lines above still use it to find the button, its home and its
    // stuck sprite.
    m_Held = -1;
    return true;
}

KX::Button* Bandaid::GetBandaid(int id) const {
    return id >= 0 && id < m_Bandaids.Count() ? m_Bandaids[id].Get() : nullptr;
}

// The index counts scratches in the order of the shapes; it is not a bandaid's id.
KX::Sprite* Bandaid::GetScratch(int index) const {
    return index >= 0 && index < m_Scratches.Count() ? m_Scratches[index].Get() : nullptr;
}

KX::Sprite* Bandaid::GetStuck(int id) const { return id >= 0 && id < m_Stuck.Count() ? m_Stuck[id].Get() : nullptr; }

void Bandaid::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::DefineLuaClass<Minigame>(state, kClassName, "Minigame");
}
