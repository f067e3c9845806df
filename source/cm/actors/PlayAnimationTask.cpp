/*
 * Starts an animation on the actor's sprite and decides when the task around it is over. Setup and
 * the Lua properties fill m_Animation, OnStart hands it to the sprite and may ask for a looping
 * sound, and UpdateTimer checks first the task's timer and then, if waiting, the sprite. Finish
 * and cancel share StopLoop so that the sound does not outlast the task. An actor that is not a
 * SpriteExt is accepted, and the sprite steps are then skipped.
 */
#include "source/cm/actors/PlayAnimationTask.h"

#include <climits>

#include "engine/core/NumberFormat.h"
#include "engine/graphics/Image.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/actors/Actor.h"
#include "source/cm/level/LuaTruth.h"
#include "source/cm/objects/SpriteExt.h"

namespace {

// The frame time that stretches the animation over the task's duration.
constexpr int32_t kCalculateFrameTime = -2;
// Cycle count of an animation without end. Code that needs a finite animation tests for cycles
// above zero, which this value fails.
constexpr int32_t kEndless = -1;

}  // namespace

PlayAnimationTask::PlayAnimationTask() {
    BindLuaClass("PlayAnimationTask");
    // A negative frame means not set: GetFrameCount then counts from frame 1 and up to the image's
    // last frame.
    m_Animation.startFrame = -1;
    m_Animation.endFrame = -1;
}

PlayAnimationTask::~PlayAnimationTask() = default;

SpriteExt* PlayAnimationTask::GetSprite() const { return dynamic_cast<SpriteExt*>(GetActor()); }

bool PlayAnimationTask::OnStart() {
    const KX::LuaVar& table = GetTable();
    const KX::LuaVar modifyShadow = table.Get("modifyShadow");
    // Runs before the sprite check, so the script function is called for any kind of actor.
    if (IsTrue(modifyShadow)) modifyShadow.Call(table);

    SpriteExt* sprite = GetSprite();
    if (!sprite) return true;
    sprite->PlayAnimation(m_Animation);
    // A clear flag leaves a flip the sprite already had.
    if (m_Animation.flipped) sprite->SetFlipHorizontal(true);
    const int32_t duration = GetTimer().GetDuration();
    // Stretching needs a positive duration, the "calculate" frame time and a finite number of
    // cycles, as an endless animation has no total length to fit.
    if (duration > 0 && m_Animation.frameTime == kCalculateFrameTime && m_Animation.cycles > 0)
        sprite->SetAnimationDuration(duration);
    if (!m_LoopSound.IsEmpty()) {
        KX::LuaState* state = table.GetState();
        KX::LuaVar request = KX::LuaVar::NewTableOn(state);
        request["sound"] = KX::LuaVar::FromString(state, m_LoopSound);
        // Volume, pan and pitch are passed on as the task's table holds them; one that is nil
        // there stays absent from the request.
        request["volume"] = table.Get("volume");
        request["pan"] = table.Get("pan");
        request["pitch"] = table.Get("pitch");
        // The loop is started through the sprite's Lua function, while StopLoop ends it through
        // the C++ method.
        sprite->GetTable()["loopSample"].CallMethod1(request);
    }
    return true;
}

bool PlayAnimationTask::UpdateTimer(int ms) {
    // The result is ignored because expiry alone does not end the task; the call is needed to
    // advance the time compared below.
    Task::UpdateTimer(ms);
    const Timer& timer = GetTimer();
    // With a duration of 500, a time of 480 keeps the task running and 500 goes on to the wait
    // check. A duration of zero or less never holds the task here.
    if (timer.GetDuration() >= 0 && timer.GetTime() < timer.GetDuration()) return false;
    // An animation that loops without end does not hold the task.
    SpriteExt* sprite = m_Wait ? GetSprite() : nullptr;
    // Looks at what the sprite is playing now, not at m_Animation, so an animation started by
    // someone else in the meantime is waited for too.
    return !(sprite && sprite->GetCurrentAnimation().cycles > 0);
}

void PlayAnimationTask::StopLoop() {
    SpriteExt* sprite = GetSprite();
    // Another task may have started a loop of its own on the sprite since.
    if (sprite && !m_LoopSound.IsEmpty() && sprite->GetLoopSampleName() == m_LoopSound) sprite->StopLoopSample();
}

void PlayAnimationTask::OnFinish() { StopLoop(); }

void PlayAnimationTask::OnCancel() { StopLoop(); }

bool PlayAnimationTask::OnSkip() {
    if (SpriteExt* sprite = GetSprite()) sprite->FinishCycleAnimation();
    return true;
}

void PlayAnimationTask::Setup(const KX::LuaVar& description) {
    Task::Setup(description);
    m_Animation.Setup(description);
}

