#pragma once
// Character: a level object that walks and animates. It holds its queue
// place by a weak link; the place names the character back.

#include <memory>

#include "source/cm/Object.h"

class QueuePosition;

class Character : public Object {
public:
    Character() = default;
    ~Character() override = default;

    // Links the character to the place, freeing the place it had; the same
    // place again changes nothing.
    void SetQueuePosition(const std::shared_ptr<QueuePosition>& position);
    // Drops the queue link and sets the left-queue flag to the value.
    void ResetQueueLink(bool leftQueue);
    // Once per character: makes the queue of its place rearrange.
    void LeaveQueuePosition();
    std::shared_ptr<QueuePosition> GetQueuePosition() const { return m_QueuePosition.lock(); }

private:
    // Lets go of the current place, freeing it when it still names this character.
    void DropQueueLink();

    std::weak_ptr<QueuePosition> m_QueuePosition;
    bool m_LeftQueue = false;
};
