/*
 * Tracks the game as steps, one for the serum and one for each recipe entry. Build makes the
 * shapes, then the vials, then the recipe, which looks its colours up among the vials already
 * made. OnClick settles recipe entries until a single step is left and then raises m_FillingPhase,
 * which shuts the vials off and brings the mouse handlers into play. From there a press sets
 * m_Filling, Tick grows the serum and a release measures it against m_MarkY. CompleteStep is the
 * one place that declares the win.
 */
#include "source/minigames/SerumMatch.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/math/AnchorPoint.h"
#include "engine/script/LuaObject.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/WidgetServices.h"
#include "source/cm/objects/SpriteExt.h"
#include "source/dialogs/MinigameDialog.h"

namespace {

constexpr const char* kSerumClass = "SerumMatch";
constexpr const char* kSerumWhere = "SerumMatch::SerumMatch";
constexpr const char* kSerumShakeSound = "shake_vials";
constexpr const char* kSerumSignSection = "_sign:serum_match_minigame";
// The vials by id.
constexpr const char* kSerumVialColours[SerumMatch::kVialCount] = {"blue",   "yellow", "purple",
                                                                   "orange", "red",    "green"};

}  // namespace

SerumMatch::SerumMatch() { BindLuaClass(kSerumClass); }

SerumMatch::~SerumMatch() = default;

KX::SmartPtr<SerumMatch> SerumMatch::Create(MinigameDialog* host, const KX::utf8string& difficulty) {
    return BuildHosted<SerumMatch>(host, kSerumClass, difficulty, [](SerumMatch& game) {
        // Stored before Build runs, since Build and BuildVials read m_Table. A description that
        // fails still returns true here; the failure is carried by MarkUnplayable.
        game.m_Table = game.GetGameTable();
        game.Build();
        return true;
    });
}

void SerumMatch::Build() {
    m_Spacing = KX::TruncateToInt(m_Table.Get("spacing_between_signs").AsNumber());
    m_ShadowOffset = KX::TruncateToInt(m_Table.Get("shadow_offset").AsNumber());
    BuildShapes();
    BuildVials();
    BuildRecipe();
    // Without a serum the filling never starts; with two the last step
    // never comes: either way only the clock could end the game.
    if (m_LiquidCount != 1)
        MarkUnplayable(kSerumWhere, "variation %d has %d \"isLiquid\" shapes, not one", GetVariationNumber(),
                       m_LiquidCount);
}

// A bad shape is logged and skipped, so the others still appear. With several green marks the last
// one counts, and only its y is kept.
void SerumMatch::BuildShapes() {
    const KX::LuaVar shapes = GetVariation().Get("shapes");
    const int count = shapes.IsTable() ? shapes.GetLength() : 0;
    bool marked = false;
    for (int i = 1; i <= count; ++i) {
        if (!shapes.Get(i).IsTable()) {
            KX_LOG_ERROR("%s: shape %d of variation %d is no table; left out", kSerumWhere, i, GetVariationNumber());
            continue;
        }
        KX::LuaVar shape = shapes.Get(i).Copy(1);
        shape["class"] = "Sprite";
        KX::SmartPtr<KX::Sprite> sprite = MakeFieldSprite(shape);
        if (!sprite) {
            KX_LOG_ERROR("%s: shape %d of variation %d makes no sprite; left out", kSerumWhere, i,
                         GetVariationNumber());
            continue;
        }
        // The serum leaves the loop here, so its "visible" and "isGreenMark" are not read. A
        // second one would replace m_Serum, but the count of 2 then makes Build mark the game
        // unplayable.
        if (shape.Get("isLiquid").AsBool()) {
            m_Serum = sprite;
            ++m_LiquidCount;
            ++m_Steps;
            continue;
        }
        if (shape.Get("visible").AsBool()) sprite->SetVisible(true);
        if (shape.Get("isGreenMark").AsBool()) {
            m_MarkY = sprite->GetY();
            marked = true;
        }
    }
    if (!marked)
        KX_LOG_WARNING("%s: variation %d has no \"isGreenMark\" shape; the mark stands at y 0", kSerumWhere,
                       GetVariationNumber());
}

// Fills m_Vials, m_VialColours and m_Shadows in step, with an empty pointer where something could
// not be made, so one id indexes all three. That is why the failing paths push before they
// continue.
void SerumMatch::BuildVials() {
    const KX::LuaVar shadow = m_Table.Get("shadow");
    if (!shadow.IsTable()) MarkUnplayable(kSerumWhere, "the description has no \"shadow\" table");
    for (int id = 0; id < kVialCount; ++id) {
        const KX::utf8string key = KX::utf8string("vial_") + kSerumVialColours[id];
        const KX::LuaVar description = m_Table.Get(key);
        // The vial fires on the press, so the release still reaches the game.
        KX::SmartPtr<KX::Button> vial =
            description.IsTable() ? MakeFieldButton(description, id, true, true) : KX::SmartPtr<KX::Button>();
        m_Vials.PushBack(vial);
        m_VialColours.PushBack(description.Get("col").AsString());
        if (!vial) {
            MarkUnplayable(kSerumWhere, "\"%s\" is missing or makes no button", key.c_str());
            m_Shadows.PushBack(KX::SmartPtr<KX::Sprite>());
            continue;
        }
        KX::SmartPtr<KX::Sprite> under = shadow.IsTable() ? MakeFieldSprite(shadow) : KX::SmartPtr<KX::Sprite>();
        m_Shadows.PushBack(under);
        if (!under) {
            if (shadow.IsTable()) MarkUnplayable(kSerumWhere, "\"shadow\" makes no sprite");
            continue;
        }
        under->SetLocation(vial->GetX(), vial->GetY() + static_cast<float>(m_ShadowOffset));
        under->SetVisible(true);
        // The shadow was made after its vial, so it is taken out and put back just before it among
        // the siblings.
        KX::GameNode::Detach(under.Get());
        KX::GameNode::InsertBefore(vial.Get(), under.Get());
    }
}

