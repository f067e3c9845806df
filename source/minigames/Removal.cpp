/*
 * Runs a hosted minigame in which the player pulls objects out one at a time, in the order the
 * variation lists them. Create builds the lists of items, directions and flips, and one index into
 * all three, m_Current, picks the object in play. A press behind that object starts a drag, and
 * Tick follows the pointer until it leaves the band, runs out of time or passes the pull line.
 * Passing the line hides the object, moves the arrow to the next one and, after the last, tells
 * the host that the game is won.
 */
#include "source/minigames/Removal.h"

#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/script/LuaObject.h"
#include "source/cm/objects/SpriteExt.h"
#include "source/dialogs/MinigameDialog.h"

namespace {

constexpr const char* kRemovalClass = "Removal";
constexpr const char* kRemovalWhere = "Removal::Removal";
constexpr const char* kPulledSound = "minigame_correct";
constexpr int kMarkLifetimeMs = 300;
constexpr float kQuarterTurn = 1.5707963267948966f;

// Rewinds as well as starting or stopping, so a timer left partly used gives its full duration on
// the next start.
void RestartRemovalTimer(Timer& timer, int32_t durationMs, bool running) {
    timer.SetDuration(durationMs);
    timer.SetTime(0);
    timer.SetRunningFlag(running);
}

}  // namespace

Removal::Removal() { BindLuaClass(kRemovalClass); }

Removal::~Removal() = default;

KX::SmartPtr<Removal> Removal::Create(MinigameDialog* host, const KX::utf8string& difficulty) {
    // Build reads m_Table, so the table has to be stored first. The result is true even when Build
    // has marked the game unplayable.
    return BuildHosted<Removal>(host, kRemovalClass, difficulty, [](Removal& game) {
        game.m_Table = game.GetGameTable();
        game.Build();
        return true;
    });
}

void Removal::Build() {
    // The key names fit horizontal objects: there the band limits y and the pull distance runs
    // along x. For vertical objects the two axes swap. Fractions are dropped, so 30.9 becomes 30.
    m_Band = KX::TruncateToInt(m_Table.Get("yBoundLimit").AsNumber());
    m_PullDistance = KX::TruncateToInt(m_Table.Get("xBoundLimit").AsNumber());
    m_IdleMs = KX::TruncateToInt(m_Table.Get("TIME_UNTIL_IDLE").AsNumber());
    m_ArrowFrameMs = KX::TruncateToInt(m_Table.Get("ANIMATION_TIMING").AsNumber());
    m_Debug = m_Table.Get("debug").AsBool();
    BuildShapes();
    m_Arrow = MakeFieldSprite(m_Table.Get("arrow"));
    if (!m_Arrow) {
        MarkUnplayable(kRemovalWhere, "\"arrow\" is missing or makes no sprite");
        return;
    }
    PlaceArrow(0);
}

void Removal::BuildShapes() {
    const KX::LuaVar shapes = GetVariation().Get("shapes");
    // A missing or non-table "shapes" counts as zero and ends in the unplayable mark below. Lua
    // lists start at 1, hence the loop bounds.
    const int count = shapes.IsTable() ? shapes.GetLength() : 0;
    for (int i = 1; i <= count; ++i) {
        // The class is written into a copy, which keeps the variation's own table as it was.
        KX::LuaVar shape = shapes.Get(i).Copy(1);
        shape["class"] = "Sprite";
        KX::SmartPtr<KX::Sprite> sprite = MakeFieldSprite(shape);
        if (!sprite) {
            KX_LOG_ERROR("%s: shape %d of variation %d makes no sprite", kRemovalWhere, i, GetVariationNumber());
            continue;
        }
        // Shapes that are not tasks stay out of the lists, so they can't be pulled and don't count
        // towards the end.
        if (!shape.Get("isTask").AsBool()) {
            if (shape.Get("visible").AsBool()) sprite->SetVisible(true);
            continue;
        }
        const KX::utf8string dir = shape.Get("dir").AsString();
        int direction = kHorizontal;
        if (dir == "vertical") {
            direction = kVertical;
        } else if (dir != "horizontal") {
            // Kept in step with the objects, so nothing reads past the list
            // while the frame ends the game.
            MarkUnplayable(kRemovalWhere,
                           "shape %d of variation %d has the \"dir\" \"%s\", neither \"vertical\" nor "
                           "\"horizontal\"",
                           i, GetVariationNumber(), dir.c_str());
        }
        // The three lists and m_TaskCount grow together, since every later lookup uses one index
        // for all of them. A shape skipped above leaves no gap.
        m_Directions.PushBack(direction);
        m_Flipped.PushBack(shape.Get("flipped").AsBool() ? 1 : 0);
        m_Items.PushBack(sprite);
        ++m_TaskCount;
    }
    if (m_TaskCount == 0)
        MarkUnplayable(kRemovalWhere, "variation %d has no shape marked \"isTask\"", GetVariationNumber());
}

// An index at or past the task count hides the arrow; this covers both an empty game and the
// moment after the last pull.
void Removal::PlaceArrow(int index) {
    if (!m_Arrow) return;
    if (index >= m_TaskCount) {
        m_Arrow->SetVisible(false);
        return;
    }
    m_Arrow->SetFrame(0);
    RestartRemovalTimer(m_ArrowTimer, m_ArrowFrameMs, true);
    m_Arrow->SetRotation(m_Directions[index] == kVertical ? kQuarterTurn : 0.0f);
    m_Arrow->SetFlipHorizontal(m_Flipped[index] != 0);
    m_Arrow->SetLocation(m_Items[index]->GetX(), m_Items[index]->GetY());
}

