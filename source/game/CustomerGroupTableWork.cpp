// The group's side of a work task at its table.

#include "source/game/CustomerGroup.h"

bool CustomerGroup::OnTableWorkStart(WorkTask*) { return true; }
