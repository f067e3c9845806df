// Films: the colour conversion, the sound blocks between the decoder and the
// mixer, picture sizes, the clocks, the ends (loop, hold, stop, nothing to
// play), the Lua class, and a film of ours drawn under the virtual display.

#include "engine/graphics/TheoraVideo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/framework/GameNode.h"
#include "engine/framework/TaskRender.h"
#include "engine/graphics/ImageData.h"
#include "engine/graphics/ImageFrame.h"
#include "engine/graphics/TheoraAudioBlocks.h"
#include "engine/graphics/TheoraColour.h"
#include "engine/graphics/TheoraData.h"
#include "engine/platform/Time.h"
#include "engine/script/LuaState.h"
#include "tests/support/GLWindow.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScriptTestState.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WindowRenderer.h"
#include "tools/filmwriter/CameraMove.h"
#include "tools/filmwriter/FilmWriter.h"

namespace KX {
namespace {

using Tools::FilmSpec;

TEST(TheoraColour, StudioRangeGivesBlackWhiteAndRedAsRGBABytes) {
    // The tables are filled before the first TheoraPixel call, whose results are looked up from
    // them.
    PrepareTheoraColourTables();
    // Luma runs from 16 to 235 and chroma is neutral at 128. For 235 the exact result is (235 -
    // 16) * 255 / 219 = 255, but the expected byte is 254. Red adds about 1.164 * (81 - 16) +
    // 1.596 * (240 - 128) = 254.4, which is cut to 254, while blue goes just past 255 and is held
    // there.
    const struct {
        int y, cb, cr;
        uint8_t rgba[4];
    } cases[] = {
        {16, 128, 128, {0, 0, 0, 255}},
        {235, 128, 128, {254, 254, 254, 255}},
        {81, 90, 240, {254, 0, 0, 255}},
        {41, 240, 110, {0, 0, 255, 255}},
    };
    for (const auto& c : cases) {
        const uint32_t pixel = TheoraPixel(c.y, c.cb, c.cr);
        uint8_t bytes[4];
        // Copying the bytes out checks the order in memory (red, green, blue, alpha), which
        // shifting the integer would not do.
        std::memcpy(bytes, &pixel, 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(bytes[i], c.rgba[i]) << c.y << "," << c.cb << "," << c.cr << " byte " << i;
    }
}

// Sample frames of one value per channel, planar as the decoder gives them.
struct Pcm {
    // The planes point into the vectors of data, which is why they are collected after data has
    // its final size. Resizing data later, or copying the struct, would leave planes pointing at
    // the wrong samples.
    Pcm(int channels, int frames, float value) : data(channels, std::vector<float>(frames, value)) {
        for (auto& channel : data) planes.push_back(channel.data());
    }
    std::vector<std::vector<float>> data;
    std::vector<float*> planes;
};

TEST(TheoraAudioBlocks, ACallbackCountsOneBlockOfSampleFramesAndPlaysItConverted) {
    // A block holds 8192 samples over all channels: 4096 frames in stereo or 8192 in mono. Values
    // outside -1 to 1 are clamped before scaling by 32767, so 1.5 gives 32767 and -2.0 gives
    // -32767; 0.5 gives 16383.5, cut to 16383.
    const struct {
        int channels;
        int frames;
        float value;
        int16_t sample;
    } cases[] = {{2, 4096, 1.5f, 32767}, {1, 8192, -2.0f, -32767}, {2, 4096, 0.5f, 16383}};
    for (const auto& c : cases) {
        TheoraAudioBlocks blocks;
        blocks.Reset(c.channels);
        Pcm pcm(c.channels, c.frames + 10, c.value);
        // Ten frames more than a block are offered, but Append stops at the block's end and
        // returns what it took. The caller has to offer the rest again.
        EXPECT_EQ(blocks.Append(pcm.planes.data(), c.frames + 10), c.frames);
        EXPECT_EQ(blocks.FullBlocks(), 1);
        blocks.SetPlayable(true);
        // The buffer starts at 7, a value no case expects, so samples that Serve leaves alone
        // would show up.
        std::vector<int16_t> out(TheoraAudioBlocks::kSamples, 7);
        blocks.Serve(out.data(), TheoraAudioBlocks::kBytes, 5000);
        EXPECT_EQ(blocks.GetSamplesHandedOut(), c.frames) << c.channels;
        // The time given to the first callback that plays a block becomes the origin from which
        // the film's clock counts.
        EXPECT_EQ(blocks.GetClockOrigin(), 5000u);
        EXPECT_EQ(out.front(), c.sample);
        EXPECT_EQ(out.back(), c.sample);
        // Serving the block has used it up.
        EXPECT_EQ(blocks.FullBlocks(), 0);
    }
}

TEST(TheoraAudioBlocks, WithoutAFullBlockOrBeforeItMayPlayTheCallbackPlaysSilenceAndCountsNothing) {
    TheoraAudioBlocks blocks;
    blocks.Reset(2);
    Pcm pcm(2, 100, 0.5f);
    // 100 frames are far from the 4096 that fill a stereo block, so although playing is allowed
    // the callback has nothing complete to play. Neither the sample count nor the clock origin may
    // move, or the film's clock would run ahead of its sound.
    blocks.Append(pcm.planes.data(), 100);
    blocks.SetPlayable(true);
    std::vector<int16_t> out(TheoraAudioBlocks::kSamples, 7);
    blocks.Serve(out.data(), TheoraAudioBlocks::kBytes, 5000);
    EXPECT_EQ(out.front(), 0);
    EXPECT_EQ(blocks.GetSamplesHandedOut(), 0);
    EXPECT_EQ(blocks.GetClockOrigin(), 0u);

    Pcm more(2, 5000, 0.5f);
    // 100 + 5000 frames pass the 4096 mark once, so one block is full. As playing is not allowed
    // yet, the callback must leave it in the queue.
    blocks.Append(more.planes.data(), 5000);
    blocks.SetPlayable(false);
    // Filled with 7 again, since the silence of the previous call would hide a callback that
    // writes nothing.
    out.assign(out.size(), 7);
    blocks.Serve(out.data(), TheoraAudioBlocks::kBytes, 6000);
    EXPECT_EQ(out.front(), 0);
    EXPECT_EQ(blocks.GetSamplesHandedOut(), 0);
    EXPECT_EQ(blocks.FullBlocks(), 1);
    // An ended track counts on with silence.
    blocks.SetPlayable(true);
    // The first call plays the waiting block and counts 4096 frames. The second finds no full
    // block, but as the track has ended it counts another 4096 frames of silence: 8192 in all.
    // Without this the clock would stand still and pictures after the end of the sound would never
    // come due.
    blocks.Serve(out.data(), TheoraAudioBlocks::kBytes, 7000);
    blocks.SetEnded(true);
    blocks.Serve(out.data(), TheoraAudioBlocks::kBytes, 8000);
    EXPECT_EQ(blocks.GetSamplesHandedOut(), 2 * 4096);
    EXPECT_EQ(out.front(), 0);
}

// Films written into a folder of their own, on a clock the test moves.
class Films : public ::testing::Test {
protected:
    Films() {
        // The time source captures this fixture and reads its clock, so time stands still unless a
        // test moves it.
        SetTimeSource([this] { return now; });
        TheoraVideo::RegisterLuaClass(lua.State());
    }
    // The time source refers to this object and must be removed before the object goes.
    ~Films() override { SetTimeSource(nullptr); }

    // Writes the film into the test's own folder and returns its path. A failed write marks the
    // test as failed but does not stop it, so the path comes back either way.
    std::string Film(const std::string& name, const FilmSpec& spec) {
        const std::string path = folder / name;
        std::string error;
        EXPECT_TRUE(Tools::WriteFilm(path, spec, &error)) << error;
        return path;
    }
    // Ten pictures a second, three of them.
    std::string ShortFilm() {
        FilmSpec spec;
        spec.frames = 3;
        return Film("short.ogv", spec);
    }
    // Moves the clock before each tick, so that the tick sees the time it is told has passed. Only
    // whole steps of 20 ms are run: 600 gives 30 ticks, and 150 would give 7 ticks, or 140 ms.
    void Run(TheoraVideo& video, int ms) {
        for (int i = 0; i < ms / 20; ++i) {
            now += 20;
            video.Tick(20);
        }
    }
    // Reads a Lua global shared by the films that Counted makes, so one film's ends must be
    // checked before the next film is created.
    int EndsSeen() { return static_cast<int>(lua.Run("return ends").ToNumber()); }
    SmartPtr<TheoraVideo> Counted(const std::string& path) {
        SmartPtr<TheoraVideo> video(new TheoraVideo(path));
        // Starts the count afresh for this film. The handler is attached after the constructor has
        // run, so only ends reported from then on are counted.
        lua.Run("ends = 0");
        video->GetTable()["onEndReached"] = lua.Run("return function(self) ends = ends + 1 end");
        return video;
    }

    uint64_t now = 100000;
    KX::Test::TempFolder folder{"kx_films"};
    KX::Test::ScriptTestState lua;
};

TEST_F(Films, ThePictureSizeFollowsTheFrameAndItsOffset) {
    FilmSpec plain;
    plain.frameWidth = 320;
    plain.frameHeight = 240;
    plain.frames = 1;
    SmartPtr<TheoraVideo> video(new TheoraVideo(Film("plain.ogv", plain)));
    EXPECT_EQ(video->GetVideoSize(), std::make_pair(320, 240));

    FilmSpec offset = plain;
    // With the offset the expected width is 338: more than the 336 of the coded frame, and not the
    // 320 given as picture width. The height has no offset and stays at 240.
    offset.frameWidth = 336;
    offset.pictureX = 3;
    offset.pictureWidth = 320;
    SmartPtr<TheoraVideo> shifted(new TheoraVideo(Film("offset.ogv", offset)));
    EXPECT_EQ(shifted->GetVideoSize(), std::make_pair(338, 240));

    // With no file opened there is no picture to measure, and the size is zero rather than an
    // error.
    SmartPtr<TheoraVideo> none(new TheoraVideo());
    EXPECT_EQ(none->GetVideoSize(), std::make_pair(0, 0));
}

TEST_F(Films, APauseWithoutSoundKeepsTheFrameTime) {
    TheoraData film;
    ASSERT_TRUE(film.Open(ShortFilm(), nullptr));
    EXPECT_TRUE(film.HasVideo());
    EXPECT_FALSE(film.HasAudio());
    // The first update comes before the clock moves, so film time counts from here: 150 ms later
    // it reads 0.15 s.
    film.Update();
    now += 150;
    const double before = film.Clock(now);
    EXPECT_DOUBLE_EQ(before, 0.15);
    film.SetPaused(true);
    // Two seconds pass while paused. The film's clock must not see them, neither now nor after
    // resuming, when it goes on from 0.15 s.
    now += 2000;
    EXPECT_DOUBLE_EQ(film.Clock(now), before);
    film.SetPaused(false);
    EXPECT_DOUBLE_EQ(film.Clock(now), before);
    // The next picture after 0.15 s of film, not one after 2.15 s.
    film.Update();
    // Pictures are 0.1 s apart, so 0.2 is the first picture time past 0.15.
    EXPECT_NEAR(film.GetFrameTime(), 0.2, 1e-9);
}

TEST_F(Films, ALoopedFilmEndsAtEveryPassAndStartsAgain) {
    SmartPtr<TheoraVideo> video = Counted(ShortFilm());
    video->SetLooped(true);
    video->Play();
    // Ticks one at a time and stops at the first end, so that the checks below see the film just
    // after its restart. The limit of 40 ticks is 800 ms, well over the film's 300 ms, and keeps a
    // film that never ends from hanging the test.
    for (int tick = 0; tick < 40 && EndsSeen() == 0; ++tick) Run(*video, 20);
    EXPECT_EQ(EndsSeen(), 1);
    ASSERT_NE(video->GetDecoder(), nullptr);
    EXPECT_TRUE(video->IsPlaying());
    EXPECT_LE(video->GetDecoder()->GetFrameTime(), 0.1 + 1e-9) << "from its first picture";
    // Another 500 ms holds one more end of a 300 ms film but not two, as the one after would need
    // about 600 ms.
    Run(*video, 500);
    EXPECT_EQ(EndsSeen(), 2);
}

TEST_F(Films, WithoutALoopItHoldsItsLastPictureOrStops) {
    SmartPtr<TheoraVideo> held = Counted(ShortFilm());
    EXPECT_TRUE(held->GetHoldLastFrame());
    held->Play();
    // Twice the film's length: a held film reports its end once and not again on the ticks that
    // follow.
    Run(*held, 600);
    EXPECT_EQ(EndsSeen(), 1);
    EXPECT_TRUE(held->IsPaused());
    // The decoder stays while the last picture is held; the film that stops, below, lets it go.
    ASSERT_NE(held->GetDecoder(), nullptr);

    SmartPtr<TheoraVideo> stopped = Counted(ShortFilm());
    stopped->SetHoldLastFrame(false);
    stopped->Play();
    Run(*stopped, 600);
    // Counted has set the shared count back to 0, so this is the second film's own end.
    EXPECT_EQ(EndsSeen(), 1);
    EXPECT_EQ(stopped->GetDecoder(), nullptr);
    EXPECT_FALSE(stopped->IsPlaying());
}

TEST_F(Films, AFileWithNothingToPlayEndsOnceEvenWhenLooped) {
    const std::string path = folder / "not_a_film.ogv";
    // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
    // before the film is opened.
    std::ofstream(path) << std::string(9000, 'x');
    TestSupport::LogCapture log;
    SmartPtr<TheoraVideo> video = Counted(path);
    video->SetLooped(true);
    // Play is never called: the end is reported by ticks alone. Looping would normally start the
    // film again, but with nothing to play that would end it at each of the 20 ticks, so one end
    // and one log line are expected.
    Run(*video, 400);
    EXPECT_EQ(EndsSeen(), 1);
    EXPECT_EQ(video->GetDecoder(), nullptr);
    EXPECT_EQ(log.Count("neither a picture nor a sound track"), 1) << log.Text();
}

TEST_F(Films, TheLuaClass) {
    SmartPtr<TheoraVideo> video(new TheoraVideo());
    lua.State()->GetGlobals()["video"] = video->GetTable();
    // The path goes in as a global, so it needs no quoting or escaping in the script texts below.
    lua.State()->GetGlobals()["film"] = ShortFilm().c_str();
    EXPECT_TRUE(
        lua.Run("return video.holdLastFrame == true and video.volume == 1 and video.playing == false").ToBoolean());
    EXPECT_FALSE(lua.Run("return video:open('')").ToBoolean());
    EXPECT_TRUE(lua.Run("return video:open(film) and video.fileName == film").ToBoolean());
    // A custom stream name that is not known leaves the film without a custom stream and raises no
    // script error.
    lua.Run("video.volume = 0.5; video.looped = true; video.customStream = 'no_such_stream'");
    EXPECT_DOUBLE_EQ(video->GetVolume(), 0.5);
    EXPECT_TRUE(video->IsLooped());
    EXPECT_FALSE(video->GetCustomStream());
    lua.Run("video.paused = true");
    EXPECT_TRUE(video->IsPaused());
    // Clearing the pause sets the film playing, although the script has not called a play method.
    lua.Run("video.paused = false");
    EXPECT_TRUE(video->IsPlaying());
    // The argument ties playing to visibility: hide(true) also pauses and show(true) also plays.
    // With false only the visibility changes, so the pause from here lasts through the next two
    // calls.
    lua.Run("video:hide(true)");
    EXPECT_FALSE(video->IsVisible());
    EXPECT_TRUE(video->IsPaused());
    lua.Run("video:show(false); video:hide(false)");
    EXPECT_TRUE(video->IsPaused()) << "hiding alone does not play or pause";
    lua.Run("video:show(true)");
    EXPECT_TRUE(video->IsVisible());
    EXPECT_TRUE(video->IsPlaying());
    // Stopping clears both states, so a stopped film is not the same as a paused one.
    lua.Run("video:stop()");
    EXPECT_FALSE(lua.Run("return video.playing or video.paused").ToBoolean());
}

// Draws films under a 128 x 128 virtual window and reads the picture back.
class DrawnFilms : public Films {
protected:
    static constexpr int kSize = 128;

    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test draws without a
        // window.
        if (!window.IsOpen()) FAIL() << "no OpenGL window: " << window.GetError();
        renderer.SetPixelMetrics(kSize, kSize);
        // The pixel size is set before Initialize and Reset, both of which return 0 on success.
        ASSERT_EQ(renderer.Initialize(), 0);
        ASSERT_EQ(renderer.Reset(), 0);
    }

    // One frame of the film, `size` pixels square, placed at (x, y) in a
    // scene; the screenshot's pixels as 0xRRGGBB, rows from the top.
    std::vector<uint32_t> Draw(const std::string& name, int size, float x, float y) {
        FilmSpec spec;
        spec.frameWidth = size;
        spec.frameHeight = size;
        spec.frames = 2;
        SmartPtr<TheoraVideo> video(new TheoraVideo(Film(name, spec)));
        video->SetLocation(x, y);
        // No tick follows, so the picture drawn is the one shown as soon as the film plays.
        video->Play();
        return Shoot(*video);
    }
    // The frame the video shows now, drawn in a scene.
    std::vector<uint32_t> Shoot(TheoraVideo& video) {
        // The film is hung into a small tree of root and scene, because the render task draws from
        // a root node downwards.
        SmartPtr<GameNode> root(new GameNode("root"));
        SmartPtr<GameNode> scene(new GameNode("scene"));
        root->AddChild(scene.Get());
        scene->AddChild(&video);

        TaskRender task(root, &renderer);
        renderer.BeginFrame();
        task.RenderOneFrame(renderer.GetBackBufferGraphics());
        // The picture is read after drawing and before EndFrame, while the frame is still open.
        const std::shared_ptr<ImageData> shot = renderer.Screenshot();
        renderer.EndFrame();
        // The film belongs to the caller and is taken out of the tree before the tree goes, so
        // that it can be put into a new one for a second shot.
        GameNode::Detach(&video);
        std::vector<uint32_t> pixels;
        // Without a screenshot the result is empty. Callers therefore check for 128 * 128 = 16384
        // pixels before they index it.
        if (!shot || !shot->Lock(Lockable::kRead)) return pixels;
        for (int row = 0; row < kSize; ++row)
            for (int column = 0; column < kSize; ++column) {
                // Rows are stepped by the image's stride, which need not be four bytes times the
                // width. The fourth byte of each pixel is left out.
                const uint8_t* p = shot->GetPixels() + size_t(row) * shot->GetStride() + size_t(column) * 4;
                pixels.push_back((uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2]);
            }
        shot->Unlock();
        return pixels;
    }

    // Compares channel by channel with a tolerance of 40, as lossy coding and colour conversion
    // shift the values. For 0xFE0000 a red of 214 still passes (254 - 214 = 40) and 213 does not.
    static bool Near(uint32_t colour, uint32_t expected) {
        for (int shift : {16, 8, 0})
            if (std::abs(int((colour >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > 40) return false;
        return true;
    }

    // Declared before the renderer, which is built on it; the renderer is then also destroyed
    // first.
    TestSupport::GLWindow window{kSize, kSize};
    TestSupport::WindowRenderer renderer{window};
};

TEST_F(DrawnFilms, OurFilmShowsItsFourColouredQuartersOnScreen) {
    const std::vector<uint32_t> shot = Draw("quarters.ogv", kSize, 0.0f, 0.0f);
    ASSERT_EQ(shot.size(), size_t(kSize * kSize));
    auto at = [&](int x, int y) { return shot[size_t(y) * kSize + x]; };
    // The screenshot's rows may run bottom up: the quarters are told apart
    // by their colours, on either diagonal.
    const uint32_t topLeft = at(32, 32), topRight = at(96, 32), bottomLeft = at(32, 96), bottomRight = at(96, 96);
    // The points at 32 and 96 are the centres of the 64-pixel quarters, away from the edges where
    // coding mixes neighbouring colours. Only a picture turned top to bottom is accepted besides
    // the upright one; left and right swapped would fail.
    const bool upright = Near(topLeft, 0xFE0000) && Near(topRight, 0x00FF00) && Near(bottomLeft, 0x0000FE) &&
                         Near(bottomRight, 0xFEFEFE);
    const bool flipped = Near(bottomLeft, 0xFE0000) && Near(bottomRight, 0x00FF00) && Near(topLeft, 0x0000FE) &&
                         Near(topRight, 0xFEFEFE);
    EXPECT_TRUE(upright || flipped) << std::hex << topLeft << " " << topRight << " " << bottomLeft << " "
                                    << bottomRight;

    // A picture offset makes the picture wider than the coded frame: the
    // image is made at that width and the film plays.
    FilmSpec offset;
    offset.frames = 2;
    offset.frameWidth = 336;
    offset.frameHeight = 240;
    offset.pictureX = 3;
    offset.pictureWidth = 320;
    SmartPtr<TheoraVideo> shifted(new TheoraVideo(Film("offset.ogv", offset)));
    // The image exists as soon as the film is made, before Play, and its width already includes
    // the offset.
    ASSERT_EQ(shifted->GetDecoder()->GetFrames().Count(), 1);
    EXPECT_EQ(shifted->GetDecoder()->GetFrames()[0]->GetImageData()->GetWidth(), 338u);
    shifted->Play();
}

TEST_F(DrawnFilms, AFilmAwayFromItsParentsOriginIsDrawnWhereItStands) {
    // A 64-pixel film in the bottom right quarter of the window: its
    // picture there, nothing where a rectangle at the parent's origin of the
    // film's size would have cut it.
    const std::vector<uint32_t> shot = Draw("placed.ogv", 64, 64.0f, 64.0f);
    ASSERT_EQ(shot.size(), size_t(kSize * kSize));
    auto at = [&](int x, int y) { return shot[size_t(y) * kSize + x]; };
    EXPECT_TRUE(Near(at(80, 80), 0xFE0000)) << std::hex << at(80, 80);
    EXPECT_TRUE(Near(at(112, 80), 0x00FF00)) << std::hex << at(112, 80);
    EXPECT_TRUE(Near(at(80, 112), 0x0000FE)) << std::hex << at(80, 112);
    EXPECT_TRUE(Near(at(112, 112), 0xFEFEFE)) << std::hex << at(112, 112);
    // This point is outside the film, in the window's top left quarter, so the film's red must not
    // appear there.
    EXPECT_FALSE(Near(at(32, 32), 0xFE0000)) << std::hex << at(32, 32);
}

// A film shot over a still picture by a camera move: a 64 x 32 picture,
// teal on its left half and orange on its right, filmed 32 pixels square
// from the left half to the right in three frames, then held there. Each
// frame's colours are the picture's, not the quarters.
TEST_F(DrawnFilms, AFilmShotOverAPictureShowsThePictureWhereTheCameraLooks) {
    Tools::RgbPicture still;
    still.width = 64;
    still.height = 32;
    // Row by row from the top, three bytes a pixel: 64 * 32 * 3 = 6144 bytes.
    for (int y = 0; y < still.height; ++y)
        for (int x = 0; x < still.width; ++x)
            for (const unsigned char channel :
                 x < 32 ? std::vector<unsigned char>{0x2A, 0x9D, 0x8F} : std::vector<unsigned char>{0xF4, 0xA2, 0x61})
                still.rgb.push_back(channel);
    FilmSpec spec;
    spec.frameWidth = spec.frameHeight = kSize;
    spec.frames = 6;
    // The move takes 3 of the 6 frames; the later ones keep the end rectangle. Each 32-pixel view
    // is enlarged to 128, and both end views lie wholly within one colour.
    spec.pictures = Tools::CameraMove(still, {0, 0, 32, 32}, {32, 0, 32, 32}, kSize, kSize, 3);
    SmartPtr<TheoraVideo> video(new TheoraVideo(Film("shot.ogv", spec)));
    video->Play();
    std::vector<uint32_t> shot = Shoot(*video);
    ASSERT_EQ(shot.size(), size_t(kSize * kSize));
    // Points near two opposite corners and in the middle: the one colour has to fill the whole
    // frame.
    for (const size_t at : {size_t(8 * kSize + 8), size_t(64 * kSize + 64), size_t(120 * kSize + 120)})
        EXPECT_TRUE(Near(shot[at], 0x2A9D8F)) << std::hex << shot[at];

    // 16 ticks, or 0.32 s at ten pictures a second: past the three moving frames and well before
    // the end at 0.6 s, so the film is still playing and shows the held view.
    Run(*video, 320);
    ASSERT_TRUE(video->IsPlaying());
    shot = Shoot(*video);
    ASSERT_EQ(shot.size(), size_t(kSize * kSize));
    for (const size_t at : {size_t(8 * kSize + 8), size_t(64 * kSize + 64), size_t(120 * kSize + 120)})
        EXPECT_TRUE(Near(shot[at], 0xF4A261)) << std::hex << shot[at];

    // A source whose picture is not the film's size is refused.
    spec.pictures = [](int) { return Tools::RgbPicture{2, 2, std::vector<unsigned char>(12, 0)}; };
    std::string error;
    // The 2 x 2 picture has its proper 12 bytes, so its size against the 128 x 128 frame is the
    // only thing to refuse. The writer returns false and gives a reason.
    EXPECT_FALSE(Tools::WriteFilm(folder / "wrong.ogv", spec, &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace KX
