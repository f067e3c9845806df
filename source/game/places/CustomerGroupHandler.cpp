/*
 * Gives each handler slot a default that ignores its arguments, so a place overrides only the
 * slots it takes part in and the callers need no check for the others. Slots without a result do
 * nothing; those with one return a fixed answer.
 */
#include "source/game/places/CustomerGroupHandler.h"

CustomerGroupHandler::~CustomerGroupHandler() = default;

void CustomerGroupHandler::OnGroupAdded(CustomerGroup*) {}
// Answers true although nothing is queued, so a caller does not see the group as still lacking its
// places.
bool CustomerGroupHandler::Enqueue(CustomerGroup*) { return true; }
int32_t CustomerGroupHandler::GetMaxGroupSize() { return 0; }
void CustomerGroupHandler::Reserved1(CustomerGroup*) {}
// False tells the caller that the group was not sent on and is still where it was.
bool CustomerGroupHandler::AdmitGroup(CustomerGroup*) { return false; }
void CustomerGroupHandler::StartLookout(CustomerGroup*) {}
bool CustomerGroupHandler::FindTable(CustomerGroup*, bool) { return false; }
void CustomerGroupHandler::OnPatienceExpired(CustomerGroup*) {}
void CustomerGroupHandler::OnCustomerWaiting(Customer*) {}
void CustomerGroupHandler::PlaceCustomer(Customer*, const Target&) {}
void CustomerGroupHandler::StartPaying(Customer*) {}
void CustomerGroupHandler::OnGroupArrived(CustomerGroup*) {}
void CustomerGroupHandler::SeatGroup(CustomerGroup*) {}
void CustomerGroupHandler::Reserved2(CustomerGroup*) {}
void CustomerGroupHandler::PlayOrderAnimation(CustomerGroup*, bool) {}
void CustomerGroupHandler::Reserved3(CustomerGroup*) {}
void CustomerGroupHandler::ContinueAfterOrder(CustomerGroup*) {}
bool CustomerGroupHandler::Reserved4(CustomerGroup*) { return true; }
void CustomerGroupHandler::OnGroupLeaving(CustomerGroup*) {}
void CustomerGroupHandler::AwardQuickBonus(CustomerGroup*, bool) {}
