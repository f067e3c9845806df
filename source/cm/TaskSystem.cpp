/*
 * Only names the node; its other behaviour comes from KX::GameNode.
 */
#include "source/cm/TaskSystem.h"

TaskSystem::TaskSystem() : KX::GameNode(KX::utf8string("TASKSYSTEM")) {}

TaskSystem::~TaskSystem() = default;
