// A level sprite's tick: its timed values run out, its frame animation steps
// (frozen frames, cycle sounds, passes, holds between them, ping-pong turns,
// the end), and its overhead fades while a story runs. The base classes'
// tick is not called.

#include <algorithm>

#include "engine/sound/Sound.h"
#include "engine/sound/SoundServices.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LuaTruth.h"
#include "source/cm/objects/SpriteExt.h"

namespace {

bool RunsBackward(const Animation& animation) {
    return animation.reversed || animation.playbackType == Animation::kPlayReversed;
}

bool IsPingPong(const Animation& animation) {
    return animation.playbackType == Animation::kPingPong || animation.playbackType == Animation::kReversedPingPong;
}

int32_t FirstFrameOfPass(const Animation& animation) {
    return RunsBackward(animation) ? animation.endFrame : animation.startFrame;
}

int32_t HoldSteps(const Animation& animation, int32_t frame, int32_t& held) {
    auto it = animation.frozenFrames.find(frame);
    held = it == animation.frozenFrames.end() ? 0 : it->second.heldSteps;
    return it == animation.frozenFrames.end() ? 0 : it->second.holdSteps;
}

void PlayCycleSound(Level* level, const Animation& animation) {
    if (!level) return;
    const KX::utf8string name = level->GetAnimationSound(animation);
    if (name.IsEmpty()) return;
    if (std::shared_ptr<KX::Sound> sound = KX::GetSoundResource(nullptr, name))
        sound->PlaySample(1.0f, 0.0f, 1.0f, false);
}

}  // namespace

void SpriteExt::Tick(int elapsedMs) {
    // A finishing animation's script may drop the last other hold on us.
    const KX::SmartPtr<KX::GameNode> hold = KX::HoldIfOwned(this);
    ExpireTimedValues(elapsedMs);
    StepFrameAnimation(elapsedMs);
    FadeOverheadInStory();
}

void SpriteExt::StepFrameAnimation(int32_t elapsedMs) {
    Level* level = GetCurrentLevel();
    Animation& animation = m_CurrentAnimation;
    if (animation.playDuringStory != 1 && level && level->GetStoryCounter() > 0) return;
    if (animation.cycles == 0) return;
    if (m_HoldRemaining > 0) {
        m_HoldRemaining -= elapsedMs;
        return;
    }
    m_FrameTimeAccumulator += elapsedMs;
    while (animation.frameTime > 0 && m_FrameTimeAccumulator >= animation.frameTime) {
        m_FrameTimeAccumulator -= animation.frameTime;
        const int32_t frame = GetFrame();
        int32_t held = 0;
        const int32_t holdSteps = HoldSteps(animation, frame, held);

        // Also at the steps that hold the first frame.
        if (frame == FirstFrameOfPass(animation)) PlayCycleSound(level, animation);
        // A negative hold count holds the frame for good.
        if (holdSteps != 0 && holdSteps - held != 0) {
            animation.AdvanceFrozenFrame(frame);
            continue;
        }

        const bool backward = RunsBackward(animation);
        const int32_t next = backward ? frame - 1 : frame + 1;
        // An image without frames counts as one frame.
        const int32_t frameCount = std::max(GetFrameCount(), 1);
        SetFrame(((next % frameCount) + frameCount) % frameCount);

        const int32_t passLength = IsPingPong(animation) ? m_RangeFrameCount - 1 : m_RangeFrameCount;
        // In 64 bits: a frame range that was never resolved holds the extremes.
        const int64_t travelled = backward ? int64_t(animation.endFrame) - next : int64_t(next) - animation.startFrame;
        const bool passEnded = travelled >= passLength;
        if (IsPingPong(animation)) {
            if (!backward && next == animation.endFrame) animation.reversed = true;
            if (backward && next == animation.startFrame) animation.reversed = false;
        }
        if (passEnded) {
            if (animation.cycles > 0 && --animation.cycles == 0) {
                if (IsPingPong(animation)) animation.reversed = !animation.reversed;
                FinishCycleAnimation();
                return;
            }
            m_HoldRemaining = level ? level->GetAnimationHoldDuration(animation) : 0;
            SetFrame(FirstFrameOfPass(animation));
        }
        // A frame held c steps shows c + 1 steps when first reached, then c.
        if (holdSteps > 0) {
            animation.ResetFrozenFrame(frame);
            animation.AdvanceFrozenFrame(frame);
        }
    }
}

void SpriteExt::FadeOverheadInStory() {
    if (!m_Overhead) return;
    float alpha = 1.0f;
    Level* level = GetCurrentLevel();
    if (level && level->IsInStory() && !IsTrue(m_Overhead->GetTable().Get("showDuringStory")))
        alpha = level->GetActiveTimeFactor();
    m_Overhead->SetAlpha(alpha);
}
