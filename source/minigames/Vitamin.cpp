/*
 * Builds the counting minigame from a Lua variation and runs it through button clicks. MakeShapes
 * sorts the variation's shapes into buttons, checkmarks, filled slots and arrows, Validate marks
 * the game unplayable when they cannot carry a full round, and ShowOrder sets the opening picture.
 * From then on OnClick moves the game: it compares the clicked button's value with m_Expected,
 * ticks a checkmark and reports the win to the host. m_Buttons and m_CorrectValues run in
 * parallel, and the click's id is the index into both.
 */
#include "source/minigames/Vitamin.h"

#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/script/LuaObject.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Sprite.h"
#include "source/dialogs/MinigameDialog.h"

namespace {

constexpr const char* kVitaminClass = "Vitamin";
constexpr const char* kVitaminWhere = "Vitamin::Vitamin";
constexpr const char* kAscendingArrow = "cresc_arrow";
constexpr const char* kDescendingArrow = "desc_arrow";

// A kind flag of a shape counts only as the value true itself.
bool IsShapeKind(const KX::LuaVar& shape, const char* key) {
    const KX::LuaVar flag = shape.Get(key);
    return flag.IsBoolean() && flag.ToBoolean();
}

// Gives a raw pointer and leaves ownership with the list. An index outside the list gives null, so
// callers need no range check of their own.
template <class Node>
Node* ItemAt(const KX::KXVector<KX::SmartPtr<Node>>& list, int index) {
    return index >= 0 && index < list.Count() ? list[index].Get() : nullptr;
}

}  // namespace

Vitamin::Vitamin() { BindLuaClass(kVitaminClass); }

Vitamin::~Vitamin() = default;

KX::SmartPtr<Vitamin> Vitamin::Create(MinigameDialog* host, const KX::utf8string& difficulty) {
    return BuildHosted<Vitamin>(host, kVitaminClass, difficulty, [](Vitamin& game) {
        const KX::LuaVar variation = game.GetVariation();
        // The direction changes only the arrows, the emptied slots and the order of the
        // checkmarks. Which button is right comes from the "correct" values alone.
        game.m_Ascending = variation.Get("cresc").AsBool();
        game.m_NumberOfButtons = KX::TruncateToInt(variation.Get("numberOfButtons").AsNumber());
        // The shapes come first because Validate and ShowOrder count the lists filled here.
        // ShowOrder runs even when Validate has marked the game unplayable.
        game.MakeShapes();
        game.Validate();
        game.ShowOrder();
        return true;
    });
}

void Vitamin::MakeShapes() {
    const KX::LuaVar shapes = GetVariation().Get("shapes");
    const int count = shapes.IsTable() ? shapes.GetLength() : 0;
    for (int i = 1; i <= count; ++i) {
        KX::LuaVar shape = shapes.Get(i).Copy(1);
        shape["class"] = "Sprite";
        if (IsShapeKind(shape, "isButton")) {
            // Read before the button is added, so it equals the index the button will get. A
            // failed shape uses up no id: of three button shapes whose second fails, the third
            // gets id 1.
            const int id = m_Buttons.Count();
            // Taken on the press: nothing waits for the release.
            KX::SmartPtr<KX::Button> button = MakeFieldButton(shape, id, true);
            if (!button) {
                KX_LOG_ERROR("%s: button shape %d of variation %d makes no button", kVitaminWhere, i,
                             GetVariationNumber());
                continue;
            }
            const int32_t value = KX::TruncateToInt(shape.Get("correct").AsNumber());
            // Places start at 1, as m_Expected does, so a 0 never matches a click. The hidden
            // button still keeps its id.
            if (value == 0) button->SetVisible(false);
            m_Buttons.PushBack(button);
            m_CorrectValues.PushBack(value);
            continue;
        }
        KX::SmartPtr<KX::Sprite> sprite = MakeFieldSprite(shape);
        if (!sprite) {
            KX_LOG_ERROR("%s: shape %d of variation %d makes no picture", kVitaminWhere, i, GetVariationNumber());
            continue;
        }
        // The flag only turns a picture on; without it the sprite keeps the visibility it was made
        // with.
        if (shape.Get("visible").AsBool()) sprite->SetVisible(true);
        if (IsShapeKind(shape, "isCheckmark")) {
            m_Checkmarks.PushBack(sprite);
        } else if (IsShapeKind(shape, "isFilled")) {
            m_Filled.PushBack(sprite);
        } else {
            const KX::utf8string name = shape.Get("name").AsString();
            if (name == kAscendingArrow) m_AscendingArrow = sprite;
            if (name == kDescendingArrow) m_DescendingArrow = sprite;
        }
    }
}

