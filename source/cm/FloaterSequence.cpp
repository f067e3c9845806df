#include "source/cm/FloaterSequence.h"

#include "engine/modifiers/Modifier.h"
#include "source/cm/BonusFloater.h"

FloaterSequence::FloaterSequence() {}

FloaterSequence::~FloaterSequence() = default;

void FloaterSequence::AddFloater(const KX::SmartPtr<BonusFloater>&, int) {}

void FloaterSequence::Start(const std::shared_ptr<KX::Modifier>&) {}

void MarkReadyForRemove(KX::GameNode*) {}