// Frames count from 1 and both ends are included. In an image of 10 frames, start 3 and end 7 give
// 5; an end of 12 lies beyond the image and falls back to 10.
int PlayAnimationTask::GetFrameCount() const {
    SpriteExt* sprite = GetSprite();
    // The conditional yields a temporary shared_ptr, which the const reference keeps alive until
    // the method returns.
    const std::shared_ptr<KX::Image>& image = sprite ? sprite->GetImage() : nullptr;
    const int total = image ? image->GetFrameCount() : 1;
    const int last = m_Animation.endFrame >= 0 && m_Animation.endFrame <= total ? m_Animation.endFrame : total;
    const int first = m_Animation.startFrame >= 0 ? m_Animation.startFrame : 1;
    return last - first + 1;
}

float PlayAnimationTask::GetDuration() const {
    // For example, 10 frames, 2 cycles and a frame time of 40 give 800.
    return static_cast<float>(GetFrameCount() * m_Animation.cycles * m_Animation.frameTime);
}

void PlayAnimationTask::RegisterLuaClass(KX::LuaState* state) {
    using P = PlayAnimationTask;
    KX::LuaClassBinder<P> binder(state, KX::DefineLuaClass<Task>(state, "PlayAnimationTask", "Task"));
    binder.Property(
        "animation", [](P* t) { return t->m_Animation.animation; },
        [](P* t, const KX::utf8string& name) { t->m_Animation.animation = name; });
    binder.Property(
        "cycles", [](P* t) { return t->m_Animation.cycles; },
        [](P* t, const KX::LuaVar& value) {
            // Anything but a number, nil included, makes the animation endless.
            t->m_Animation.cycles = value.IsNumber() ? KX::TruncateToInt(value.ToNumber()) : kEndless;
        });
    binder.Property(
        "frameTime", [](P* t) { return t->m_Animation.frameTime; },
        [](P* t, const KX::LuaVar& value) {
            if (value.IsNumber())
                t->m_Animation.frameTime = KX::TruncateToInt(value.ToNumber());
            else
                t->m_Animation.frameTime = value.EqualsString("calculate") ? kCalculateFrameTime : -1;
        });
    binder.Property(
        "whenFinished", [](P* t) { return KX::utf8string(Animation::kWhenFinishedNames[t->m_Animation.whenFinished]); },
        [](P* t, const KX::LuaVar& value) {
            const int index = value.IsString() ? value.ToOption(Animation::kWhenFinishedNames) : -1;
            // An unknown name or a non-string keeps the earlier setting, since the getter uses the
            // value as an array index.
            if (index >= 0) t->m_Animation.whenFinished = index;
        });
    binder.Property(
        "reversed",
        [](P* t) { return t->m_Animation.reversed || t->m_Animation.playbackType == Animation::kPlayReversed; },
        [](P* t, bool reversed) {
            // Writes the same field as the "playbackType" setter, so the later of the two
            // assignments decides the type.
            t->m_Animation.playbackType = reversed ? Animation::kPlayReversed : Animation::kPlayDefault;
        });
    binder.Setter("playbackType", [](P* t, const KX::LuaVar& value) {
        if (!value.IsString() && !value.IsNumber()) return;
        const KX::utf8string name = value.AsString();
        if (name.IsEmpty()) return;
        t->m_Animation.playbackType = Animation::ParsePlaybackType(name);
        if (t->m_Animation.playbackType == Animation::kReversedPingPong) t->m_Animation.reversed = true;
    });
    binder.Setter("startFrame", [](P* t, int32_t frame) { t->m_Animation.startFrame = frame; });
    binder.Setter("endFrame", [](P* t, int32_t frame) { t->m_Animation.endFrame = frame; });
    binder.Property(
        "playDuringStory",
        [](P* t) -> KX::LuaVar {
            if (t->m_Animation.playDuringStory == Animation::kStoryUnset) return KX::LuaVar();
            return KX::LuaVar::FromBool(t->GetTable().GetState(), t->m_Animation.playDuringStory != 0);
        },
        [](P* t, const KX::LuaVar& value) {
            // Three states are kept: nil restores unset, while true and false store 1 and 0. The
            // getter maps unset back to nil.
            t->m_Animation.playDuringStory = value.HasValue() ? (value.ToBoolean() ? 1 : 0) : Animation::kStoryUnset;
        });
    binder.Property("wait", &P::IsWaiting, &P::SetWait);
    binder.Property("loopSound", &P::GetLoopSound, &P::SetLoopSound);
    binder.Getter("frameCount", &P::GetFrameCount);
    // Reading gives the animation's computed length, but writing sets the task's timer, so a
    // script does not read back what it wrote.
    binder.Property("duration", &P::GetDuration, [](P* t, int32_t duration) { t->GetTimer().SetDuration(duration); });
    binder.Property(
        "onFinishedCallback", [](P* t) { return t->m_Animation.onFinishedCallback; },
        [](P* t, const KX::LuaVar& value) { t->m_Animation.onFinishedCallback = value; });
    binder.Method("setInfinite", [](P* t) { t->m_Animation.cycles = kEndless; });
}
