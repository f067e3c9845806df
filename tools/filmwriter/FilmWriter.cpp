/*
 * Encodes pictures with Theora and a generated tone with Vorbis, and interleaves both as pages of
 * one Ogg file. WriteFilm sets up the wanted encoders, writes all headers, then goes frame by
 * frame: a picture becomes 4:2:0 planes, the planes become packets, and Writer puts the packets'
 * pages into the file. The sound of the same stretch of time follows each picture. The flag `ok`
 * carries a failure past the remaining steps to the clean-up at the end, which runs for every film
 * whose file was opened.
 */
#include "tools/filmwriter/FilmWriter.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace KX::Tools {

namespace {

struct Colour {
    unsigned char y, cb, cr;
};
// Studio-range red, green, blue and white.
constexpr Colour kQuarters[4] = {{81, 90, 240}, {145, 54, 34}, {41, 240, 110}, {235, 128, 128}};

class Writer {
public:
    explicit Writer(FILE* file) : m_File(file) {}
    // With flush, everything waiting is written even if it fills only part of a page; without it,
    // pages come out once libogg has gathered enough for them. False on a short write.
    bool Pages(ogg_stream_state& stream, bool flush) {
        ogg_page page;
        while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
            if (std::fwrite(page.header, 1, page.header_len, m_File) != size_t(page.header_len)) return false;
            if (std::fwrite(page.body, 1, page.body_len, m_File) != size_t(page.body_len)) return false;
        }
        return true;
    }

private:
    // Borrowed: WriteFilm opens and closes it.
    FILE* m_File;
};

struct Planes {
    std::vector<unsigned char> y, cb, cr;
};

// A 4:2:0 frame, grey around the picture area.
Planes GreyFrame(const FilmSpec& spec) {
    Planes planes;
    planes.y.assign(size_t(spec.frameWidth) * spec.frameHeight, 128);
    planes.cb.assign(size_t(spec.frameWidth / 2) * (spec.frameHeight / 2), 128);
    planes.cr.assign(planes.cb.size(), 128);
    return planes;
}

// The quarters of the picture area.
Planes QuarterPicture(const FilmSpec& spec, int pictureWidth, int pictureHeight) {
    Planes planes = GreyFrame(spec);
    for (int y = 0; y < spec.frameHeight; ++y)
        for (int x = 0; x < spec.frameWidth; ++x) {
            const int px = x - spec.pictureX;
            const int py = y - spec.pictureY;
            if (px < 0 || py < 0 || px >= pictureWidth || py >= pictureHeight) continue;
            // Row times two plus column: in a 64 x 48 picture, px = 40 and py = 10 give index 1,
            // green.
            const Colour& c = kQuarters[(py >= pictureHeight / 2 ? 2 : 0) + (px >= pictureWidth / 2 ? 1 : 0)];
            planes.y[size_t(y) * spec.frameWidth + x] = c.y;
            // Colour planes have half the width and height, so one pixel of each 2 x 2 block, the
            // one at even frame coordinates, sets the block's sample.
            if (x % 2 == 0 && y % 2 == 0) {
                planes.cb[size_t(y / 2) * (spec.frameWidth / 2) + x / 2] = c.cb;
                planes.cr[size_t(y / 2) * (spec.frameWidth / 2) + x / 2] = c.cr;
            }
        }
    return planes;
}

// The clamp comes before the cast, as a value outside 0 to 255 would wrap around in a byte.
unsigned char Byte(double value) { return static_cast<unsigned char>(std::lround(std::clamp(value, 0.0, 255.0))); }