void Removal::EndDrag() {
    m_Dragging = false;
    RestartRemovalTimer(m_DragTimer, m_IdleMs, false);
}

// Tells whether a press may start a drag: inside the band and on the side opposite to the pull.
// For an unflipped horizontal object at x 200 the press needs x below 200; flipped, above 200.
bool Removal::IsBehindCurrent(const KX::Pointf& at) const {
    const KX::Sprite* item = m_Items[m_Current].Get();
    const float ox = item->GetX();
    const float oy = item->GetY();
    if (!IsInBand(at)) return false;
    if (m_Directions[m_Current] == kHorizontal) return m_Flipped[m_Current] ? at.x > ox : at.x < ox;
    return m_Flipped[m_Current] ? at.y > oy : at.y < oy;
}

// The band runs along the pull direction, centred on the object, with both edges excluded. With a
// band of 30, a horizontal object at y 100 accepts y between 70 and 130.
bool Removal::IsInBand(const KX::Pointf& at) const {
    const KX::Sprite* item = m_Items[m_Current].Get();
    const float band = static_cast<float>(m_Band);
    if (m_Directions[m_Current] == kHorizontal) return at.y > item->GetY() - band && at.y < item->GetY() + band;
    return at.x > item->GetX() - band && at.x < item->GetX() + band;
}

// The line lies beyond the object on the side away from the press. With a distance of 80, an
// unflipped horizontal object at x 200 comes out once x exceeds 280, a flipped one once x is below
// 120.
bool Removal::IsPastPullLine(const KX::Pointf& at) const {
    const KX::Sprite* item = m_Items[m_Current].Get();
    const float distance = static_cast<float>(m_PullDistance);
    const bool flipped = m_Flipped[m_Current] != 0;
    if (m_Directions[m_Current] == kHorizontal)
        return flipped ? at.x < item->GetX() - distance : at.x > item->GetX() + distance;
    return flipped ? at.y < item->GetY() - distance : at.y > item->GetY() + distance;
}

void Removal::Tick(int elapsedMs) {
    KX::Pointf at;
    const bool pointed = ReadPointerInFrame(at);
    if (pointed) m_Pointer = at;
    if (m_Arrow) {
        m_ArrowTimer.Advance(elapsedMs);
        if (m_ArrowTimer.IsExpired()) {
            const int next = m_Arrow->GetFrame() + 1;
            m_Arrow->SetFrame(next < m_Arrow->GetFrameCount() ? next : 0);
            RestartRemovalTimer(m_ArrowTimer, m_ArrowFrameMs, true);
        }
    }
    if (!m_Dragging) return;
    m_DragTimer.Advance(elapsedMs);
    // A drag held too long ends, but what the pointer did in this frame
    // still counts.
    if (m_DragTimer.IsExpired()) EndDrag();
    // Without a pointer reading there is no position to test, so the drag goes on and only its
    // timer can end it.
    if (!pointed || m_Current >= m_TaskCount) return;
    if (!IsInBand(at)) {
        EndDrag();
        return;
    }
    if (IsPastPullLine(at)) PullOutCurrent();
}

// Hides the object but keeps it in the lists, so the indexes stay valid. Ending the drag here
// means that each object needs a press of its own.
void Removal::PullOutCurrent() {
    KX::Sprite* item = m_Items[m_Current].Get();
    item->SetVisible(false);
    m_Host->ShowAnswerMark(item->GetX(), item->GetY(), true, kMarkLifetimeMs, nullptr, 0.0f, true);
    ++m_Current;
    ++m_Removed;
    if (m_Removed >= m_TaskCount) m_Host->EndMinigame(true);
    // The index has already moved on, so this points at the next object or, after the last, hides
    // the arrow.
    PlaceArrow(m_Current);
    PlaySampleByName(KX::utf8string(kPulledSound), 1.0f, 0.0f, 1.0f);
    EndDrag();
}

bool Removal::OnMouseLeftDown(const KX::MouseMessageData&) {
    KX::Pointf at;
    if (!ReadPointerInFrame(at)) return true;
    m_Pointer = at;
    // In debug mode a press is only logged and starts no drag.
    if (m_Debug) {
        // Lets a designer read off the places to put the objects.
        KX_LOG_INFO("::: #%d ::: x=%s, y=%s,", m_PressCount, KX::DoubleToString(at.x).c_str(),
                    KX::DoubleToString(at.y).c_str());
        ++m_PressCount;
        return true;
    }
    // The count check must come first, because IsBehindCurrent indexes the lists without a check
    // of its own.
    if (m_Current >= m_TaskCount || !IsBehindCurrent(at)) return true;
    m_Dragging = true;
    RestartRemovalTimer(m_DragTimer, m_IdleMs, true);
    return true;
}

// Ending a drag changes no result, so it holds after the end too.
bool Removal::OnMouseLeftUp(const KX::MouseMessageData&) {
    EndDrag();
    return true;
}

// Counts from zero over the task objects only and gives null outside the list. Objects already
// pulled are still returned.
KX::Sprite* Removal::GetItem(int index) const {
    return index >= 0 && index < m_Items.Count() ? m_Items[index].Get() : nullptr;
}

void Removal::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::DefineLuaClass<Minigame>(state, kRemovalClass, "Minigame");
}
