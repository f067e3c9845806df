// How a group moves from state to state: the script hooks around every
// change and the group's own behaviour on entering each state.

#include "source/game/CustomerGroup.h"

void CustomerGroup::SetState(const KX::utf8string& state) {
    if (state == m_State) return;
    m_PreviousState = m_State;
    m_State = state;
}

void CustomerGroup::OnStateLeave(const KX::utf8string&) {}

void CustomerGroup::OnStateEnter(const KX::utf8string& state) { EnterState(state); }

void CustomerGroup::EnterState(const KX::utf8string&) {}

void CustomerGroup::OnInitialized() {}
