/*
 * Acts once: the first tick delivers the command through Finish and hands its whole time back.
 */
#include "engine/modifiers/ModifierSendCommand.h"

#include "engine/framework/GameNode.h"

namespace KX {

ModifierSendCommand::ModifierSendCommand(const utf8string& command, GameNode* sender)
    : m_Sender(sender), m_Command(command) {}

ModifierSendCommand::~ModifierSendCommand() = default;

int ModifierSendCommand::Tick(int ms) {
    Finish();
    return ms;
}

void ModifierSendCommand::Finish() {
    if (IsFinishedBit()) return;
    // Marked before the delivery, so a handler that calls Finish again finds it finished and the
    // command is not sent twice.
    SetFinishedBit();
    SmartPtr<GameNode> client = LockClient();
    if (client) {
        SmartPtr<GameNode> sender = m_Sender.Lock();
        client->HandleCommand(m_Command, sender.Get());
    }
    ClearClient();
    m_Sender.Reset();
}

}  // namespace KX
