/*
 * Turns an output kind into a device count or a new output, which the caller owns and must still
 * start.
 */
#include "engine/sound/fsound/AudioOutput.h"

#include "engine/sound/fsound/OutputCapture.h"
#include "engine/sound/fsound/OutputNull.h"
#include "engine/sound/fsound/OutputSdl.h"

namespace KX {
namespace fsound {

int CountOutputDevices(OutputKind kind) {
    if (kind == OutputKind::None) return 0;
    return kind == OutputKind::Sdl ? OutputSdl::CountDevices() : 1;
}

std::unique_ptr<AudioOutput> CreateOutput(OutputKind kind) {
    switch (kind) {
        case OutputKind::None:
        // None still yields a usable object, although CountOutputDevices reports 0 devices for it.
        case OutputKind::Null: return std::make_unique<OutputNull>();
        case OutputKind::Capture: return std::make_unique<OutputCapture>();
        default: return std::make_unique<OutputSdl>();
    }
}

}  // namespace fsound
}  // namespace KX
