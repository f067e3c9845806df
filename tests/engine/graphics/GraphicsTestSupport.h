#pragma once
// Shared pieces of the drawing-context tests: the recording renderer, render
// state with a position, and a log capture.

#include "tests/support/LogCapture.h"
#include "tests/support/PositionedSettings.h"
#include "tests/support/RecordingRenderer.h"

namespace KX {
namespace test {

using TestSupport::LogCapture;

}  // namespace test
}  // namespace KX
