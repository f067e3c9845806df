/*
 * Runs a cinematic from its start to its clean-up. PlayCinematic gets the window, reads the tasks
 * and shows the dialog; after that Tick picks one phase a frame: making the next preloaded object,
 * then starting the first task under a cover, then advancing the tasks and fading the cover.
 * EndCinematic stops these phases by changing the play state, detaches the window from the tasks,
 * unloads pictures, gives back a pause it holds and marks the manager obsolete. The task list has
 * to be read before the first Tick, because the number of create descriptions decides how long
 * preloading lasts.
 */
#include "source/cm/level/CinematicManager.h"

#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/ObjectFactory.h"
#include "engine/framework/AnimTree.h"
#include "engine/framework/Application.h"
#include "engine/framework/GameWindowAbstract.h"
#include "engine/framework/Scene.h"
#include "engine/framework/SceneManager.h"
#include "engine/graphics/Color.h"
#include "engine/io/ResourceManager.h"
#include "engine/modifiers/Easing.h"
#include "engine/modifiers/ModifierAlpha.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierObsolete.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaWrapper.h"
#include "engine/sound/SoundManager.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/SpriteLuaValues.h"
#include "source/cm/cinematics/CinematicObject.h"
#include "source/cm/cinematics/CinematicTask.h"
#include "source/cm/cinematics/CinematicWindow.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LevelHost.h"
#include "source/cm/level/LevelLayer.h"

namespace {

const KX::utf8string kWindowName("cinematic");
const KX::utf8string kProgressFont("main_stroke_font:fonts@120");
const KX::utf8string kCoverImage("for_movie:room1");
constexpr int kCenterAnchor = 4;
constexpr int kTopLeftAnchor = 0;
constexpr float kCoverWidth = 3000.0f;
constexpr float kCoverHeight = 2600.0f;
constexpr float kCoverFloor = 2000.0f;

// Null without a running application, so callers check the result before they use it.
KX::Scene* ActiveScene() {
    KX::Application* app = KX::Application::GetMain();
    return app ? KX::Application::GetMainActiveScene() : nullptr;
}

}  // namespace

CinematicManager::CinematicManager() {
    SetClickable(false);
    BindLuaClass("CinematicManager");
}

CinematicManager::~CinematicManager() {
    // The window may stay in its scene: it must not reach these tasks.
    if (m_Window) m_Window->ClearDragTasks();
}

void CinematicManager::PlayCinematic(const KX::utf8string& name) {
    m_PlayState = kStatePlaying;
    m_CinematicName = name;
    // A caller that pauses the level for the cinematic does so before it
    // starts; a level that runs on under it (a story's cut-scene) has no
    // pause to give back, and lowering one anyway would lift a pause that is
    // not the cinematic's, such as an open hint's.
    Level* level = GetCurrentLevel();
    m_HoldsLevelPause = level && level->GetPauseCount() > 0;
    KX::Scene* scene = ActiveScene();
    KX::SmartPtr<KX::Dialog> dialog = scene ? scene->CreateDialog(kWindowName) : nullptr;
    KX::SmartPtr<CinematicWindow> window = KX::SmartPtrCast<CinematicWindow>(dialog);
    if (!window) {
        KX_LOG_WARNING(
            "The scene has no window \"cinematic\" of the class CinematicWindow; the cinematic \"%s\" "
            "ends at once",
            name.c_str());
        // The scene may have made a dialog of another class under this name; it is taken out again
        // before the cinematic ends.
        if (dialog && scene) scene->RemoveDialog(dialog);
        EndCinematic();
        return;
    }
    if (level) level->AddChild(window.Get());
    // When the manager plays again in a new window, the old one may still be in its scene, so it
    // loses its drag tasks before the reference moves on.
    if (m_Window && m_Window != window) m_Window->ClearDragTasks();
    m_Window = window;
    m_Window->SetManager(this);
    LoadTasks(name);
    scene->ShowDialog(dialog);
}

