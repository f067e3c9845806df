/*
 * Supplies the layer's destructor, which adds nothing to the default member-wise destruction.
 */
#include "source/cm/LevelLayer.h"

LevelLayer::~LevelLayer() = default;
