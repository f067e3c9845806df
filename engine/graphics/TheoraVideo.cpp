/*
 * Runs one film node around a decoder. The decoder is made when a name is opened, each Tick hands
 * it the volume and lets it decode, and Render draws the frames it holds. m_Decoder is the state
 * the methods share: Stop drops it and Play makes a new one when it is null. Once a Tick finds an
 * unpaused decoder finished, ReachEnd runs the script hook, posts the message and then loops,
 * holds or stops. Accompanying music goes through the application's sound manager, which may be
 * absent.
 */
#include "engine/graphics/TheoraVideo.h"

#include "engine/core/Log.h"
#include "engine/framework/Application.h"
#include "engine/framework/Message.h"
#include "engine/framework/TemplateMessageData.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/ImageFrame.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TheoraData.h"
#include "engine/script/LuaObject.h"
#include "engine/sound/SoundManager.h"

namespace KX {

namespace {

// Null when there is no main application, so callers test the result before touching the music.
SoundManager* CurrentSoundManager() {
    Application* application = Application::GetMain();
    return application ? application->GetSoundManager().get() : nullptr;
}

}  // namespace

TheoraVideo::TheoraVideo(const utf8string& fileName) : Video(fileName) {
    BindLuaClass("TheoraVideo");
    // The base Open is true only for a name that is not empty, so a node built without a name
    // starts without a decoder.
    if (Video::Open(GetFileName())) CreateDecoder();
}

TheoraVideo::~TheoraVideo() {
    if (GetCustomStream())
        if (SoundManager* sound = CurrentSoundManager()) sound->StopMusic();
}

bool TheoraVideo::CreateDecoder() {
    auto decoder = std::make_shared<TheoraData>();
    // Stored before it is opened, so m_Decoder is set even when the read fails; Play and the
    // looping branch of ReachEnd use it without testing it again.
    m_Decoder = decoder;
    if (!decoder->Open(GetFileName(), Renderer::GetApplicationRenderer())) {
        KX_LOG_WARNING("The film '%s' cannot be read; it is not played", GetFileName().c_str());
        return false;
    }
    // Such a file still counts as opened. The first Tick that finds it unpaused sees it as
    // finished, and ReachEnd goes to Stop because HasStreams is false.
    if (!decoder->HasStreams())
        KX_LOG_WARNING("The film '%s' holds neither a picture nor a sound track; it is not played",
                       GetFileName().c_str());
    // The picture's quad: the sprite's own SetClipRect would clip the node
    // (and with it the picture) to a rectangle at its parent's origin.
    GraphicsSettings::SetClipRect(
        Rectf(0.0f, 0.0f, static_cast<float>(decoder->GetVideoWidth()), static_cast<float>(decoder->GetVideoHeight())));
    return true;
}

bool TheoraVideo::Open(const utf8string& fileName) {
    if (!Video::Open(fileName)) return false;
    if (!m_Decoder) CreateDecoder();
    return true;
}

void TheoraVideo::Play() {
    if (!m_Decoder) CreateDecoder();
    SetSuspended(false);
    m_Decoder->Update();
    m_Decoder->SetPaused(false);
    if (!GetCustomStream()) return;
    if (SoundManager* sound = CurrentSoundManager()) {
        if (sound->IsStreamPaused())
            sound->SwitchStream(nullptr);
        else
            sound->SwitchStream(GetCustomStream());
    }
}

void TheoraVideo::Pause() {
    if (!m_Decoder) return;
    m_Decoder->SetPaused(true);
    SetSuspended(true);
    if (GetCustomStream())
        if (SoundManager* sound = CurrentSoundManager()) sound->SetStreamPaused(0);
}

void TheoraVideo::Stop() {
    // Without a decoder both IsPlaying and IsPaused are false and Render draws nothing. The file
    // name stays, so a later Play reads the film afresh.
    m_Decoder.reset();
    SetImage(nullptr);
    if (GetCustomStream())
        if (SoundManager* sound = CurrentSoundManager()) sound->StopMusic();
}

bool TheoraVideo::IsPlaying() const { return m_Decoder && !m_Decoder->IsPaused(); }

bool TheoraVideo::IsPaused() const { return m_Decoder && m_Decoder->IsPaused(); }

void TheoraVideo::SetVolume(float volume) {
    Video::SetVolume(volume);
    if (m_Decoder) m_Decoder->SetVolume(volume);
}

std::pair<int, int> TheoraVideo::GetVideoSize() const {
    if (!m_Decoder) return {0, 0};
    return {m_Decoder->GetVideoWidth(), m_Decoder->GetVideoHeight()};
}

void TheoraVideo::Setup(const LuaVar& description) {
    Video::Setup(description);
    iInputListener::Setup(description);
    const LuaVar file = description.IsTable() ? description.Get("file") : LuaVar();
    if (file.IsString()) Open(file.ToString());
}

void TheoraVideo::Render(Graphics& graphics) {
    if (!m_Decoder) return;
    // Copied once before the loop; the clip rectangle set for each frame then replaces the node's
    // own and spans that frame's full size.
    graphics.CopySettings(*this);
    for (const std::shared_ptr<ImageFrame>& frame : m_Decoder->GetFrames()) {
        if (!frame) continue;
        graphics.SetImageFrame(frame);
        graphics.SetClipRect(
            Rectf(0.0f, 0.0f, static_cast<float>(frame->GetFullWidth()), static_cast<float>(frame->GetFullHeight())));
        graphics.Draw();
    }
}

void TheoraVideo::Tick(int) {
    if (!m_Decoder) return;
    // CreateDecoder does not hand over the node's volume, so a decoder made after SetVolume gets
    // it here.
    m_Decoder->SetVolume(GetVolume());
    m_Decoder->Update();
    // The pause test comes first: a film held on its last picture is finished as well as paused,
    // and would otherwise reach its end again at the next tick.
    if (m_Decoder->IsPaused() || !m_Decoder->IsFinished()) return;
    ReachEnd();
}

void TheoraVideo::ReachEnd() {
    // Held: the hook may drop the node.
    const SmartPtr<GameNode> hold = HoldIfOwned(this);
    const LuaVar& table = GetTable();
    const LuaVar hook = table.IsTable() ? table.Get("onEndReached") : LuaVar();
    if (hook.IsFunction()) hook.Call(table);
    if (Application* application = Application::GetMain())
        application->PostMessage(Message(kEndReachedMessage, std::make_shared<TemplateMessageData<Video*>>(this)), 2);
    // The hook may have called Stop, which drops the decoder; then there is nothing left to loop
    // or hold.
    if (!m_Decoder) return;
    // A file with nothing to play would end again at every tick.
    if (IsLooped() && m_Decoder->HasStreams()) {
        // Replaces the finished decoder with a new one on the same file, which is how the film
        // starts over.
        CreateDecoder();
        m_Decoder->Update();
        m_Decoder->SetPaused(false);
    } else if (GetHoldLastFrame() && m_Decoder->HasStreams()) {
        // Pausing keeps the decoder, so Render can go on drawing its frames; Stop would drop it
        // and the picture with it.
        Pause();
    } else {
        Stop();
    }
}

void TheoraVideo::RegisterLuaClass(LuaState* state) {
    if (!state) return;
    // TheoraVideo names Video as its base class, so Video is registered first when this state does
    // not have it yet.
    if (!IsLuaClassDefined(state, "Video")) Video::RegisterLuaClass(state);
    LuaVar classTable = DefineLuaClass<Video>(state, "TheoraVideo", "Video");
    iInputListener::RegisterLuaMethods(classTable);
}

}  // namespace KX
