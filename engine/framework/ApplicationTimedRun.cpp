// The unattended run: with MAZ_RUN_SECONDS set the game runs that many
// seconds and then stops as if the player had quit; with MAZ_SCREENSHOT set
// as well, the last frame is written to that PNG file first, also when
// something quits the run before its time is up. With MAZ_FRAME_MS set too,
// every frame lasts that many milliseconds (at most the longest step the
// frames are ever given) on the game's clock, however quickly or slowly it
// was drawn: the game plays as it would on a machine whose frames all took
// that long, so a busy machine changes nothing of what happens in it. The
// run's seconds are the game's while its frames are quick; a slow frame's
// surplus counts towards them as well. Nobody watches a quick run, so only
// every few of its frames are rasterized and shown (and always the last).

#include "engine/framework/Application.h"

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/framework/ApplicationRenderer.h"
#include "engine/framework/TaskManagerTimed.h"
#include "engine/framework/iTask.h"
#include "engine/platform/Time.h"

namespace KX {

namespace {

// Half a second of the game's time apart with the longest frames.
constexpr int kQuickRunShowsEveryNthFrame = 5;

class TimedRunTask : public iTask {
public:
    TimedRunTask(Application* application, uint64_t durationMs, utf8string screenshot, uint64_t frameMs)
        : iTask("TimedRun"),
          m_Application(application),
          m_DurationMs(durationMs),
          m_Screenshot(std::move(screenshot)),
          m_FrameMs(frameMs) {}

    void Start() override {
        m_StartMs = GetTimeMs();
        // A frame drawn more slowly than m_FrameMs is handed no more of it.
        if (auto* timed = dynamic_cast<TaskManagerTimed*>(GetManager()); timed && m_FrameMs)
            timed->SetMaximumStep(static_cast<int64_t>(m_FrameMs));
    }

    // Ends the run at the next frame, as if its time were up.
    void EndNow() { m_DurationMs = 0; }

    void Update(int) override {
        if (m_FrameMs && GetManager()) {
            // The clock reads this frame's start as "now"; the next frame
            // starts no earlier than m_FrameMs after it.
            const uint64_t frameEnd = GetManager()->GetNow() + m_FrameMs;
            const uint64_t now = GetTimeMs();
            if (now < frameEnd) AdvanceTime(frameEnd - now);
        }
        auto* renderer = dynamic_cast<ApplicationRenderer*>(m_Application->GetRenderer().get());
        if (m_Requested) {
            // The frame after the request was drawn and saved on its way out.
            if (!renderer || !renderer->IsScreenshotPending()) m_Application->SetRunning(false);
            return;
        }
        if (GetTimeMs() - m_StartMs < m_DurationMs) return;
        if (renderer && !m_Screenshot.IsEmpty()) {
            renderer->RequestScreenshot(m_Screenshot);
            m_Requested = true;
            return;
        }
        m_Application->SetRunning(false);
    }

private:
    Application* m_Application;
    uint64_t m_DurationMs;
    utf8string m_Screenshot;
    uint64_t m_FrameMs;
    uint64_t m_StartMs = 0;
    bool m_Requested = false;
};

// MAZ_FRAME_MS as a frame length in whole milliseconds; 0 when it is not set
// or not a positive number.
uint64_t QuickFrameMs() {
    const char* text = std::getenv("MAZ_FRAME_MS");
    if (!text || !*text) return 0;
    const double value = StringToDouble(text);
    if (!(value >= 1.0)) {
        KX_LOG_WARNING(
            "MAZ_FRAME_MS is \"%s\", not a number of milliseconds of at least 1: frames keep the wall "
            "clock",
            text);
        return 0;
    }
    if (value > TaskManagerTimed::kMaximumStepMs) {
        KX_LOG_WARNING("MAZ_FRAME_MS is %s: frames are never given more than %d ms, so they last that long", text,
                       static_cast<int>(TaskManagerTimed::kMaximumStepMs));
        return TaskManagerTimed::kMaximumStepMs;
    }
    return static_cast<uint64_t>(value);
}

}  // namespace

void Application::InstallTimedRun() {
    const char* seconds = std::getenv("MAZ_RUN_SECONDS");
    if (!m_Running || !m_TaskManager || !seconds || !*seconds) return;
    const double value = StringToDouble(seconds);
    const uint64_t durationMs = value > 0.0 ? static_cast<uint64_t>(value * 1000.0) : 0;
    const char* screenshot = std::getenv("MAZ_SCREENSHOT");
    const uint64_t frameMs = QuickFrameMs();
    KX_LOG_INFO("Unattended run of %s seconds%s%s%s%s", seconds, screenshot ? "; last frame to " : "",
                screenshot ? screenshot : "", frameMs ? "; frames of at least ms: " : "",
                frameMs ? std::to_string(frameMs).c_str() : "");
    if (auto* renderer = dynamic_cast<ApplicationRenderer*>(m_Renderer.get()); renderer && frameMs)
        renderer->ShowEveryNthFrame(kQuickRunShowsEveryNthFrame);
    auto task = std::make_shared<TimedRunTask>(this, durationMs, utf8string(screenshot ? screenshot : ""), frameMs);
    m_TaskManager->AddTask(task);
    if (screenshot && *screenshot) m_EndTimedRun = [task]() { task->EndNow(); };
}

void Application::Quit() {
    // The unattended run stops by itself one frame after the picture.
    if (m_EndTimedRun)
        m_EndTimedRun();
    else
        m_Running = false;
}

}  // namespace KX
