#pragma once
// KX::TheoraData: one opened film: the Ogg reader, the Theora and Vorbis
// decoders, the picture the node draws and the sound blocks the sound layer's
// stream pulls. Decoding runs on the main thread in Update; the stream
// callback only touches the sound blocks.

#include <ogg/ogg.h>
#include <theora/theoradec.h>
#include <vorbis/codec.h>

#include <cstdint>
#include <memory>

#include "engine/core/KXVector.h"
#include "engine/core/utf8string.h"
#include "engine/graphics/TheoraAudioBlocks.h"

struct FSOUND_STREAM;

namespace KX {

class ArchiveFile;
class ImageFrame;
class Renderer;

class TheoraData {
public:
    static constexpr int kChunkBytes = 4096;
    static constexpr int kMaxPasses = 999;

    TheoraData();
    // Closes the sound stream before anything it reads goes.
    ~TheoraData();
    TheoraData(const TheoraData&) = delete;
    TheoraData& operator=(const TheoraData&) = delete;

    // Reads the headers of the film through the content archives and makes
    // the picture; false when the file cannot be read. A file with neither
    // stream opens with nothing to play.
    bool Open(const utf8string& fileName, Renderer* renderer);
    void Close();
    // Decodes what the clock asks for and shows the picture when its time came.
    void Update();
    void SetPaused(bool paused);
    // The clock in seconds at nowMs, as Update reads it.
    double Clock(uint64_t nowMs);

    bool HasVideo() const { return m_HasVideo; }
    bool HasAudio() const { return m_HasAudio; }
    bool IsPaused() const { return m_Paused; }
    // Every stream there is has ended; a film with neither stream has too.
    bool IsFinished() const { return !(m_HasVideo && !m_VideoEnded) && !(m_HasAudio && !m_AudioEnded); }
    bool HasStreams() const { return m_HasVideo || m_HasAudio; }
    int GetVideoWidth() const { return m_VideoWidth; }
    int GetVideoHeight() const { return m_VideoHeight; }
    double GetFrameTime() const { return m_FrameTime; }
    int GetSampleRate() const { return m_HasAudio ? static_cast<int>(m_VorbisInfo.rate) : 0; }
    int GetChannels() const { return m_HasAudio ? m_VorbisInfo.channels : 0; }
    const KXVector<std::shared_ptr<ImageFrame>>& GetFrames() const { return m_Frames; }
    TheoraAudioBlocks& GetAudioBlocks() { return m_Audio; }
    void SetVolume(float volume) { m_Volume = volume; }
    int GetChannel() const { return m_Channel; }

    // The sound layer's stream callback; the user data is the TheoraData.
    static bool FillAudioStream(FSOUND_STREAM* stream, void* buffer, int length, void* userData);

    // The picture size Theora gives for a frame size and picture offset.
    static int VideoSize(int frameSize, int pictureOffset);

private:
    // Reads one chunk of the file into the sync state; false at its end.
    bool ReadChunk();
    // Feeds a page to every chosen stream.
    void FeedPage(ogg_page& page);
    bool ReadHeaders();
    void StartAudio();
    void ConvertFrame();
    void Reset();

    std::shared_ptr<ArchiveFile> m_File;
    ogg_sync_state m_Sync{};
    ogg_page m_Page{};
    ogg_stream_state m_VorbisStream{};
    ogg_stream_state m_TheoraStream{};
    th_info m_TheoraInfo{};
    th_comment m_TheoraComment{};
    th_setup_info* m_Setup = nullptr;
    th_dec_ctx* m_Decoder = nullptr;
    vorbis_info m_VorbisInfo{};
    vorbis_comment m_VorbisComment{};
    vorbis_dsp_state m_VorbisDsp{};
    vorbis_block m_VorbisBlock{};
    bool m_HasVideo = false;
    bool m_HasAudio = false;
    bool m_AudioEnded = false;
    bool m_VideoEnded = false;
    bool m_Paused = false;
    bool m_FirstFrameShown = false;
    bool m_SyncReady = false;
    bool m_VorbisReady = false;
    uint64_t m_PauseTime = 0;
    KXVector<std::shared_ptr<ImageFrame>> m_Frames;
    bool m_FrameReady = false;
    double m_FrameTime = 0.0;
    int m_VideoWidth = 0;
    int m_VideoHeight = 0;
    TheoraAudioBlocks m_Audio;
    FSOUND_STREAM* m_Stream = nullptr;
    int m_Channel = 0;
    float m_Volume = 1.0f;
};

}  // namespace KX
