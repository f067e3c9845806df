// The commands that open the window and start the renderer, the sound
// manager and the particle manager.

#include "engine/framework/Application.h"

#include "engine/core/Log.h"
#include "engine/core/ObjectFactory.h"
#include "engine/framework/ApplicationRenderer.h"
#include "engine/framework/CursorRequest.h"
#include "engine/framework/GameWindowGLFW.h"
#include "engine/framework/TaskManagerTimed.h"
#include "engine/io/GameSettings.h"
#include "engine/particles/ParticleManager.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/Screen.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "engine/sound/SoundManager.h"

namespace KX {

namespace {

// The window frame and caption sizes the initial window leaves room for.
constexpr int kFrameWidth = 4;
constexpr int kCaptionHeight = 23;
constexpr float kDefaultMinAspectRatio = 4.0f / 3.0f;
constexpr float kDefaultMaxAspectRatio = 16.0f / 9.0f;

void WriteCommandError(const utf8string& text) {
    if (Log* log = KX::GetLog()) {
        log->SetLocation(__FILE__, "KX::Application::ParseCommand", __LINE__);
        log->Write(LogFlag::Error, "%s", text.c_str());
    }
}

}  // namespace

void Application::FitInitialWindowSize(int& width, int& height, int maxWidth, int maxHeight) {
    // Small content is shown twice as large when either side fits twice.
    if (2 * width < maxWidth || 2 * height < maxHeight) {
        width *= 2;
        height *= 2;
    }
    if (width > maxWidth && width > 0) {
        height = maxWidth * height / width;
        width = maxWidth;
    }
    if (height > maxHeight && height > 0) {
        width = (maxHeight * width + height - 1) / height;
        height = maxHeight;
    }
}

void Application::CommandGameWindow(const LuaVar& entry) {
    const int width = TruncateToInt(entry.Get("width").ToNumberOrZero());
    const int height = TruncateToInt(entry.Get("height").ToNumberOrZero());
    int unitWidth = width;
    int unitHeight = height;
    entry.TryGetInt("unitWidth", unitWidth);
    entry.TryGetInt("unitHeight", unitHeight);
    float minAspectRatio = kDefaultMinAspectRatio;
    float maxAspectRatio = kDefaultMaxAspectRatio;
    entry.TryGetFloat("minAspectRatio", minAspectRatio);
    entry.TryGetFloat("maxAspectRatio", maxAspectRatio);

    // A size the resource lists gave already stays.
    if (m_BuiltForWidth == 0 && m_BuiltForHeight == 0) {
        m_BuiltForWidth = unitWidth;
        m_BuiltForHeight = unitHeight;
        entry.TryGetInt("builtForWidth", m_BuiltForWidth);
        entry.TryGetInt("builtForHeight", m_BuiltForHeight);
    }

    if (m_Settings) {
        m_Fullscreen = m_Settings->GetTable().Get("fullscreen").AsBool();
    } else {
        entry.TryGetBool("fullScreen", m_Fullscreen);
    }

    if (!GameWindowGLFW::InitializeGlfw()) {
        WriteCommandError("GameWindow: initialize failed.");
        EndProcess(1);
    }

    const WorkArea area = GetWorkArea();
    int windowWidth = width;
    int windowHeight = height;
    FitInitialWindowSize(windowWidth, windowHeight, area.x + area.width - 2 * kFrameWidth,
                         area.y + area.height - kCaptionHeight);

    utf8string title("Quillfern Application");
    if (m_LuaState) {
        LuaVar globals = m_LuaState->GetGlobals();
        const LuaVar textTitle = LuaVar(globals["texts"]).Get("GAME_TITLE");
        if (textTitle.IsString()) textTitle.TryToString(title);
        const LuaVar globalTitle = globals.Get("GAME_TITLE");
        if (globalTitle.IsString()) globalTitle.TryToString(title);
    }

    std::shared_ptr<GameWindowGLFW> window = CreateGameWindow(
        this, title, windowWidth, windowHeight, unitWidth, unitHeight, m_BuiltForWidth, m_BuiltForHeight, m_Fullscreen);
    if (!window) EndProcess(2);
    GameWindowHooks hooks;
    hooks.stepFrame = [this] {
        if (m_TaskManager) m_TaskManager->Step();
    };
    hooks.stopRunning = [this] { SetRunning(false); };
    window->SetApplicationHooks(std::move(hooks));
    m_GameWindow = window;
    m_GameWindow->SetAspectRatioLimits(minAspectRatio, maxAspectRatio);
    // The window shows the cursor the widgets ask for.
    std::weak_ptr<GameWindowAbstract> shown = m_GameWindow;
    CursorRequest::SetSink([shown](int cursorId) {
        if (auto target = shown.lock()) target->SetCursor(cursorId);
    });
    if (m_StartupCursorRequest) m_StartupCursorRequest->SetActive(true);
    if (m_LuaState) {
        LuaVar engine = m_LuaState->GetEngineTable();
        std::weak_ptr<GameWindowAbstract> weak = m_GameWindow;
        engine["getUnitWidth"].BindFunction([weak]() {
            auto shown = weak.lock();
            return shown ? static_cast<double>(shown->GetUnitWidth()) : 0.0;
        });
        engine["getUnitHeight"].BindFunction([weak]() {
            auto shown = weak.lock();
            return shown ? static_cast<double>(shown->GetUnitHeight()) : 0.0;
        });
    }
    UpdateServices();
}

void Application::CommandRenderer(const LuaVar& entry) {
    // The renderer binds its table to the "Renderer" class as it is built, so
    // the class must exist first or the entry's settings never reach its setters.
    if (m_LuaState) Renderer::RegisterLuaClass(m_LuaState.get());
    auto renderer = std::make_shared<ApplicationRenderer>(this);
    renderer->Setup(entry);
    m_Renderer = renderer;
    const int32_t code = renderer->Initialize();
    if (code != 0) {
        const utf8string text = utf8string("#") + utf8string::Format("%d", code);
        WriteCommandError(utf8string("Graphics initialization failed") + ": " + text);
        ShowMessageBox(text, "Graphics initialization failed", MessageBoxKinds::Ok);
        m_Running = false;
        return;
    }
    // The programs and buffers are built now that the window's context and
    // the renderer exist, so the first frame draws whatever comes next in
    // the script; the resource command resets them again later.
    if (m_GameWindow) renderer->ResetRenderState();
    RegisterRendererFactories();
    UpdateServices();
}

void Application::CommandSoundManager(const LuaVar&) {
    if (!m_LuaState) return;
    m_SoundManager = std::make_shared<SoundManager>(*m_LuaState);
    if (m_Settings) {
        m_SoundManager->SetMusicVolume(static_cast<float>(m_Settings->GetMusicVolume()));
        m_SoundManager->SetSoundVolume(static_cast<float>(m_Settings->GetSoundVolume()));
    }
    RegisterSoundFactories();
    UpdateServices();
}

void Application::CommandParticleManager(const LuaVar&) {
    m_ParticleManager = std::make_shared<ParticleManager>(this);
    m_ParticleManager->Initialize(m_Renderer.get());
    UpdateServices();
}

}  // namespace KX
