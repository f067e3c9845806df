#pragma once
// The steps that the places seating patients from a queue share: which line
// a group joins, how large a group the heroine's tray lets in, and what a
// group does as it arrives at its table.

#include <cstdint>

namespace KX {
class LuaVar;
}
class CustomerGroup;
class Queue;

// The lowest-index line with room for `size` among the empty lines behind
// the last taken one; -1 for none.
int32_t ChooseQueueLine(const Queue& queue, int32_t size);

// `size`, cut to the hero's tray unless the station's script table sets
// "traySizeDeterminesCustomerGroupSize" to false.
int32_t LimitGroupSizeByTray(const KX::LuaVar& stationTable, int32_t size);

// An arriving group leaves when it comes angry to a level that sends such
// groups away, waits at a table that is not empty yet, and otherwise is to
// sit down: true only then.
bool SitsDownOnArrival(CustomerGroup* group);