// A picture of the picture area's size in studio-range YCbCr (ITU-R
// BT.601), as the engine's player reads it back; each colour difference
// sample is the mean of the pixels of its 2 x 2 block inside the picture.
Planes ConvertedPicture(const FilmSpec& spec, const RgbPicture& picture) {
    Planes planes = GreyFrame(spec);
    const int chromaWidth = spec.frameWidth / 2;
    std::vector<double> cb(planes.cb.size(), 0.0), cr(planes.cb.size(), 0.0);
    std::vector<int> count(planes.cb.size(), 0);
    for (int py = 0; py < picture.height; ++py)
        for (int px = 0; px < picture.width; ++px) {
            const int x = px + spec.pictureX, y = py + spec.pictureY;
            if (x >= spec.frameWidth || y >= spec.frameHeight) continue;
            const unsigned char* rgb = &picture.rgb[(size_t(py) * picture.width + px) * 3];
            const double r = rgb[0], g = rgb[1], b = rgb[2];
            // The three weights add up to 219, so white gives 16 + 219 = 235 and black gives 16.
            planes.y[size_t(y) * spec.frameWidth + x] = Byte(16.0 + (65.481 * r + 128.553 * g + 24.966 * b) / 255.0);
            const size_t c = size_t(y / 2) * chromaWidth + x / 2;
            // Pure red adds about 90.2 here and 240 to cr, which matches the red of kQuarters.
            // Grey of any brightness adds 128 to both.
            cb[c] += 128.0 + (-37.797 * r - 74.203 * g + 112.0 * b) / 255.0;
            cr[c] += 128.0 + (112.0 * r - 93.786 * g - 18.214 * b) / 255.0;
            ++count[c];
        }
    // A block cut by the picture's edge may hold only one or two pixels, so the sum is divided by
    // the number really added. Blocks without a pixel keep their grey.
    for (size_t c = 0; c < count.size(); ++c)
        if (count[c]) {
            planes.cb[c] = Byte(cb[c] / count[c]);
            planes.cr[c] = Byte(cr[c] / count[c]);
        }
    return planes;
}

bool Fail(std::string* error, const char* reason) {
    if (error) *error = reason;
    return false;
}

}  // namespace

