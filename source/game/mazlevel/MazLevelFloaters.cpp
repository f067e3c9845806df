// The level's general floater builders.

#include "source/cm/FloaterSequence.h"
#include "source/game/mazlevel/MazLevel.h"

KX::SmartPtr<FloaterSequence> MazLevel::CreateFloaterById(const KX::LuaVar&) { return {}; }

KX::SmartPtr<FloaterSequence> MazLevel::CreateFloater(const KX::LuaVar&) { return {}; }

KX::SmartPtr<FloaterSequence> MazLevel::CreateTextFloater(const KX::utf8string&, float, float) { return {}; }

KX::SmartPtr<FloaterSequence> MazLevel::StartFloaterSequence() { return {}; }

void MazLevel::TrackFloaterSequence(const KX::SmartPtr<FloaterSequence>&) {}
