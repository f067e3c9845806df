#pragma once
// KX::CursorRequest: a widget's wish for a mouse cursor shape while it is
// hovered or busy. A request is a plain value its owner keeps and switches on
// and off from its own state; the window's cursor follows the requests: it
// shows the id of the most recently switched-on request that is still on, and
// the arrow (0) when none is. The application connects the window as the
// cursor's sink; without a sink the choice is only remembered.

#include <functional>

namespace KX {

class GameNode;

class CursorRequest {
public:
    explicit CursorRequest(int cursorId);
    // A copy starts inactive, with the same id and owner.
    CursorRequest(const CursorRequest& other);
    CursorRequest& operator=(const CursorRequest& other);
    ~CursorRequest();

    void SetActive(bool active);
    void Clear() { SetActive(false); }
    void SetCursorId(int cursorId);
    void SetOwner(GameNode* owner) { m_Owner = owner; }

    bool IsActive() const { return m_Active; }
    int GetCursorId() const { return m_CursorId; }
    GameNode* GetOwner() const { return m_Owner; }

    // The id the window should show now.
    static int GetChosenCursorId();
    // Receives every change of the chosen id, and the current one at once.
    using Sink = std::function<void(int cursorId)>;
    static void SetSink(Sink sink);

private:
    bool m_Active = false;
    int m_CursorId;
    GameNode* m_Owner = nullptr;
};

}  // namespace KX