bool WriteFilm(const std::string& path, const FilmSpec& spec, std::string* error) {
    // The rate is checked here too, because samplesPerFrame is divided by it below.
    if (spec.frameWidth % 16 || spec.frameHeight % 16 || spec.framesPerSecond <= 0)
        return Fail(error, "the coded size must be a multiple of 16");
    // A size of 0 takes what the offset leaves: a frame 64 wide with pictureX = 8 gives a picture
    // 56 wide.
    const int pictureWidth = spec.pictureWidth > 0 ? spec.pictureWidth : spec.frameWidth - spec.pictureX;
    const int pictureHeight = spec.pictureHeight > 0 ? spec.pictureHeight : spec.frameHeight - spec.pictureY;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return Fail(error, "cannot create the file");
    Writer writer(file);
    bool ok = true;

    th_info info;
    th_info_init(&info);
    th_enc_ctx* encoder = nullptr;
    ogg_stream_state video;
    if (spec.video) {
        info.frame_width = spec.frameWidth;
        info.frame_height = spec.frameHeight;
        info.pic_width = pictureWidth;
        info.pic_height = pictureHeight;
        info.pic_x = spec.pictureX;
        info.pic_y = spec.pictureY;
        info.colorspace = TH_CS_UNSPECIFIED;
        info.pixel_fmt = TH_PF_420;
        info.fps_numerator = spec.framesPerSecond;
        info.fps_denominator = 1;
        info.aspect_numerator = info.aspect_denominator = 1;
        info.quality = 63;
        info.keyframe_granule_shift = 6;
        encoder = th_encode_alloc(&info);
        if (!encoder) ok = Fail(error, "the picture settings are refused");
        // Initialised even if the encoder was refused, since the clean-up depends on spec.video
        // alone. The serial number must differ from that of the sound, as it tells the streams'
        // pages apart.
        ogg_stream_init(&video, 1);
    }

    const bool sound = spec.audioChannels > 0;
    vorbis_info vorbis;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state audio;
    if (sound) {
        vorbis_info_init(&vorbis);
        if (vorbis_encode_init_vbr(&vorbis, spec.audioChannels, spec.audioRate, 0.1f) != 0)
            ok = Fail(error, "the sound settings are refused");
        vorbis_comment_init(&comment);
        vorbis_analysis_init(&dsp, &vorbis);
        vorbis_block_init(&dsp, &block);
        ogg_stream_init(&audio, 2);
    }

    // Every stream's first page comes before any other page.
    ogg_packet packet;
    th_comment theoraComment;
    th_comment_init(&theoraComment);
    if (ok && encoder) {
        // The first call yields Theora's identification header, which the flush puts on a page of
        // its own.
        if (th_encode_flushheader(encoder, &theoraComment, &packet) > 0) ogg_stream_packetin(&video, &packet);
        ok = writer.Pages(video, true);
    }
    if (ok && sound) {
        ogg_packet identity, comments, codebooks;
        // One call gives all three Vorbis headers. Only the identification header goes out now;
        // the other two wait in the stream until the remaining Theora headers are written.
        vorbis_analysis_headerout(&dsp, &comment, &identity, &comments, &codebooks);
        ogg_stream_packetin(&audio, &identity);
        ok = writer.Pages(audio, true);
        ogg_stream_packetin(&audio, &comments);
        ogg_stream_packetin(&audio, &codebooks);
    }
    if (ok && encoder) {
        while (th_encode_flushheader(encoder, &theoraComment, &packet) > 0) ogg_stream_packetin(&video, &packet);
        ok = writer.Pages(video, true);
    }
    // Flushed so that the sound data starts on a fresh page, as Vorbis in Ogg requires.
    if (ok && sound) ok = writer.Pages(audio, true);

    // Without a frame source every frame is the same, so the quarters are drawn once.
    const Planes quarters = spec.pictures ? Planes() : QuarterPicture(spec, pictureWidth, pictureHeight);
    // At 44100 samples and 10 frames a second, each frame brings 4410 samples.
    const int samplesPerFrame = spec.audioRate / spec.framesPerSecond;
    long sampleIndex = 0;
    for (int frame = 0; ok && frame < spec.frames; ++frame) {
        const bool last = frame + 1 == spec.frames;
        if (encoder) {
            Planes drawn;
            if (spec.pictures) {
                const RgbPicture picture = spec.pictures(frame);
                // ConvertedPicture indexes rgb by the picture's width and height without further
                // checks, so the sizes must agree first.
                if (picture.width != pictureWidth || picture.height != pictureHeight ||
                    picture.rgb.size() != size_t(pictureWidth) * pictureHeight * 3) {
                    ok = Fail(error, "a frame is not the size of the picture");
                    break;
                }
                drawn = ConvertedPicture(spec, picture);
            }
            const Planes& planes = spec.pictures ? drawn : quarters;
            th_ycbcr_buffer buffer;
            buffer[0] = {spec.frameWidth, spec.frameHeight, spec.frameWidth,
                         const_cast<unsigned char*>(planes.y.data())};
            buffer[1] = {spec.frameWidth / 2, spec.frameHeight / 2, spec.frameWidth / 2,
                         const_cast<unsigned char*>(planes.cb.data())};
            buffer[2] = {spec.frameWidth / 2, spec.frameHeight / 2, spec.frameWidth / 2,
                         const_cast<unsigned char*>(planes.cr.data())};
            if (th_encode_ycbcr_in(encoder, buffer) != 0) ok = Fail(error, "a picture is refused");
            while (ok && th_encode_packetout(encoder, last ? 1 : 0, &packet) > 0) ogg_stream_packetin(&video, &packet);
            ok = ok && writer.Pages(video, last);
        }
        if (ok && sound) {
            float** pcm = vorbis_analysis_buffer(&dsp, samplesPerFrame);
            // sampleIndex runs on across frames, so the sine has no jump where one frame's samples
            // meet the next.
            for (int i = 0; i < samplesPerFrame; ++i, ++sampleIndex)
                for (int c = 0; c < spec.audioChannels; ++c)
                    pcm[c][i] = 0.25f * float(std::sin(2.0 * M_PI * 440.0 * double(sampleIndex) / spec.audioRate));
            vorbis_analysis_wrote(&dsp, samplesPerFrame);
            // Writing zero samples tells Vorbis that the sound has ended, so the blocks below
            // include the remainder and the end mark.
            if (last) vorbis_analysis_wrote(&dsp, 0);
            // Vorbis blocks do not line up with film frames: one round may give several blocks or
            // none.
            while (vorbis_analysis_blockout(&dsp, &block) == 1) {
                vorbis_analysis(&block, nullptr);
                vorbis_bitrate_addblock(&block);
                while (vorbis_bitrate_flushpacket(&dsp, &packet)) ogg_stream_packetin(&audio, &packet);
            }
            ok = writer.Pages(audio, last);
        }
    }

    th_comment_clear(&theoraComment);
    // Only what was initialised is cleared. In the sound branch vorbis_info goes last, because the
    // encoder state refers to it.
    if (spec.video) {
        if (encoder) th_encode_free(encoder);
        ogg_stream_clear(&video);
    }
    th_info_clear(&info);
    if (sound) {
        ogg_stream_clear(&audio);
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&dsp);
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&vorbis);
    }
    // Buffered bytes may reach the disk only on closing, so a full disk can first show here. An
    // earlier failure keeps its own reason.
    if (std::fclose(file) != 0 && ok) ok = Fail(error, "the file cannot be completed");
    return ok;
}

}  // namespace KX::Tools
