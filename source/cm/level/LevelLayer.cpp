/*
 * Defines LevelLayer's destructor out of line, with no cleanup of its own.
 */
#include "source/cm/level/LevelLayer.h"

LevelLayer::~LevelLayer() = default;
