#pragma once
// The state texts that characters store in their state field and compare with
// (exact, case-sensitive). Walking tasks set "idle" and "walking"; a new
// patient starts "idle"; a group leaving the room sets "leaving" on its
// patients.

#include "engine/core/utf8string.h"

namespace CharacterState {

inline const KX::utf8string Idle("idle");
inline const KX::utf8string Walking("walking");
inline const KX::utf8string Leaving("leaving");

}  // namespace CharacterState
