#pragma once
// The states of a table (and of every seat derived from it): the numbers the
// code keeps and the names scripts read and write, in one table.

#include <cstdint>

#include "engine/core/utf8string.h"

namespace TableState {

constexpr int32_t Empty = 0;
constexpr int32_t Occupied = 1;
constexpr int32_t Busy = 2;
constexpr int32_t Dirty = 3;

// Indexed by the state.
inline const char* const kNames[] = {"empty", "occupied", "busy", "dirty", nullptr};

// The script name of a state; empty outside the four.
inline KX::utf8string NameOf(int32_t state) {
    return state >= Empty && state <= Dirty ? KX::utf8string(kNames[state]) : KX::utf8string();
}

}  // namespace TableState
