#pragma once
// KX::TheoraVideo: the engine's film player, the one KX::Video. It plays an
// Ogg file with a Theora picture and, optionally, a Vorbis sound track, read
// through the content archives. The picture is decoded on the main thread in
// the node's tick; the sound goes to the sound layer's mixer in blocks. The
// picture follows the sound's clock when there is sound, the millisecond
// clock otherwise. At the end the script hook "onEndReached" runs, the message
// 1793 is posted, and the film loops, holds its last picture or stops. A file
// that holds nothing to play ends once and stops. Scripts create it as the
// class "TheoraVideo" (base "Video") with the film under "file".

#include <memory>
#include <utility>

#include "engine/core/Factory.h"
#include "engine/framework/iInputListener.h"
#include "engine/graphics/Video.h"

namespace KX {

class TheoraData;

class TheoraVideo : public Video, public iInputListener {
public:
    static constexpr int kEndReachedMessage = 1793;

    // Opens the film at once when a name is given.
    explicit TheoraVideo(const utf8string& fileName = utf8string());
    ~TheoraVideo() override;

    void Render(Graphics& graphics) override;
    void Tick(int elapsedMs) override;
    bool Open(const utf8string& fileName) override;
    void Play() override;
    void Pause() override;
    void Stop() override;
    bool IsPlaying() const override;
    bool IsPaused() const override;
    void SetVolume(float volume) override;
    void Setup(const LuaVar& description) override;
    bool IsInputListener() const override { return true; }
    bool OnMouseLeftDown(const MouseMessageData&) override { return false; }

    // The picture's width and height; (0, 0) without a film.
    std::pair<int, int> GetVideoSize() const;
    // A new decoder for the file name; false when the file cannot be read.
    bool CreateDecoder();
    TheoraData* GetDecoder() const { return m_Decoder.get(); }

    class TheoraVideoFactory;
    static void RegisterLuaClass(LuaState* state);

private:
    // The hook, the message, then looping, holding or stopping.
    void ReachEnd();

    std::shared_ptr<TheoraData> m_Decoder;
};

// Registered under "TheoraVideo".
class TheoraVideo::TheoraVideoFactory : public FactoryFor<TheoraVideo> {};

}  // namespace KX
