// Mixing 32 playing channels for 10 seconds of audio at 44100 Hz with the
// capture output, in the 1024-frame blocks an audio device asks for. The
// counter "realtime_percent" is the CPU time as a share of the audio's length
// (goal: at most 2).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <ctime>
#include <vector>

#include "engine/sound/fsound/FSound.h"
#include "engine/sound/fsound/FSoundOutput.h"

namespace {

// Builds a 16-bit PCM WAV in memory: a 44-byte header, then interleaved samples. Channel c sounds
// at hz * (c + 1), so a stereo file's second channel is an octave above its first.
std::vector<uint8_t> MakeWav(int frames, int channels, int rate, double hz) {
    std::vector<uint8_t> out;
    // Writes the low n bytes of v, lowest first, the byte order RIFF requires whatever the host's
    // own.
    auto put = [&out](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    uint32_t bytes = static_cast<uint32_t>(frames * channels * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data chunk's header make 36.
    put(36 + bytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put(16, 4), put(1, 2), put(channels, 2), put(rate, 4), put(rate * channels * 2, 4), put(channels * 2, 2),
        put(16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put(bytes, 4);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            put(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(2 * M_PI * hz * (c + 1) * i / rate))), 2);
    return out;
}

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

void BM_Mix32Channels10Seconds(benchmark::State& state) {
    // Chosen ahead of FSOUND_Init and cleared only after FSOUND_Close, so it holds for the whole
    // run.
    KX::fsound::SetOutputKind(KX::fsound::OutputKind::Capture);
    FSOUND_Init(44100, 32, 2);
    std::vector<FSOUND_SAMPLE*> samples;
    const int kRates[] = {44100, 22050, 48000, 11025};
    for (int i = 0; i < 4; ++i) {
        // As many frames as the rate makes each sample one second long; mono and stereo alternate,
        // at 220, 330, 440 and 550 Hz.
        std::vector<uint8_t> wav = MakeWav(kRates[i], 1 + i % 2, kRates[i], 220.0 + 110 * i);
        samples.push_back(FSOUND_Sample_Load(-1, reinterpret_cast<const char*>(wav.data()), 0x8002, 0,
                                             static_cast<int>(wav.size()), nullptr));
    }
    for (int i = 0; i < 32; ++i) {
        // Started paused, so volume, pan and frequency are set before the channel is heard.
        int channel = FSOUND_PlaySoundEx(-1, samples[i % samples.size()], nullptr, true);
        FSOUND_SetVolume(channel, 40 + 6 * i);
        FSOUND_SetPan(channel, (i * 37) % 256);
        if (i % 3 == 0) FSOUND_SetFrequency(channel, 30000 + 1000 * i);
        FSOUND_SetPaused(channel, false);
    }
    const int kFrames = 441000;
    const int kBlock = 1024;
    std::vector<int16_t> out(2 * kBlock);
    double cpuSeconds = 0.0;
    for (auto _ : state) {
        double start = ThreadCpuSeconds();
        // 441000 frames make 430 full blocks and a last one of 680.
        for (int done = 0; done < kFrames; done += kBlock) {
            KX::fsound::CaptureMix(out.data(), std::min(kBlock, kFrames - done));
            benchmark::DoNotOptimize(out.data());
        }
        cpuSeconds += ThreadCpuSeconds() - start;
    }
    state.counters["channels"] = FSOUND_GetChannelsPlaying();
    // Each iteration mixes 10 seconds, so 0.2 CPU seconds an iteration gives 2 percent.
    state.counters["realtime_percent"] = 100.0 * cpuSeconds / (10.0 * static_cast<double>(state.iterations()));
    for (FSOUND_SAMPLE* sample : samples) FSOUND_Sample_Free(sample);
    FSOUND_Close();
    KX::fsound::ClearOutputKind();
}

}  // namespace

BENCHMARK(BM_Mix32Channels10Seconds)->Unit(benchmark::kMillisecond);
