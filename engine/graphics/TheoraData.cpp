/*
 * Plays an Ogg film with Theora pictures and Vorbis sound. Open reads the headers, sets up the
 * decoders and starts the sound stream; Update, called repeatedly, then decodes ahead until one
 * picture waits and both sound blocks are full, and shows the picture when its time has come. The
 * clock follows the sound frames handed out by the stream callback, or plain milliseconds when
 * there is no sound. Only m_Audio is used by the callback's thread, under its own lock.
 */
#include "engine/graphics/TheoraData.h"

#include <algorithm>

#include "engine/framework/Application.h"
#include "engine/graphics/ImageData.h"
#include "engine/graphics/ImageFrame.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TheoraColour.h"
#include "engine/io/ArchiveFile.h"
#include "engine/io/OpenDataFile.h"
#include "engine/platform/Time.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/fsound/FSound.h"

namespace KX {

namespace {

// Theora header results: above 0 a header, 0 the first picture, below 0 an error.
bool IsTheoraHeader(int result) { return result > 0; }

}  // namespace

// The tables must exist before ConvertFrame calls TheoraPixel. Later films cost only the check
// that they are built.
TheoraData::TheoraData() { PrepareTheoraColourTables(); }

TheoraData::~TheoraData() { Close(); }

// An even offset cancels out and leaves the frame size rounded up to even: 640 with offset 8 gives
// 648 - 8 = 640. An odd offset widens an even size by 2: 640 with offset 5 gives 646 - 4 = 642.
int TheoraData::VideoSize(int frameSize, int pictureOffset) {
    return ((frameSize + pictureOffset + 1) & ~1) - (pictureOffset & ~1);
}

// m_Frames is not touched, so images made for an earlier film stay in use. With 0 channels m_Audio
// takes no samples and serves silence.
void TheoraData::Reset() {
    m_HasVideo = m_HasAudio = m_AudioEnded = m_VideoEnded = m_Paused = m_FirstFrameShown = false;
    m_FrameReady = false;
    m_FrameTime = 0.0;
    m_VideoWidth = m_VideoHeight = 0;
    m_PauseTime = 0;
    m_Volume = 1.0f;
    m_Audio.Reset(0);
}

// Moves one chunk of the file into libogg's buffer. False means that nothing more came, or that no
// file is open.
bool TheoraData::ReadChunk() {
    if (!m_File) return false;
    char* buffer = ogg_sync_buffer(&m_Sync, kChunkBytes);
    const size_t read = m_File->Read(buffer, 1, kChunkBytes);
    ogg_sync_wrote(&m_Sync, static_cast<long>(read));
    return read > 0;
}

// The page is offered to both streams; libogg refuses a page whose serial number is not the
// stream's own, so it ends up in the right one.
void TheoraData::FeedPage(ogg_page& page) {
    if (m_HasVideo) ogg_stream_pagein(&m_TheoraStream, &page);
    if (m_HasAudio) ogg_stream_pagein(&m_VorbisStream, &page);
}

// Works in two steps: the opening pages show which streams exist, then each chosen stream is read
// up to its third header. The first Theora and the first Vorbis stream are taken, others are
// dropped.
bool TheoraData::ReadHeaders() {
    ogg_packet packet;
    int theoraHeaders = 0;
    int vorbisHeaders = 0;
    // The streams begin with their first pages; the first other page ends them.
    bool beginnings = true;
    while (beginnings && ReadChunk()) {
        while (ogg_sync_pageout(&m_Sync, &m_Page) > 0) {
            if (!ogg_page_bos(&m_Page)) {
                // This page has already left m_Sync, so it must be fed now or its header packets
                // would be lost.
                FeedPage(m_Page);
                beginnings = false;
                break;
            }
            ogg_stream_state test;
            ogg_stream_init(&test, ogg_page_serialno(&m_Page));
            ogg_stream_pagein(&test, &m_Page);
            const bool hasPacket = ogg_stream_packetout(&test, &packet) > 0;
            if (hasPacket && !m_HasVideo &&
                IsTheoraHeader(th_decode_headerin(&m_TheoraInfo, &m_TheoraComment, &m_Setup, &packet))) {
                // The struct copy hands the stream's buffers to the member, so test must not be
                // cleared here. Only a stream that nobody takes is cleared below.
                m_TheoraStream = test;
                m_HasVideo = true;
                theoraHeaders = 1;
            } else if (hasPacket && !m_HasAudio &&
                       vorbis_synthesis_headerin(&m_VorbisInfo, &m_VorbisComment, &packet) == 0) {
                m_VorbisStream = test;
                m_HasAudio = true;
                vorbisHeaders = 1;
            } else {
                ogg_stream_clear(&test);
            }
        }
    }
    while ((m_HasVideo && theoraHeaders < 3) || (m_HasAudio && vorbisHeaders < 3)) {
        int result = 0;
        // A result of 0 means the stream needs another page, a negative one a gap in the data. A
        // gap or a bad header drops this stream alone, and the other can still play.
        while (m_HasVideo && theoraHeaders < 3 && (result = ogg_stream_packetout(&m_TheoraStream, &packet)) != 0) {
            if (result < 0 || !IsTheoraHeader(th_decode_headerin(&m_TheoraInfo, &m_TheoraComment, &m_Setup, &packet))) {
                ogg_stream_clear(&m_TheoraStream);
                m_HasVideo = false;
                break;
            }
            ++theoraHeaders;
        }
        while (m_HasAudio && vorbisHeaders < 3 && (result = ogg_stream_packetout(&m_VorbisStream, &packet)) != 0) {
            if (result < 0 || vorbis_synthesis_headerin(&m_VorbisInfo, &m_VorbisComment, &packet) != 0) {
                ogg_stream_clear(&m_VorbisStream);
                m_HasAudio = false;
                break;
            }
            ++vorbisHeaders;
        }
        if (!((m_HasVideo && theoraHeaders < 3) || (m_HasAudio && vorbisHeaders < 3))) break;
        // Pages already buffered are used up before more of the file is read.
        if (ogg_sync_pageout(&m_Sync, &m_Page) > 0) {
            FeedPage(m_Page);
        } else if (!ReadChunk()) {
            // The file ended inside the headers: nothing can play.
            if (m_HasVideo) ogg_stream_clear(&m_TheoraStream);
            if (m_HasAudio) ogg_stream_clear(&m_VorbisStream);
            m_HasVideo = m_HasAudio = false;
            break;
        }
    }
    return m_HasVideo || m_HasAudio;
}

// False means only that the file could not be opened. Whether there is anything to play shows in
// m_HasVideo and m_HasAudio.
bool TheoraData::Open(const utf8string& fileName, Renderer* renderer) {
    Close();
    Reset();
    m_File = OpenDataFile(Application::GetMain(), fileName);
    if (!m_File) return false;
    ogg_sync_init(&m_Sync);
    th_info_init(&m_TheoraInfo);
    th_comment_init(&m_TheoraComment);
    vorbis_info_init(&m_VorbisInfo);
    vorbis_comment_init(&m_VorbisComment);
    // From here on Close has library state to release.
    m_SyncReady = true;
    ReadHeaders();

    if (m_HasVideo) {
        m_Decoder = th_decode_alloc(&m_TheoraInfo, m_Setup);
        if (!m_Decoder) {
            ogg_stream_clear(&m_TheoraStream);
            m_HasVideo = false;
        }
    }
    if (m_HasVideo) {
        // Level 0 switches the decoder's post-processing off.
        int level = 0;
        th_decode_ctl(m_Decoder, TH_DECCTL_SET_PPLEVEL, &level, sizeof level);
        m_VideoWidth = VideoSize(static_cast<int>(m_TheoraInfo.frame_width), static_cast<int>(m_TheoraInfo.pic_x));
        m_VideoHeight = VideoSize(static_cast<int>(m_TheoraInfo.frame_height), static_cast<int>(m_TheoraInfo.pic_y));
        // An image kept from an earlier film is used whatever its size; ConvertFrame limits itself
        // to the smaller of the two.
        if (m_Frames.IsEmpty() && renderer) {
            std::shared_ptr<ImageData> image =
                renderer->CreateImageData("TheoraVideo1", 3, m_VideoWidth, m_VideoHeight, RGBA_32_8888, 0, true);
            if (image) m_Frames.PushBack(std::make_shared<ImageFrame>(image));
        }
    }
    // The setup data is needed only to create the decoder, and is freed even if there is no video.
    if (m_Setup) {
        th_setup_free(m_Setup);
        m_Setup = nullptr;
    }
    if (m_HasAudio) StartAudio();
    return true;
}

void TheoraData::StartAudio() {
    vorbis_synthesis_init(&m_VorbisDsp, &m_VorbisInfo);
    vorbis_block_init(&m_VorbisDsp, &m_VorbisBlock);
    m_VorbisReady = true;
    // Must come before the stream starts, as the callback may run at once. Until Update or
    // SetPaused sets the playable flag it gets silence.
    m_Audio.Reset(m_VorbisInfo.channels);
    if (SoundManager::audioAvailable) {
        const unsigned mode = FSoundMode::Raw | FSoundMode::Bits16 | FSoundMode::Signed |
                              (m_VorbisInfo.channels == 1 ? FSoundMode::Mono : FSoundMode::Stereo);
        // The stream asks for buffers of exactly one block, so that a callback uses up what Append
        // has filled.
        m_Stream = FSOUND_Stream_Create(&TheoraData::FillAudioStream, TheoraAudioBlocks::kBytes, mode,
                                        static_cast<int>(m_VorbisInfo.rate), this);
        if (m_Stream) m_Channel = FSOUND_Stream_Play(FSoundChannel::Free, m_Stream);
    }
    if (m_Stream && m_Channel >= 0) return;
    // No channel to play on: the picture runs on the millisecond clock alone.
    if (m_Stream) FSOUND_Stream_Close(m_Stream);
    m_Stream = nullptr;
    m_Channel = 0;
    // The sound decoder is taken down again in full, so that Update neither waits for sound nor
    // decodes it.
    vorbis_block_clear(&m_VorbisBlock);
    vorbis_dsp_clear(&m_VorbisDsp);
    m_VorbisReady = false;
    ogg_stream_clear(&m_VorbisStream);
    m_HasAudio = false;
    m_Audio.Reset(0);
}

void TheoraData::Close() {
    // The stream callback reads this object: it goes first.
    if (m_Stream) FSOUND_Stream_Close(m_Stream);
    m_Stream = nullptr;
    m_Channel = 0;
    // Makes repeated calls harmless, and covers an object that never opened a film.
    if (!m_SyncReady) return;
    if (m_HasVideo) ogg_stream_clear(&m_TheoraStream);
    if (m_Decoder) th_decode_free(m_Decoder);
    m_Decoder = nullptr;
    if (m_Setup) th_setup_free(m_Setup);
    m_Setup = nullptr;
    th_comment_clear(&m_TheoraComment);
    th_info_clear(&m_TheoraInfo);
    if (m_VorbisReady) {
        // libvorbis wants this order: the block before the synthesis state, and the info structure
        // last.
        vorbis_block_clear(&m_VorbisBlock);
        vorbis_dsp_clear(&m_VorbisDsp);
        m_VorbisReady = false;
    }
    if (m_HasAudio) ogg_stream_clear(&m_VorbisStream);
    vorbis_comment_clear(&m_VorbisComment);
    vorbis_info_clear(&m_VorbisInfo);
    ogg_sync_clear(&m_Sync);
    m_SyncReady = false;
    m_File.reset();
    // The flags stay until the next opening: the node reads the end from them.
}

// Film time in seconds. In stereo at 44100 Hz, ten blocks handed out are 40960 frames or 0.929 s;
// 20 ms after the last callback the clock reads 0.949 s. The milliseconds smooth the steps between
// callbacks.
double TheoraData::Clock(uint64_t nowMs) {
    uint64_t origin = m_Audio.GetClockOrigin();
    // An origin of 0 means that the clock has not started, so this first call starts it.
    if (origin == 0) {
        origin = nowMs;
        m_Audio.SetClockOrigin(origin);
    }
    if (m_Paused) return m_PauseTime > origin ? static_cast<double>(m_PauseTime - origin) / 1000.0 : 0.0;
    const double sinceOrigin = nowMs >= origin ? static_cast<double>(nowMs - origin) / 1000.0 : 0.0;
    if (m_HasAudio && GetSampleRate() > 0)
        return static_cast<double>(m_Audio.GetSamplesHandedOut()) / GetSampleRate() + sinceOrigin;
    return sinceOrigin;
}

// Each pass moves sound and picture one step on, and reads more of the file only when one of them
// has run dry. The number of passes is limited so that a single call cannot go on without end.
void TheoraData::Update() {
    if (!m_SyncReady) return;
    const double t = Clock(GetTimeMs());
    ogg_packet packet;
    bool stop = false;
    for (int pass = 0; pass < kMaxPasses && !stop; ++pass) {
        if ((!m_HasVideo || m_FrameReady) && (!m_HasAudio || m_Audio.FullBlocks() >= 2)) break;
        bool audioNeedsData = false;
        bool videoNeedsData = false;
        if (m_HasAudio && m_Audio.FullBlocks() < 2) {
            float** pcm = nullptr;
            const int ready = vorbis_synthesis_pcmout(&m_VorbisDsp, &pcm);
            if (ready > 0) {
                // Only the frames that Append took are marked as read. The rest stay in the
                // decoder until a block is free.
                vorbis_synthesis_read(&m_VorbisDsp, m_Audio.Append(pcm, ready));
            } else if (ogg_stream_packetout(&m_VorbisStream, &packet) > 0) {
                if (vorbis_synthesis(&m_VorbisBlock, &packet) == 0)
                    vorbis_synthesis_blockin(&m_VorbisDsp, &m_VorbisBlock);
            } else {
                audioNeedsData = true;
            }
        }
        if (m_HasVideo && !m_FrameReady) {
            if (ogg_stream_packetout(&m_TheoraStream, &packet) > 0) {
                // Only some packets carry a position; the others have -1, and the decoder counts
                // on by itself.
                if (packet.granulepos >= 0)
                    th_decode_ctl(m_Decoder, TH_DECCTL_SET_GRANPOS, &packet.granulepos, sizeof packet.granulepos);
                ogg_int64_t granule = 0;
                if (th_decode_packetin(m_Decoder, &packet, &granule) >= 0) {
                    m_FrameTime = th_granule_time(m_Decoder, granule);
                    // A picture that is already late is decoded, because later ones build on it,
                    // but not kept. At t = 0.50 one timed 0.48 is passed over and one timed 0.52
                    // waits.
                    m_FrameReady = m_FrameTime >= t;
                }
            } else {
                videoNeedsData = true;
            }
        }
        if (!audioNeedsData && !videoNeedsData) continue;
        bool gotPage = false;
        // Reads on until at least one page is complete, since a page can span several chunks.
        for (;;) {
            while (ogg_sync_pageout(&m_Sync, &m_Page) > 0) {
                FeedPage(m_Page);
                gotPage = true;
            }
            if (gotPage || !ReadChunk()) break;
        }
        if (gotPage) continue;
        // Reached only when the file gives no more pages. What the streams still hold may yet need
        // further passes.
        const int full = m_Audio.FullBlocks();
        m_VideoEnded = !m_HasVideo || (videoNeedsData && !m_FrameReady);
        m_AudioEnded = !m_HasAudio || (audioNeedsData && full == 0);
        // Stops once each side is either out of data or has its fill. If the sound has run dry
        // while picture packets remain, the loop goes on for the picture.
        stop = (!m_HasVideo || videoNeedsData || m_FrameReady) && (!m_HasAudio || audioNeedsData || full >= 2);
    }
    // Tells Serve to keep counting time once the sound is over, so that remaining pictures still
    // come due.
    m_Audio.SetEnded(m_AudioEnded);

    // The first picture is shown without waiting for its time, because the sound is held back
    // until it is there. Later ones wait for the clock.
    if (m_FrameReady && (!m_FirstFrameShown || t >= m_FrameTime)) {
        ConvertFrame();
        m_FrameReady = false;
        m_FirstFrameShown = true;
    }
    m_Audio.SetPlayable(m_HasAudio && !m_Paused && (!m_HasVideo || m_FirstFrameShown));
    if (m_Stream) {
        SoundManager* sound = Application::GetMain() ? Application::GetMain()->GetSoundManager().get() : nullptr;
        const float level = m_Volume * (sound ? sound->GetSoundVolume() : 1.0f) * 255.0f;
        // The level is cut to a whole number: full film volume at half sound volume gives 127.5,
        // so 127.
        FSOUND_SetVolume(m_Channel, std::clamp(static_cast<int>(level), 0, 255));
    }
}

void TheoraData::ConvertFrame() {
    th_ycbcr_buffer planes;
    if (!m_Decoder || th_decode_ycbcr_out(m_Decoder, planes) != 0) return;
    const int format = m_TheoraInfo.pixel_fmt;
    // 4:2:0 halves the chroma planes both ways, 4:2:2 only across, and 4:4:4 not at all.
    const int chromaShiftX = format == TH_PF_444 ? 0 : 1;
    const int chromaShiftY = format == TH_PF_420 ? 1 : 0;
    if (format != TH_PF_420 && format != TH_PF_422 && format != TH_PF_444) return;
    const int left = static_cast<int>(m_TheoraInfo.pic_x);
    const int top = static_cast<int>(m_TheoraInfo.pic_y);
    for (const std::shared_ptr<ImageFrame>& frame : m_Frames) {
        const std::shared_ptr<ImageData> image = frame ? frame->GetImageData() : nullptr;
        if (!image || !image->Lock(Lockable::kWrite | Lockable::kDiscard)) continue;
        uint8_t* pixels = image->GetPixels();
        const size_t pitch = image->GetStride();
        // The picture may reach past the coded planes (odd offsets): only
        // what the planes hold is read.
        const int width = std::min(
            {m_VideoWidth, static_cast<int>(image->GetWidth()), planes[0].width - left, static_cast<int>(pitch / 4)});
        const int height = std::min({m_VideoHeight, static_cast<int>(image->GetHeight()), planes[0].height - top});
        for (int y = 0; pixels && y < height; ++y) {
            const unsigned char* luma = planes[0].data + static_cast<ptrdiff_t>(top + y) * planes[0].stride + left;
            // The offset is added before the shift, so chroma stays in step with luma. With left =
            // 1 and halved columns, x = 0 reads luma column 1 and chroma column 0, while x = 1
            // reads columns 2 and 1.
            const int chromaRow = (top + y) >> chromaShiftY;
            const unsigned char* cb = planes[1].data + static_cast<ptrdiff_t>(chromaRow) * planes[1].stride;
            const unsigned char* cr = planes[2].data + static_cast<ptrdiff_t>(chromaRow) * planes[2].stride;
            uint32_t* out = reinterpret_cast<uint32_t*>(pixels + static_cast<size_t>(y) * pitch);
            for (int x = 0; x < width; ++x) {
                const int chromaColumn = (left + x) >> chromaShiftX;
                out[x] = TheoraPixel(luma[x], cb[chromaColumn], cr[chromaColumn]);
            }
        }
        image->Unlock();
    }
}

void TheoraData::SetPaused(bool paused) {
    // A repeated call must not move m_PauseTime or shift the origin twice.
    if (paused == m_Paused) return;
    const uint64_t now = GetTimeMs();
    if (paused) {
        m_PauseTime = now;
    } else if (!m_HasAudio) {
        // Moves the origin on by the length of the pause. With origin 1000, a pause at 5000 and a
        // return at 8000 it becomes 4000, and the film goes on at 4 s.
        m_Audio.SetClockOrigin(m_Audio.GetClockOrigin() + (now - m_PauseTime));
    }
    m_Paused = paused;
    m_Audio.SetPlayable(m_HasAudio && !m_Paused && (!m_HasVideo || m_FirstFrameShown));
    if (m_Stream) FSOUND_SetPaused(m_Channel, paused);
}

// Runs on the mixer thread. The user data is the object that StartAudio passed in, which is why
// Close shuts the stream before anything else.
bool TheoraData::FillAudioStream(FSOUND_STREAM*, void* buffer, int length, void* userData) {
    if (!SoundManager::audioAvailable) return true;
    static_cast<TheoraData*>(userData)->m_Audio.Serve(buffer, length, GetTimeMs());
    return true;
}

}  // namespace KX
