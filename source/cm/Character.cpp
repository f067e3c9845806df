#include "source/cm/Character.h"

#include "source/cm/Queue.h"
#include "source/cm/QueuePosition.h"

void Character::DropQueueLink() {
    const std::shared_ptr<QueuePosition> old = m_QueuePosition.lock();
    m_QueuePosition.reset();
    if (old && old->GetOccupant() == this) old->ClearOccupant();
}

void Character::SetQueuePosition(const std::shared_ptr<QueuePosition>& position) {
    if (position && position == m_QueuePosition.lock()) return;
    DropQueueLink();
    m_QueuePosition = position;
    if (position) position->SetOccupant(this);
}

void Character::ResetQueueLink(bool leftQueue) {
    m_LeftQueue = leftQueue;
    DropQueueLink();
}

void Character::LeaveQueuePosition() {
    if (m_LeftQueue) return;
    m_LeftQueue = true;
    const std::shared_ptr<QueuePosition> position = m_QueuePosition.lock();
    if (position && position->GetQueue()) position->GetQueue()->Rearrange();
}
