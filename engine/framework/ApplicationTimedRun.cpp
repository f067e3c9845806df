// The unattended run: with MAZ_RUN_SECONDS set the game runs that many
// seconds and then stops as if the player had quit; with MAZ_SCREENSHOT set
// as well, the last frame is written to that PNG file first, also when
// something quits the run before its time is up.

#include "engine/framework/Application.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/framework/ApplicationRenderer.h"
#include "engine/framework/TaskManagerTimed.h"
#include "engine/framework/iTask.h"
#include "engine/platform/Time.h"

namespace KX {

namespace {

class TimedRunTask : public iTask {
public:
    TimedRunTask(Application* application, uint64_t durationMs, utf8string screenshot)
        : iTask("TimedRun"), m_Application(application), m_DurationMs(durationMs),
          m_Screenshot(std::move(screenshot)) {}

    void Start() override { m_StartMs = GetTimeMs(); }

    // Ends the run at the next frame, as if its time were up.
    void EndNow() { m_DurationMs = 0; }

    void Update(int) override {
        auto* renderer = dynamic_cast<ApplicationRenderer*>(m_Application->GetRenderer().get());
        if (m_Requested) {
            // The frame after the request was drawn and saved on its way out.
            if (!renderer || !renderer->IsScreenshotPending())
                m_Application->SetRunning(false);
            return;
        }
        if (GetTimeMs() - m_StartMs < m_DurationMs)
            return;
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
    uint64_t m_StartMs = 0;
    bool m_Requested = false;
};

}  // namespace

void Application::InstallTimedRun() {
    const char* seconds = std::getenv("MAZ_RUN_SECONDS");
    if (!m_Running || !m_TaskManager || !seconds || !*seconds)
        return;
    const double value = StringToDouble(seconds);
    const uint64_t durationMs = value > 0.0 ? static_cast<uint64_t>(value * 1000.0) : 0;
    const char* screenshot = std::getenv("MAZ_SCREENSHOT");
    KX_LOG_INFO("Unattended run of %s seconds%s%s", seconds, screenshot ? "; last frame to " : "",
                screenshot ? screenshot : "");
    auto task = std::make_shared<TimedRunTask>(this, durationMs, utf8string(screenshot ? screenshot : ""));
    m_TaskManager->AddTask(task);
    if (screenshot && *screenshot)
        m_EndTimedRun = [task]() { task->EndNow(); };
}

void Application::Quit() {
    // The unattended run stops by itself one frame after the picture.
    if (m_EndTimedRun)
        m_EndTimedRun();
    else
        m_Running = false;
}

}  // namespace KX
