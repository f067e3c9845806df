/*
 * Builds lines of waiting places from a script table, picks places for newcomers and reassigns
 * those already waiting. Setup stores the table, and CreatePositions turns it into places; until
 * then there are no lines and every search comes back empty. Occupants are not written here:
 * changes go through the character's SetQueuePosition and ResetQueueLink, and later steps read the
 * result back from the places. Rearranging relies on that, since its passes work on the same lines
 * one after another. Distances tell a character who has arrived from one still walking.
 */
#include "source/cm/objects/Queue.h"

#include <cmath>

#include "engine/script/LuaTableIterator.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/actors/Character.h"
#include "source/cm/level/Level.h"
#include "source/cm/objects/Object.h"
#include "source/cm/objects/QueuePosition.h"

namespace {

// How far a free place counts as being.
constexpr float kFreeDistance = 999999.0f;
// A character this close to its place is still using it.
constexpr float kInUseDistance = 200.0f;

// From the character to its place's rounded point.
float DistanceToPlace(const QueuePosition& position) {
    // A free place reports 999999, far above kInUseDistance, so a distance test alone treats it
    // like a place whose character is still far off. A character 3 right of and 4 below its place
    // gives 5.
    Character* character = position.GetOccupant();
    if (!character) return kFreeDistance;
    const KX::Pointf at = character->GetLocation();
    const KX::Pointf place = position.GetTarget().GetRoundedPosition();
    return std::hypot(at.x - place.x, at.y - place.y);
}

// The distance can't be negative, so this holds only when the character is exactly on the rounded
// point; half a unit off doesn't count.
bool StandsOnPlace(const QueuePosition& position) { return !position.IsFree() && DistanceToPlace(position) <= 0.0f; }

bool HasCharacter(const Queue::Line& line) {
    for (const Queue::PositionPtr& position : line) {
        if (!position->IsFree()) return true;
    }
    return false;
}

}  // namespace

Queue::Queue() { BindLuaClass("Queue"); }

Queue::~Queue() {
    // A place kept elsewhere must not name a queue that is gone.
    for (Line& line : m_Lines) {
        for (PositionPtr& position : line) position->SetQueue(nullptr);
    }
}

void Queue::Setup(const KX::LuaVar& description) {
    KX::LuaObject::Setup(description);
    if (!description.IsTable()) return;
    KX::LuaVar table = GetTable();
    if (table.IsTable()) table["positions"] = description.Get("positions");
}

void Queue::CreatePositions() {
    // Existing lines end the call, so places with characters are not rebuilt. If "positions" was
    // no table, nothing was added and a later call tries again.
    if (!m_Lines.IsEmpty()) return;
    const KX::LuaVar positions = GetTable().IsTable() ? GetTable().Get("positions") : KX::LuaVar();
    if (!positions.IsTable()) return;
    m_Lines.Reserve(positions.CountEntries());
    Level* level = GetCurrentLevel();
    for (KX::LuaTableIterator lines(positions); !lines.AtEnd(); lines.Next()) {
        Line line;
        if (lines.Value().IsTable()) {
            for (KX::LuaTableIterator entries(lines.Value()); !entries.AtEnd(); entries.Next()) {
                const KX::LuaVar& entry = entries.Value();
                Target target;
                if (entry.IsString()) {
                    Object* object = level ? level->GetObject(entry.ToString()) : nullptr;
                    // An unknown object gets no place, and the ones behind it move up: if the
                    // second of three is missing, the third gets index 1.
                    if (!object) continue;
                    target = Target(object, true);
                } else {
                    // Starts at zero so that the target has a defined point even if ToPoint writes
                    // nothing.
                    KX::Pointf point{0.0f, 0.0f};
                    entry.ToPoint(point);
                    target = Target(point);
                }
                auto position = std::make_shared<QueuePosition>(target);
                position->SetQueue(this);
                line.PushBack(position);
            }
        }
        // An entry that is no table still adds an empty line, which keeps the numbers of the lines
        // after it in step with the description.
        m_Lines.PushBack(line);
    }
}

// ---------------------------------------------------------------------------
// Choosing a place

Queue::PositionPtr Queue::FindFreePosition() {
    return m_Rearrange ? FindFreePositionInShortestLine() : FindFrontmostFreePosition();
}