// Lays the signs in a row: a start x of 100 and a spacing of 60 put them at 100, 160 and 220.
// m_Signs, m_RecipeVials and m_Done share the entry's index.
void SerumMatch::BuildRecipe() {
    const KX::LuaVar start = GetVariation().Get("starting_point");
    float x = static_cast<float>(start.Get("x").ToNumberOrZero());
    const float y = static_cast<float>(start.Get("y").ToNumberOrZero());
    const KX::LuaVar recipe = GetVariation().Get("recipe");
    const int count = recipe.IsTable() ? recipe.GetLength() : 0;
    if (count == 0)
        KX_LOG_WARNING("%s: variation %d has no \"recipe\"; the filling never starts", kSerumWhere,
                       GetVariationNumber());
    const KX::WidgetServices& services = KX::GetWidgetServices();
    for (int i = 1; i <= count; ++i) {
        const KX::utf8string colour = recipe.Get(i).AsString();
        KX::SmartPtr<KX::Sprite> sign(
            new KX::Sprite(0.0f, 0.0f, services.getImage ? services.getImage(colour + kSerumSignSection) : nullptr));
        sign->SetAnchorKind(KX::AnchorPoint::Center);
        sign->SetLocation(x, y);
        sign->SetVisible(true);
        m_Signs.PushBack(sign);
        x += static_cast<float>(m_Spacing);
        int vial = -1;
        // The lowest id wins when two vials share a colour. An entry left at -1 still adds a step,
        // so with one serum m_Matched cannot come within one of m_Steps and the filling stays
        // closed.
        for (int id = 0; id < m_VialColours.Count() && vial < 0; ++id)
            if (m_Vials[id] && m_VialColours[id] == colour) vial = id;
        if (vial < 0)
            KX_LOG_WARNING("%s: recipe entry %d (\"%s\") of variation %d names no vial; it can never be matched",
                           kSerumWhere, i, colour.c_str(), GetVariationNumber());
        m_RecipeVials.PushBack(vial);
        m_Done.PushBack(0);
        m_Host->AddChild(sign.Get());
        ++m_Steps;
    }
}

// The loop does not stop at the first match: with the recipe blue, red, blue one click on blue
// settles entries 0 and 2.
void SerumMatch::OnClick(int id) {
    if (!IsActive() || m_FillingPhase || id < 0 || id >= m_Vials.Count()) return;
    // Every recipe entry the vial completes shakes once.
    for (int i = 0; i < m_RecipeVials.Count(); ++i) {
        if (m_RecipeVials[i] != id || m_Done[i]) continue;
        if (m_Vials[id]) m_Vials[id]->SetVisible(false);
        if (m_Shadows[id]) m_Shadows[id]->SetVisible(false);
        m_Done[i] = 1;
        PlaySampleByName(KX::utf8string(kSerumShakeSound), 1.0f, 0.0f, 1.0f);
        CompleteStep();
        // CompleteStep has already counted this entry. With four entries and the serum m_Steps is
        // 5, so the fourth match gives 4 + 1 and opens the filling.
        if (m_Steps == m_Matched + 1) m_FillingPhase = 1;
    }
}

void SerumMatch::CompleteStep() {
    ++m_Matched;
    if (m_Matched == m_Steps) m_Host->EndMinigame(true);
}

bool SerumMatch::OnMouseLeftDown(const KX::MouseMessageData&) {
    if (m_FillingPhase && m_Serum) m_Filling = true;
    return true;
}

void SerumMatch::Tick(int elapsedMs) {
    if (!m_Filling || !m_Serum) return;
    // A 100 ms tick adds 30 units, so an empty serum reaches the cap after about 2.1 seconds of
    // holding.
    const float height = m_Serum->GetHeight() + kFillPerMs * static_cast<float>(elapsedMs);
    m_Serum->SetHeight(std::clamp(height, 0.0f, kMaxFill));
}

bool SerumMatch::OnMouseLeftUp(const KX::MouseMessageData&) {
    // The frame hands releases on after the end too: the first result stands.
    if (!m_FillingPhase || !m_Serum || !IsActive()) return true;
    m_Filling = false;
    // With the mark at 400 and the serum's y at 100, a height of 270 puts the edge at 370 and the
    // distance at 30, which wins. A height of 200 is 100 short: nothing is reset and the next
    // press goes on from there. At 360 the distance is -60 and the serum drops to 0. Exactly 50
    // either way neither wins nor spills.
    const float edge = std::floor(m_Serum->GetY() + m_Serum->GetHeight());
    const int distance = static_cast<int>(std::floor(std::floor(m_MarkY) - edge));
    if (distance > -kMarkTolerance && distance < kMarkTolerance)
        CompleteStep();
    else if (distance < -kMarkTolerance)
        m_Serum->SetHeight(0.0f);
    return true;
}

KX::Button* SerumMatch::GetVial(int id) const { return id >= 0 && id < m_Vials.Count() ? m_Vials[id].Get() : nullptr; }

KX::Sprite* SerumMatch::GetShadow(int id) const {
    return id >= 0 && id < m_Shadows.Count() ? m_Shadows[id].Get() : nullptr;
}

KX::Sprite* SerumMatch::GetSign(int index) const {
    return index >= 0 && index < m_Signs.Count() ? m_Signs[index].Get() : nullptr;
}

void SerumMatch::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::DefineLuaClass<Minigame>(state, kSerumClass, "Minigame");
}
