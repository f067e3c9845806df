/*
 * Gives the abstract window's virtual destructor its one definition.
 */
#include "engine/framework/GameWindowAbstract.h"

namespace KX {

GameWindowAbstract::~GameWindowAbstract() = default;

}  // namespace KX