// Takes the line with the fewest taken places; on equal counts the candidate with the higher index
// wins. Lines with one character each and candidates at 1 and 2 give the place at 2.
Queue::PositionPtr Queue::FindFreePositionInShortestLine() const {
    PositionPtr best;
    int bestCount = 0;
    int bestIndex = -1;
    for (const Line& line : m_Lines) {
        int count = 0;
        int lastTaken = -1;
        for (int i = 0; i < line.Count(); ++i) {
            if (!line[i]->IsFree()) {
                ++count;
                lastTaken = i;
            }
        }
        int candidate = -1;
        for (int i = 0; i < line.Count() && candidate < 0; ++i) {
            // When entry is only at the back, gaps ahead of the last character are closed to
            // newcomers: with 0 and 2 taken out of four, the candidate is 3 instead of 1.
            if (line[i]->IsFree() && (!m_OnlyEnterAtBack || i > lastTaken)) candidate = i;
        }
        if (candidate < 0) continue;
        if (!best || count < bestCount || (count == bestCount && candidate > bestIndex)) {
            best = line[candidate];
            bestCount = count;
            bestIndex = candidate;
        }
        // No later line can beat an empty one, whose candidate is 0. Lines without a candidate
        // have skipped this test, so the initial 0 can't end the search early.
        if (bestCount == 0) break;
    }
    return best;
}

Queue::PositionPtr Queue::FindFrontmostFreePosition() const {
    PositionPtr best;
    int bestIndex = -1;
    for (const Line& line : m_Lines) {
        for (int i = line.Count() - 1; i >= 0; --i) {
            if (!line[i]->IsFree()) {
                // With entry only at the back, a taken place ends the walk, as nothing ahead of it
                // may be entered.
                if (m_OnlyEnterAtBack) break;
                continue;
            }
            if (bestIndex < 0 || i < bestIndex) {
                best = line[i];
                bestIndex = i;
                break;
            }
        }
        if (bestIndex == 0) break;
    }
    return best;
}

bool Queue::IsAtFront(const QueuePosition* position) const {
    if (m_GroupedLines) return GetLineOf(position) == 0;
    if (m_Collapse) return GetIndexInLineOf(position) == 0;
    return true;
}

// ---------------------------------------------------------------------------
// Rearranging

void Queue::Rearrange() {
    // The order matters: gaps are closed before whole lines advance, and balancing comes last and
    // sees the assignments made by both.
    if (m_Collapse) CollapseLines();
    if (m_GroupedLines && m_Lines.Count() >= 2) AdvanceGroupedLines();
    if (m_Rearrange) BalanceLines();
}

void Queue::CollapseLines() {
    for (const Line& line : m_Lines) {
        if (line.Count() < 2) continue;
        for (int j = 0; j + 1 < line.Count(); ++j) {
            if (!line[j]->IsFree()) continue;
            // The nearest character behind the gap moves up, so the order in the line is kept. Its
            // old place becomes the next gap: free, A, free, B turns into A, B, free, free.
            for (int k = j + 1; k < line.Count(); ++k) {
                if (Character* character = line[k]->GetOccupant()) {
                    character->SetQueuePosition(line[j]);
                    break;
                }
            }
        }
    }
}

void Queue::AdvanceGroupedLines() {
    for (int i = 0; i + 1 < m_Lines.Count(); ++i) {
        const Line& front = m_Lines[i];
        bool inUse = false;
        for (const PositionPtr& position : front) {
            if (!position->IsFree() && DistanceToPlace(*position) <= kInUseDistance) inUse = true;
        }
        if (inUse) continue;
        // Those left here are all more than 200 from their places. A later line may then take over
        // only if at least one of its characters stands exactly on its place.
        const bool stillAssigned = HasCharacter(front);
        for (int j = i + 1; j < m_Lines.Count(); ++j) {
            const Line& later = m_Lines[j];
            // Places are exchanged index by index, so only a line of the same length fits.
            if (later.Count() != front.Count() || !HasCharacter(later)) continue;
            bool someoneStands = false;
            for (const PositionPtr& position : later) someoneStands = someoneStands || StandsOnPlace(*position);
            if (stillAssigned && !someoneStands) continue;
            for (int k = 0; k < later.Count(); ++k) {
                // Swapping gives a character still on its way to the front line the place that the
                // advancing one leaves.
                if (!later[k]->IsFree()) SwapOccupants(later[k].get(), front[k].get());
            }
            // One line fills the gap; the place it left is looked at in the next round of the
            // outer loop, so several lines can advance in one call.
            break;
        }
    }
}

