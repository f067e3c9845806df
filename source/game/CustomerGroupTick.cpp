// The group's frame: its members, the counter delay, its timers, the moves
// its state makes on its own, its mood and the retried enqueue.

#include "source/game/CustomerGroup.h"

void CustomerGroup::Tick(int) {}

bool CustomerGroup::PruneCustomers() { return true; }

void CustomerGroup::ShowMenu(int) {}
