#include "source/cm/Animation.h"

namespace {
// A start or end frame of 0 means the same as none given.
int32_t FrameOrUnset(int32_t frame) { return frame == 0 ? -1 : frame; }
}  // namespace

Animation::Animation(const KX::utf8string& name_, int32_t cycles_, int32_t frameTime_, int32_t whenFinished_,
                     int32_t playbackType_, bool flipped_, int32_t playDuringStory_, int32_t startFrame_,
                     int32_t endFrame_, const FrozenFrames& frozenFrames_)
    : name(name_),
      cycles(cycles_),
      frameTime(frameTime_),
      whenFinished(whenFinished_),
      playbackType(playbackType_),
      flipped(flipped_),
      playDuringStory(playDuringStory_),
      startFrame(FrameOrUnset(startFrame_)),
      endFrame(FrameOrUnset(endFrame_)),
      frozenFrames(frozenFrames_) {}
