// The group's side of a work task at its table.

#include "source/game/patients/CustomerGroup.h"

// Work at the table starts a hand-over as work at a member does.
bool CustomerGroup::OnTableWorkStart(WorkTask* task) { return OnWorkStart(task); }
