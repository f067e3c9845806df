// The credits at their largest: 50 sections of 50 names each (2,550 labels
// with the thanks and the copyright), measured with a real font. The first
// benchmark is the frames that build the column: the one that shows the
// credits and those that go on placing lines below the screen until the
// column is complete (buildFrames); the second is a frame of the running
// credits, which moves the scroll and hides every label off screen. Goal:
// every frame within 16.7 ms of main-thread CPU (the frameMs and
// frameWorstMs counters beside frameGoalMs). Built in one frame, the column
// took about 92 ms.

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "engine/framework/AnimTree.h"
#include "engine/framework/Scene.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/WidgetServices.h"
#include "source/dialogs/CreditsDialog.h"
#include "tests/source/cm/level/LevelTestSupport.h"
#include "tests/support/TestFont.h"

namespace {

constexpr int kFrameMs = 16;
constexpr double kFrameGoalMs = 16.7;

const std::string kCreditsGame = std::string(GameTest::kHeadlessScript);

// Every section head and name; each label sized by the setups as in the
// demo's own credits.
const char* const kLargestCredits = R"(
dialogs = dialogs or {}
texts = texts or {}
local function label(name) return { class = 'Label', name = name, font = 'f', visible = false } end
dialogs.bench_credits = { class = 'CreditsDialog', children = {
    { class = 'ScrollPanel', name = 'scroll_Panel' }, label('version_Label'), label('sectionHead_Label'),
    label('sectionCredit_Label'), label('thanksTo_Label'), label('copyright_Label') },
    spacing = { start = 100, preName = 60, name = 45, postName = 110, postHead = 60 },
    delays = { startTime = 0, endTime = 1000 },
    topHeaderSetup = { textSize = 60 }, headerSetup = { textSize = 48 }, nameSetup = { textSize = 36 } }
for i = 0, 49 do
    texts['CREDITS' .. i] = 'Section ' .. i
    for j = 0, 49 do texts['CREDITS' .. i .. '_' .. j] = 'Maz team member ' .. j .. ', role ' .. i end
end
)";

double ThreadMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// The game headless with the credits' texts, labels measured in DejaVu Sans.
class CreditsWorld {
public:
    CreditsWorld() : world(kCreditsGame.c_str()) {
        m_Saved = KX::GetWidgetServices();
        KX::WidgetServices services = m_Saved;
        services.getFont = [this](const KX::utf8string&, float size) {
            std::shared_ptr<KX::Font>& font = m_Fonts[static_cast<int>(size)];
            if (!font) font = KX::TestSupport::MakeDejaVuSans(size);
            return font;
        };
        KX::SetWidgetServices(services);
        scene = world.ShowProbeScene();
        world.Run(kLargestCredits);
    }
    ~CreditsWorld() { KX::SetWidgetServices(m_Saved); }

    bool Ready() const { return scene && KX::TestSupport::HasDejaVuSans(); }
    KX::SmartPtr<CreditsDialog> Show() {
        KX::SmartPtr<CreditsDialog> credits = CreateDialogOf<CreditsDialog>(scene, KX::utf8string("bench_credits"));
        if (credits) scene->ShowDialog(KX::SmartPtr<KX::Dialog>(credits.Get()));
        return credits;
    }
    void Remove(const KX::SmartPtr<CreditsDialog>& credits) {
        scene->RemoveDialog(KX::SmartPtr<KX::Dialog>(credits.Get()));
        world.App().GetAnimTree()->Advance(kFrameMs);
    }

    LevelTest::LevelWorld world;
    KX::Scene* scene = nullptr;

private:
    KX::WidgetServices m_Saved;
    std::map<int, std::shared_ptr<KX::Font>> m_Fonts;
};

void BM_CreditsBuildFrames(benchmark::State& state) {
    CreditsWorld credits;
    if (!credits.Ready()) {
        state.SkipWithError("no scene or no DejaVu Sans");
        return;
    }
    // Once before the timing: the font's glyphs are made on first use, as
    // the game's would be by the texts shown before the credits.
    {
        KX::SmartPtr<CreditsDialog> warm = credits.Show();
        while (warm && !warm->IsBuilt()) warm->Tick(kFrameMs);
        credits.Remove(warm);
    }
    size_t labels = 0;
    double worstMs = 0;
    double totalMs = 0;
    int frames = 0;
    int buildFrames = 0;
    for (auto _ : state) {
        // The frame that shows the credits, then those that finish the column.
        double start = ThreadMs();
        KX::SmartPtr<CreditsDialog> shown = credits.Show();
        double ms = ThreadMs() - start;
        buildFrames = 1;
        while (shown && !shown->IsBuilt()) {
            worstMs = std::max(worstMs, ms);
            totalMs += ms;
            ++frames;
            start = ThreadMs();
            shown->Tick(kFrameMs);
            ms = ThreadMs() - start;
            ++buildFrames;
        }
        worstMs = std::max(worstMs, ms);
        totalMs += ms;
        ++frames;
        state.PauseTiming();
        labels = shown ? shown->GetLabels().size() : 0;
        credits.Remove(shown);
        state.ResumeTiming();
    }
    state.counters["labels"] = static_cast<double>(labels);
    state.counters["buildFrames"] = buildFrames;
    state.counters["frameMs"] = frames ? totalMs / frames : 0;
    state.counters["frameWorstMs"] = worstMs;
    state.counters["frameGoalMs"] = kFrameGoalMs;
}

void BM_CreditsScrollFrame(benchmark::State& state) {
    CreditsWorld credits;
    if (!credits.Ready()) {
        state.SkipWithError("no scene or no DejaVu Sans");
        return;
    }
    KX::SmartPtr<CreditsDialog> shown = credits.Show();
    double totalMs = 0;
    int frames = 0;
    for (auto _ : state) {
        const double start = ThreadMs();
        shown->Tick(kFrameMs);
        totalMs += ThreadMs() - start;
        ++frames;
    }
    state.counters["labels"] = static_cast<double>(shown->GetLabels().size());
    state.counters["frameMs"] = frames ? totalMs / frames : 0;
    state.counters["frameGoalMs"] = kFrameGoalMs;
}

}  // namespace

BENCHMARK(BM_CreditsBuildFrames)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CreditsScrollFrame)->Unit(benchmark::kMicrosecond);