void CinematicManager::Tick(int elapsedMs) {
    Object::Tick(elapsedMs);
    // Does nothing before PlayCinematic has found a window, nor after EndCinematic.
    if (m_PlayState != kStatePlaying || !m_Window) return;
    // The last create description is left out of preloading: with 5 of them, four ticks make one
    // object each and the fifth completes loading. The cast comes before the subtraction, so an
    // empty list gives -1 rather than a huge unsigned number, and loading completes on the first
    // tick.
    const int preloads = static_cast<int>(m_CreateDescriptions.size()) - 1;
    if (!m_Loaded && m_LoadedCount < preloads) {
        PreloadNext();
    } else if (!m_Loaded) {
        CompleteLoading();
    } else {
        UpdateCinematicTasks(elapsedMs);
        FadeCover(elapsedMs);
    }
}

void CinematicManager::PreloadNext() {
    KX::Application* app = KX::Application::GetMain();
    if (app && app->GetSoundManager()) app->GetSoundManager()->StopAllStreams();
    if (!m_ProgressLabel) {
        m_ProgressLabel = new KX::Label(kProgressFont);
        m_ProgressLabel->SetAnchorKind(kCenterAnchor);
        m_ProgressLabel->SetLayerColor(KX::Color(0xFFFFF9D8u), 0);
        m_ProgressLabel->SetLayerColor(KX::Color(0xFF7A1616u), 1);
        m_Window->AddChild(m_ProgressLabel.Get());
        const auto& gameWindow = app ? app->GetGameWindow() : nullptr;
        // Without a game window the label is centred by the size of the cinematic's own window.
        const float width = gameWindow ? gameWindow->GetUnitWidth() : m_Window->GetWidth();
        const float height = gameWindow ? gameWindow->GetUnitHeight() : m_Window->GetHeight();
        m_ProgressLabel->SetLocation(width / 2.0f, height / 2.0f);
    }
    const KX::LuaVar description = m_CreateDescriptions[static_cast<size_t>(m_LoadedCount)];
    // A description that yields no object is still counted below; otherwise preloading would try
    // it again every frame and never finish.
    if (KX::SmartPtr<CinematicObject> object = MakeObject(description)) m_Objects.push_back(object);
    ++m_LoadedCount;
    const int preloads = static_cast<int>(m_CreateDescriptions.size()) - 1;
    // Tick calls this only while the count is below preloads, so the divisor is at least 1. The
    // result is cut to a whole number: 1 of 3 shows 33%, 3 of 3 shows 100%.
    const int percent = static_cast<int>(static_cast<float>(m_LoadedCount) / static_cast<float>(preloads) * 100.0f);
    m_ProgressLabel->SetText(KX::utf8string(std::to_string(percent) + "%"));
}

void CinematicManager::CompleteLoading() {
    // Set once, so that the following ticks go on to the tasks and the cover instead of coming
    // back here.
    m_Loaded = true;
    if (m_ProgressLabel) m_ProgressLabel->SetVisible(false);
    StartTask(KX::utf8string(kFirstTask));
    if (!m_Window) return;
    m_Cover = new CinematicObject();
    m_Cover->SetAnchorKind(kTopLeftAnchor);
    m_Cover->SetImage(KX::SpriteLua::FindImageResource(kCoverImage));
    m_Cover->SetImageName(kCoverImage);
    m_Window->AddObject(nullptr);
    m_Window->GetBarsLayer()->AddChild(m_Cover.Get());
    m_Cover->SetLocation(0.0f, 0.0f);
    m_Cover->SetSize(kCoverWidth, kCoverHeight);
    m_Cover->SetFixedFloor(true);
    m_Cover->SetFloor(kCoverFloor);
    m_Cover->ResortByFloor(m_Cover->GetWorldFloor(), false);
    // The delay starts to count in the next tick, since the tick that completes loading does not
    // call FadeCover.
    m_CoverFadePending = true;
}

