// A film's sound track through the sound layer: the decoder fills its blocks
// on this thread while the mixer pulls them, film after film (run under
// ThreadSanitizer by the test command).

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "engine/graphics/TheoraData.h"
#include "engine/sound/SoundManager.h"
#include "tests/engine/sound/SoundTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tools/filmwriter/FilmWriter.h"

namespace {

TEST(TheoraSoundTrack, OpeningPlayingAndClosingFilmsWhileTheMixerPullsTheirSound) {
    sound_test::CaptureAudio audio;
    const bool wasAvailable = KX::SoundManager::audioAvailable;
    KX::SoundManager::audioAvailable = true;
    KX::Test::TempFolder folder("kx_film_sound");
    KX::Tools::FilmSpec spec;
    spec.frames = 20;
    spec.audioChannels = 2;
    const std::string path = folder / "sound.ogv";
    ASSERT_TRUE(KX::Tools::WriteFilm(path, spec));

    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        KX::TheoraData film;
        ASSERT_TRUE(film.Open(path, nullptr));
        ASSERT_TRUE(film.HasAudio());
        ASSERT_TRUE(film.HasVideo());
        std::atomic<bool> done{false};
        std::atomic<int> peak{0};
        std::thread mixer([&] {
            while (!done) peak = std::max(peak.load(), sound_test::Peak(sound_test::Mix(1024), 0));
        });
        // Until the mixer has played some of the tone: the stream may hold
        // what it was handed for a while, so the count alone is not enough
        // (at most five seconds).
        for (int i = 0; i < 5000 && (film.GetAudioBlocks().GetSamplesHandedOut() < 8192 || peak <= 1000); ++i) {
            film.Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        done = true;
        mixer.join();
        EXPECT_GT(film.GetAudioBlocks().GetSamplesHandedOut(), 0);
        EXPECT_GT(peak.load(), 1000) << "the tone reached the mix";
        film.Close();
    }
    KX::SoundManager::audioAvailable = wasAvailable;
}

}  // namespace
