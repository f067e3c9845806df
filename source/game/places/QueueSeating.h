#pragma once
// The steps that the places seating patients from a queue share: which line
// a group joins, how large a group the heroine's tray lets in, and what a
// group does as it arrives at its table.

#include <cstdint>

#include "engine/core/utf8string.h"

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

// Whether a table of the level serves the place class (an empty class and
// "table" both mean the plain tables).
bool TableServesPlaceClass(const KX::utf8string& tablePlace, const KX::utf8string& placeClass);

// The largest group the level's tables of the place class seat, a free one
// first, cut to the tray: only a table with more chairs than every earlier
// match counts, for the free maximum too, so the answer follows the order of
// the tables.
int32_t LargestGroupForTables(const KX::LuaVar& stationTable, const KX::utf8string& placeClass);

// An arriving group leaves when it comes angry to a level that sends such
// groups away, waits at a table that is not empty yet, and otherwise is to
// sit down: true only then.
bool SitsDownOnArrival(CustomerGroup* group);
