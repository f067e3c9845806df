/*
 * Chooses one cursor among the requests that are switched on and tells the sink when the choice
 * changes. The requests share one list, in which the latest switched on wins; switching it off
 * brings back the one before, or the arrow when none is left.
 */
#include "engine/framework/CursorRequest.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace KX {

namespace {

constexpr int kArrow = 0;

// The active requests, the most recently switched on last. Requests are only
// used on the main thread.
struct CursorChoice {
    // Not owned: a request takes itself out when destroyed, so no pointer outlives its object.
    std::vector<const CursorRequest*> active;
    CursorRequest::Sink sink;
    int shown = kArrow;
};

CursorChoice& Choice() {
    static CursorChoice choice;
    return choice;
}

void Publish() {
    CursorChoice& choice = Choice();
    const int chosen = CursorRequest::GetChosenCursorId();
    if (chosen == choice.shown) return;
    choice.shown = chosen;
    if (choice.sink) choice.sink(chosen);
}

}  // namespace

CursorRequest::CursorRequest(int cursorId) : m_CursorId(cursorId) {}

// The copy starts inactive, since the list holds the original's address only.
CursorRequest::CursorRequest(const CursorRequest& other) : m_CursorId(other.m_CursorId), m_Owner(other.m_Owner) {}

CursorRequest& CursorRequest::operator=(const CursorRequest& other) {
    if (this != &other) {
        Clear();
        m_CursorId = other.m_CursorId;
        m_Owner = other.m_Owner;
    }
    return *this;
}

CursorRequest::~CursorRequest() { Clear(); }

void CursorRequest::SetActive(bool active) {
    if (active == m_Active) return;
    m_Active = active;
    auto& list = Choice().active;
    // With cursor 3 switched on and then 7, 7 is shown; erasing 7 shows 3 again.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (active) list.push_back(this);
    Publish();
}

void CursorRequest::SetCursorId(int cursorId) {
    m_CursorId = cursorId;
    if (m_Active) Publish();
}

int CursorRequest::GetChosenCursorId() {
    const auto& list = Choice().active;
    return list.empty() ? kArrow : list.back()->m_CursorId;
}

void CursorRequest::SetSink(Sink sink) {
    CursorChoice& choice = Choice();
    choice.sink = std::move(sink);
    // A new sink is told the current cursor at once, even if it is unchanged.
    choice.shown = GetChosenCursorId();
    if (choice.sink) choice.sink(choice.shown);
}

}  // namespace KX
