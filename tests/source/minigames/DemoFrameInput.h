#pragma once
// Input for the demo game winners as the window sends it: each press,
// release and move goes through the application's input handler at the
// point of the shown frame; what one frame of play runs is the test's.

#include <functional>
#include <memory>

#include "engine/framework/InputHandler.h"
#include "engine/framework/Message.h"
#include "engine/framework/MessageTypes.h"
#include "engine/framework/MouseMessageData.h"
#include "source/dialogs/MinigameDialog.h"
#include "tests/source/minigames/DemoGameWinners.h"

namespace DemoWin {

class HandlerInput : public FrameInput {
public:
    static constexpr int kFrameMs = 16;

    // `play` runs one frame of play of that many milliseconds.
    HandlerInput(KX::InputHandler& handler, MinigameDialog& frame, std::function<void(int)> play)
        : m_Handler(handler), m_Frame(frame), m_Play(std::move(play)) {}

    void Press(KX::Pointf at) override { Send(KX::eMsgMouseLeftDown, at, KX::MouseMessageData::kLeft); }
    void Release(KX::Pointf at) override { Send(KX::eMsgMouseLeftUp, at, 0); }
    void MoveTo(KX::Pointf at) override {
        Send(KX::eMsgMouseMove, at, 0);
        m_Play(kFrameMs);
    }
    void Wait(int ms) override {
        for (int waited = 0; waited < ms; waited += kFrameMs) m_Play(kFrameMs);
    }

private:
    // The frame's coordinates start at its location, as the games read the
    // pointer.
    void Send(KX::eMessageType type, KX::Pointf at, int flags) {
        m_Handler.OnMessage(KX::Message(
            type, std::make_shared<KX::MouseMessageData>(m_Frame.GetX() + at.x, m_Frame.GetY() + at.y, flags)));
        m_Handler.Update(0);
    }

    KX::InputHandler& m_Handler;
    MinigameDialog& m_Frame;
    std::function<void(int)> m_Play;
};

}  // namespace DemoWin
