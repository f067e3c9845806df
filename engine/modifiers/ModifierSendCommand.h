#pragma once

// KX::ModifierSendCommand: delivers a command text to its client node's
// command handler when the chain reaches it. The node whose animation made it
// is passed as the sender; it is held weakly, so a sender destroyed before the
// delivery arrives as no sender rather than as a dangling one.

#include "engine/modifiers/Modifier.h"

namespace KX {

class ModifierSendCommand : public Modifier {
public:
    ModifierSendCommand(const utf8string& command, GameNode* sender);
    ~ModifierSendCommand() override;

    int Tick(int ms) override;
    void Finish() override;

    const utf8string& GetCommand() const { return m_Command; }

private:
    WeakPtr<GameNode> m_Sender;
    utf8string m_Command;
};

}  // namespace KX