void Vitamin::Validate() {
    const int variation = GetVariationNumber();
    if (m_NumberOfButtons < 1) {
        MarkUnplayable(kVitaminWhere, "variation %d asks for %d buttons, at least 1 is needed", variation,
                       m_NumberOfButtons);
        return;
    }
    // Every right click ticks a checkmark of its own.
    if (m_Checkmarks.Count() < m_NumberOfButtons) {
        MarkUnplayable(kVitaminWhere, "variation %d has %d checkmarks for %d buttons", variation, m_Checkmarks.Count(),
                       m_NumberOfButtons);
        return;
    }
    // Clicks go through the places 1, 2, 3 in turn, so one absent place would stop the round
    // there.
    for (int place = 1; place <= m_NumberOfButtons; ++place) {
        bool found = false;
        for (int32_t value : m_CorrectValues) found = found || value == place;
        if (!found) {
            MarkUnplayable(kVitaminWhere, "variation %d has no button with \"correct\" %d of 1 to %d", variation, place,
                           m_NumberOfButtons);
            return;
        }
    }
    // Too few slots or an absent arrow spoils only the picture, so it is logged and the game stays
    // playable.
    if (m_Filled.Count() < m_NumberOfButtons)
        KX_LOG_ERROR("%s: variation %d has %d filled slots for %d buttons", kVitaminWhere, variation, m_Filled.Count(),
                     m_NumberOfButtons);
    if (!m_AscendingArrow || !m_DescendingArrow)
        KX_LOG_ERROR("%s: variation %d lacks the picture \"%s\" or \"%s\"", kVitaminWhere, variation, kAscendingArrow,
                     kDescendingArrow);
}

void Vitamin::ShowOrder() {
    if (m_AscendingArrow) m_AscendingArrow->SetVisible(m_Ascending);
    if (m_DescendingArrow) m_DescendingArrow->SetVisible(!m_Ascending);
    // The slots the checkmarks will fill show empty: the last ones when
    // ascending, the first ones when descending.
    const int count = m_Filled.Count();
    // With 5 slots and 3 buttons, ascending hides indexes 4, 3 and 2, descending 0, 1 and 2. When
    // there are fewer slots than buttons, all of them are hidden.
    const int hidden = m_NumberOfButtons < count ? m_NumberOfButtons : count;
    for (int i = 0; i < hidden; ++i) m_Filled[m_Ascending ? count - 1 - i : i]->SetVisible(false);
}

// With 5 checkmarks the places 1, 2, 3 give indexes 4, 3, 2 when ascending and 0, 1, 2 when
// descending. Validate asks for at least as many checkmarks as buttons, which keeps the index in
// range.
int Vitamin::CheckmarkFor(int expected) const { return m_Ascending ? m_Checkmarks.Count() - expected : expected - 1; }

void Vitamin::OnClick(int id) {
    if (!IsActive() || id < 0 || id >= m_Buttons.Count() || m_CorrectValues[id] != m_Expected) return;
    m_Buttons[id]->SetVisible(false);
    m_Buttons[id]->SetObsolete(true);
    // Looked up before m_Expected moves on, as the checkmark belongs to the place just clicked.
    if (KX::Sprite* checkmark = ItemAt(m_Checkmarks, CheckmarkFor(m_Expected))) checkmark->SetVisible(true);
    ++m_Expected;
    ++m_CorrectClicks;
    if (m_CorrectClicks == m_NumberOfButtons) m_Host->EndMinigame(true);
}

KX::Button* Vitamin::GetButton(int id) const { return ItemAt(m_Buttons, id); }

// An id out of range reads like a button that takes no part.
int Vitamin::GetCorrectValue(int id) const { return id >= 0 && id < m_CorrectValues.Count() ? m_CorrectValues[id] : 0; }

KX::Sprite* Vitamin::GetCheckmark(int index) const { return ItemAt(m_Checkmarks, index); }

KX::Sprite* Vitamin::GetFilled(int index) const { return ItemAt(m_Filled, index); }

void Vitamin::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::DefineLuaClass<Minigame>(state, kVitaminClass, "Minigame");
}
