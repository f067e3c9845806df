#pragma once
// Animation: a request to play one named frame animation on a level sprite:
// how many passes, how fast, over which frames, in which direction, what
// happens at the end and whether it runs during a story. The sprite copies
// the request into its current animation and steps it.

#include <cstdint>
#include <functional>
#include <map>

#include "engine/core/utf8string.h"
#include "engine/script/LuaVar.h"

class Animation {
public:
    enum WhenFinished : int32_t { Rewind = 0, Default = 1, Stay = 2 };
    enum PlaybackType : int32_t { Forward = 0, Reversed = 1, PingPong = 2, ReversedPingPong = 3 };
    // playDuringStory: 0 no, 1 yes, 2 not given.
    static constexpr int32_t kPlayDuringStoryUnset = 2;

    // A frame that lingers: how many ticks it holds and how many it has spent.
    struct FrozenFrame {
        int32_t holdCount = 0;
        int32_t ticksSpent = 0;
    };
    using FrozenFrames = std::map<int32_t, FrozenFrame>;

    Animation() = default;
    Animation(const KX::utf8string& name, int32_t cycles, int32_t frameTime, int32_t whenFinished,
              int32_t playbackType, bool flipped, int32_t playDuringStory, int32_t startFrame, int32_t endFrame,
              const FrozenFrames& frozenFrames = FrozenFrames());

    KX::utf8string name;
    int32_t cycles = 0;
    int32_t frameTime = -1;  // -1: not given
    int32_t whenFinished = Stay;
    int32_t playbackType = Forward;
    bool flipped = false;
    int32_t playDuringStory = kPlayDuringStoryUnset;
    int32_t startFrame = -1;  // -1: not given
    int32_t endFrame = -1;
    bool runningBackwards = false;
    FrozenFrames frozenFrames;
    KX::LuaVar onFinishedCallback;
    std::function<void()> finished;
};