void Queue::BalanceLines() {
    // Reassigning changes no character's location, so the lines need not settle within one call;
    // the limit, 6 passes for two lines, ends the loop in any case.
    const int passes = 3 * m_Lines.Count();
    for (int pass = 0; pass < passes; ++pass) {
        int freeLine = -1, freeIndex = -1;
        int longLine = -1, longLength = 0;
        for (int l = 0; l < m_Lines.Count(); ++l) {
            const Line& line = m_Lines[l];
            for (int i = line.Count() - 1; i >= 0; --i) {
                const float distance = DistanceToPlace(*line[i]);
                // Walking from the back, places that are free or whose character is still 200 or
                // more away count as open; the lowest such index over all lines is kept.
                if (distance >= kInUseDistance) {
                    if (freeIndex < 0 || i < freeIndex) {
                        freeLine = l;
                        freeIndex = i;
                    }
                    continue;
                }
                // Only a character exactly on its place makes its line a candidate for the long
                // one; one that is near but still walking just ends the scan of its line.
                if (distance <= 0.0f && (longLine < 0 || i + 1 > longLength)) {
                    longLine = l;
                    longLength = i + 1;
                }
                break;
            }
        }
        // Length 4 against open index 1 differs by 3 and moves someone; length 3 against 2 stops.
        // A difference of at least 2 also keeps freeIndex + 1 inside the long line and rules out
        // both being the same line.
        if (freeLine < 0 || longLine < 0 || longLength - freeIndex < 2) return;
        SwapOccupants(m_Lines[freeLine][freeIndex].get(), m_Lines[longLine][freeIndex + 1].get());
    }
}

void Queue::SwapOccupants(QueuePosition* a, QueuePosition* b) {
    // Both characters are held for the whole exchange, since unlinking or reassigning one could
    // otherwise release it midway.
    const KX::SmartPtr<KX::GameNode> first = KX::HoldIfOwned(a->GetOccupant());
    const KX::SmartPtr<KX::GameNode> second = KX::HoldIfOwned(b->GetOccupant());
    Character* characterA = a->GetOccupant();
    Character* characterB = b->GetOccupant();
    // Both places must be owned by a shared_ptr, as those from CreatePositions are, or
    // shared_from_this fails.
    const PositionPtr placeA = std::dynamic_pointer_cast<QueuePosition>(a->shared_from_this());
    const PositionPtr placeB = std::dynamic_pointer_cast<QueuePosition>(b->shared_from_this());
    if (characterA) {
        // The second character lets go first, so the first isn't assigned to a place that is still
        // taken.
        if (characterB) characterB->ResetQueueLink(false);
        characterA->SetQueuePosition(placeB);
    }
    if (characterB) characterB->SetQueuePosition(placeA);
}

// ---------------------------------------------------------------------------
// Counts and positions

int32_t Queue::GetLineOf(const QueuePosition* position) const {
    for (int l = 0; l < m_Lines.Count(); ++l) {
        for (const PositionPtr& entry : m_Lines[l]) {
            if (entry.get() == position) return l;
        }
    }
    return -1;
}

// The index alone doesn't name a place, as every line has its own 0; pair it with GetLineOf. An
// unknown place gives -1.
int32_t Queue::GetIndexInLineOf(const QueuePosition* position) const {
    for (const Line& line : m_Lines) {
        for (int i = 0; i < line.Count(); ++i) {
            if (line[i].get() == position) return i;
        }
    }
    return -1;
}

// Without lines this and the free count are both 0, so IsEmpty holds.
int32_t Queue::GetPositionCount() const {
    int32_t count = 0;
    for (const Line& line : m_Lines) count += line.Count();
    return count;
}

int32_t Queue::GetFreePositionCount() const {
    int32_t count = 0;
    for (const Line& line : m_Lines) {
        for (const PositionPtr& position : line) count += position->IsFree() ? 1 : 0;
    }
    return count;
}

bool Queue::IsLineEmpty(int32_t line) const {
    if (line < 0 || line >= m_Lines.Count()) return true;
    return !HasCharacter(m_Lines[line]);
}

void Queue::ClearLine(int32_t line) {
    if (line < 0 || line >= m_Lines.Count()) return;
    // Others may share these places, so they are detached before the line lets go of them. The
    // line itself stays, empty, and later lines keep their numbers.
    for (PositionPtr& position : m_Lines[line]) position->SetQueue(nullptr);
    m_Lines[line].Clear();
}

KX::LuaVar Queue::GetCharacters() const {
    KX::LuaVar list = KX::LuaVar::NewTableOn(GetTable().GetState());
    // Lua lists start at 1, and free places use up no index: A, free, B gives A at 1 and B at 2.
    int index = 1;
    for (const Line& line : m_Lines) {
        for (const PositionPtr& position : line) {
            if (Character* character = position->GetOccupant()) list[index++] = character->GetTable();
        }
    }
    return list;
}

void Queue::RegisterLuaClass(KX::LuaState* state) {
    KX::LuaClassBinder<Queue> binder(state, KX::DefineLuaClass<KX::LuaObject>(state, "Queue", "LuaObject"));
    binder.Getter("numLines", &Queue::GetLineCount);
    binder.Getter("characters", &Queue::GetCharacters);
}
