/*
 * Holds what a film node keeps apart from decoding, namely its file name and accompanying stream,
 * and binds the class for scripts. Play, Pause and Stop are left to the derived class, so the
 * script's pause switch, Hide and Show end up in its overrides. The bound functions work through a
 * Video pointer and reach the same overrides.
 */
#include "engine/graphics/Video.h"

#include "engine/framework/Application.h"
#include "engine/io/ResourceManager.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaWrapper.h"
#include "engine/sound/SoundStream.h"

namespace KX {

Video::Video(const utf8string& fileName) : m_FileName(fileName) { BindLuaClass("Video"); }

Video::~Video() = default;

bool Video::Open(const utf8string& fileName) {
    // TheoraVideo calls this with GetFileName(), a reference to m_FileName itself; the address
    // test skips assigning the string to itself.
    if (&fileName != &m_FileName) m_FileName = fileName;
    return !m_FileName.IsEmpty();
}

void Video::SetCustomStream(const utf8string& streamName) {
    Application* application = Application::GetMain();
    ResourceManager* resources = application ? application->GetResourceManager().get() : nullptr;
    // Without an application or resource manager the stream becomes null, which also drops one set
    // earlier.
    m_CustomStream = resources ? resources->GetStream(streamName) : nullptr;
}

void Video::SetPausedFromScript(bool paused) {
    if (paused)
        Pause();
    else
        Play();
}

void Video::Hide(bool pauseToo) {
    // Visibility and playback are separate: with pauseToo false the node is hidden but not paused.
    SetVisible(false);
    if (pauseToo) Pause();
}

void Video::Show(bool playToo) {
    SetVisible(true);
    if (playToo) Play();
}

void Video::RegisterLuaClass(LuaState* state) {
    if (!state) return;
    // Assigning false to "paused" calls Play, not just a flag change. "looped" and "customStream"
    // get only a setter here.
    LuaClassBinder<Video> bind(state, DefineLuaClass<Sprite>(state, "Video", "Sprite"));
    bind.Getter("playing", [](Video* self) { return self->IsPlaying(); })
        .Getter("paused", [](Video* self) { return self->IsPaused(); })
        .Getter("volume", [](Video* self) { return static_cast<double>(self->GetVolume()); })
        .Getter("fileName", [](Video* self) { return self->GetFileName(); })
        .Getter("holdLastFrame", [](Video* self) { return self->GetHoldLastFrame(); })
        .Setter("paused", [](Video* self, bool paused) { self->SetPausedFromScript(paused); })
        .Setter("volume", [](Video* self, double volume) { self->SetVolume(static_cast<float>(volume)); })
        .Setter("looped", [](Video* self, bool looped) { self->SetLooped(looped); })
        .Setter("customStream", [](Video* self, const utf8string& name) { self->SetCustomStream(name); })
        .Setter("holdLastFrame", [](Video* self, bool hold) { self->SetHoldLastFrame(hold); })
        .Method("open", [](Video* self, const utf8string& name) { return self->Open(name); })
        .Method("play", [](Video* self) { self->Play(); })
        .Method("pause", [](Video* self) { self->Pause(); })
        .Method("stop", [](Video* self) { self->Stop(); })
        .Method("hide", [](Video* self, bool pauseToo) { self->Hide(pauseToo); })
        .Method("show", [](Video* self, bool playToo) { self->Show(playToo); });
}

}  // namespace KX
