#pragma once
// Texts shared by the seating, helper and special objects: the states of the
// gesture and untidy groups, and the spotlight frame types.

#include "engine/core/utf8string.h"

// The gesture group keeps its own copy of the carer group's hiding state.
namespace GestureCustomerGroupState {

inline const KX::utf8string HidingGesture("HidingGesture");

}  // namespace GestureCustomerGroupState

namespace UntidyCustomerGroupState {

inline const KX::utf8string Playing("Playing");

}  // namespace UntidyCustomerGroupState

// The spotlight's frame types by index. Its script method names a type, and
// the first equal name (exact comparison) gives the index; a name that
// matches none selects nothing.
inline const KX::utf8string kFocus9SliceTypes[] = {
    KX::utf8string("Focus"),
    KX::utf8string("Angel"),
    KX::utf8string("Devil"),
    KX::utf8string("Custom"),
};
