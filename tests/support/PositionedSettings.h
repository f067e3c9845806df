#pragma once
// Render state with a position, as a sprite hands it to the drawing context:
// what tests and benchmarks of the drawing context draw with. Header-only, as
// the support library itself does not link the graphics library.

#include "engine/graphics/GraphicsSettings.h"

namespace KX {
namespace test {

class PositionedSettings : public GraphicsSettings {
public:
    float x = 0.0f;
    float y = 0.0f;
    float GetOriginX() const override { return x; }
    float GetOriginY() const override { return y; }
};

}  // namespace test
}  // namespace KX