void CinematicManager::FadeCover(int elapsedMs) {
    if (!m_CoverFadePending) return;
    // The delay runs on frame time, and the fade starts in the call after it is used up. With
    // frames of 16 ms, seven calls take 100 down to -12 and the eighth starts the fade.
    if (m_CoverDelay > 0) {
        m_CoverDelay -= elapsedMs;
        return;
    }
    // Cleared before the checks below, so the fade is set up at most once.
    m_CoverFadePending = false;
    if (!m_Cover) return;
    std::shared_ptr<KX::ModifierGroup> group = KX::AnimTree::AddGroupToActiveScene(KX::utf8string());
    if (!group) {
        // Nothing would run the fade: the cover goes at once.
        m_Cover->SetObsolete(true);
        return;
    }
    auto fade = std::make_shared<KX::ModifierAlpha>(0.0f, kCoverFadeMs, false, KX::Easing());
    fade->SetClient(m_Cover.Get());
    // The removal is queued behind the fade, so the cover stays until it is fully transparent.
    group->AtEnd(fade)->AtEnd(KX::CreateObsoleteModifier(KX::SmartPtr<KX::GameNode>(m_Cover.Get())));
}

void CinematicManager::EndCinematic() {
    // Closing the window and the steps after it may drop other references to this manager, while
    // its members are still used down to the last line.
    const KX::SmartPtr<KX::GameNode> hold = KX::HoldIfOwned(this);
    if (m_Window) {
        m_Window->ClearDragTasks();
        if (m_Description.Get("hideDialog").AsBool()) {
            // A reference of its own keeps the window valid through Close and RemoveDialog,
            // whatever happens to m_Window meanwhile.
            const KX::SmartPtr<CinematicWindow> window = m_Window;
            window->Close();
            // The window itself, not the first dialog of its name: a window
            // an earlier cinematic left behind has the same name.
            if (KX::Scene* scene = ActiveScene()) scene->RemoveDialog(KX::SmartPtr<KX::Dialog>(window.Get()));
        }
    }
    // From here on Tick returns before it touches the tasks or the cover.
    m_PlayState = kStateEnded;
    UnloadPictures();
    if (m_HoldsLevelPause) {
        // Cleared before the pause is lowered, so a second call cannot lower it again.
        m_HoldsLevelPause = false;
        if (Level* level = GetCurrentLevel()) level->DecPaused();
    }
    SetObsolete(true);
    // The map command goes out last, once the pause is given back and the manager is marked
    // obsolete.
    if (GetLevelHost().TakeReturnToMap())
        if (KX::Scene* scene = ActiveScene()) scene->HandleCommand(KX::utf8string("map"), this);
}

void CinematicManager::UnloadPictures() {
    // A cut-scene's pictures are the largest of the game (its hall and the
    // hall's blurred copies fill several screens): none stays loaded through
    // the shift that follows it.
    std::set<KX::utf8string> sections;
    // The section is what follows the first colon of an image name: "for_movie:room1" gives
    // "room1". A name without a colon is passed over, and the set makes sure that a section shared
    // by several objects is unloaded once.
    for (const KX::SmartPtr<CinematicObject>& object : m_Objects) {
        const std::string& name = object->GetImageName().Bytes();
        const size_t colon = name.find(':');
        if (colon != std::string::npos) sections.insert(KX::utf8string(name.substr(colon + 1)));
    }
    KX::Application* app = KX::Application::GetMain();
    KX::ResourceManager* resources = app ? app->GetResourceManager().get() : nullptr;
    if (!resources) return;
    for (const KX::utf8string& section : sections) resources->UnloadImages(section);
}

void CinematicManager::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    using M = CinematicManager;
    KX::LuaClassBinder<M> binder(state, KX::DefineLuaClass<Object>(state, "CinematicManager", "Object"));
    // Scripts read and write these four public fields directly; the setters only store the value
    // and start nothing.
    binder.Property(
        "atLevelStart", [](M* m) { return m->atLevelStart; }, [](M* m, bool on) { m->atLevelStart = on; });
    binder.Property(
        "atLevelEnd", [](M* m) { return m->atLevelEnd; }, [](M* m, bool on) { m->atLevelEnd = on; });
    binder.Property(
        "startAnimation1", [](M* m) { return m->startAnimation1; },
        [](M* m, const KX::utf8string& name) { m->startAnimation1 = name; });
    binder.Property(
        "startAnimation2", [](M* m) { return m->startAnimation2; },
        [](M* m, const KX::utf8string& name) { m->startAnimation2 = name; });
}
