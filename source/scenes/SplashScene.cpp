/*
 * Shows the branding pictures and videos in the order the scripts give, then moves on to the game,
 * the map or the dialog for a new player. OnCreate turns the script table into a list of paths and
 * starts the first. Each entry's chain of animation steps ends by calling ShowNextSplash, so the
 * sequence drives itself. When no entry is left m_Finished is set, and the next Tick decides once
 * where to go, with m_ExitPending guarding against a repeat.
 */
#include "source/scenes/SplashScene.h"

#include <cmath>

#include "engine/core/NumberFormat.h"
#include "engine/framework/Application.h"
#include "engine/framework/GameWindowAbstract.h"
#include "engine/framework/SceneManager.h"
#include "engine/graphics/RenderState.h"
#include "engine/graphics/TheoraVideo.h"
#include "engine/io/PlayerManager.h"
#include "engine/io/ResourceImage.h"
#include "engine/io/ResourceManager.h"
#include "engine/math/AnchorPoint.h"
#include "engine/modifiers/Easing.h"
#include "engine/modifiers/ModifierAlpha.h"
#include "engine/modifiers/ModifierDelay.h"
#include "engine/modifiers/ModifierFunction.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierRoot.h"
#include "engine/modifiers/ModifierUpdate.h"
#include "engine/modifiers/ModifierVisible.h"
#include "engine/platform/Screen.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaTableIterator.h"
#include "engine/sound/SoundManager.h"
#include "engine/widgets/Sprite.h"
#include "source/cm/feedback/Effects.h"
#include "source/game/profile/Player.h"

namespace {

constexpr const char* kSplashMusic = "MUSIC_splashscreen_music:music";

// Empty until SetScreenWidthSource fills it; BuildSplashList then asks it instead of the real
// screen.
SplashScene::ScreenWidthSource& SplashScreenWidth() {
    static SplashScene::ScreenWidthSource source;
    return source;
}

KX::Application* SplashApp() { return KX::Application::GetMain(); }

// The scripts' lenient truth: booleans as they are, numbers other than 0,
// the string "true".
bool SplashReadsAsTrue(const KX::LuaVar& value) {
    if (value.IsBoolean()) return value.ToBoolean();
    if (value.IsNumber()) return value.ToNumber() != 0.0;
    // Whatever is left reads as false: nil, tables, and strings such as "1" or "TRUE".
    return value.IsString() && value.ToString() == "true";
}

// The picture from a file of the archives, outside every resource list;
// empty when it has no pixels.
std::shared_ptr<KX::Image> LoadSplashPicture(const KX::utf8string& path, bool* failed) {
    KX::Application* application = SplashApp();
    auto resource =
        std::make_shared<KX::ResourceImage>(application ? application->GetRenderer().get() : nullptr, path, 1, 1);
    resource->Load(application ? application->GetResourceManager().get() : nullptr);
    *failed = resource->GetStatus() != KX::ResourceObject::kNoError;
    // The image is handed back whatever the status, so the caller has to look at `failed` to learn
    // how the load went.
    return resource->GetImage();
}

}  // namespace

// The source is shared by all splash scenes and is read while the list is built, so it has to be
// set before OnCreate.
void SplashScene::SetScreenWidthSource(ScreenWidthSource source) { SplashScreenWidth() = std::move(source); }

SplashScene::SplashScene() {
    BindLuaClass("SplashScene");
    KX::Application* application = SplashApp();
    // ShowNextSplash centres its container by this size, and ShowVideo fits the film to its
    // height.
    if (const auto& window = application ? application->GetGameWindow() : nullptr)
        SetSize(window->GetUnitWidth(), window->GetUnitHeight());
    // Black fills whatever the picture or film leaves uncovered.
    SetDrawKind(KX::eDrawColor);
    SetColor(KX::Color::Black);
}

void SplashScene::Layout() { MazScene::Layout(); }

void SplashScene::OnCreate() {
    BuildSplashList();
    ShowNextSplash();
}

// Each entry becomes one path. With the name "logo" that is "branding/logo.ogv" for a video,
// "branding/logo_1024.png" for a picture on a small screen and "branding/logo.png" on a larger
// one.
void SplashScene::BuildSplashList() {
    KX::Application* application = SplashApp();
    if (!application) return;
    const KX::LuaVar displayTime(application->GetLuaGlobal(KX::utf8string("SPLASH_DISPLAY_TIME")));
    // If the global is no number, the time the member already holds stays in force.
    if (displayTime.IsNumber()) m_DisplayTimeMs = KX::TruncateToInt(displayTime.ToNumber());
    // Every fade of the sequence happens at once.
    m_FadeInMs = 0;
    m_FadeOutMs = 0;

    KX::utf8string suffix;
    const int screenWidth = SplashScreenWidth() ? SplashScreenWidth()() : KX::GetScreenWidth();
    // Small screens take the "_1024" pictures and draw them at twice their size. Videos have no
    // such variant and get no suffix.
    if (screenWidth <= kSmallScreenWidth) {
        suffix = "_1024";
        m_ImageScale = 2.0f;
    }
    const KX::LuaVar order(application->GetLuaGlobal(KX::utf8string("splashScreenOrder")));
    if (!order.IsTable()) return;
    for (KX::LuaTableIterator it(order); !it.AtEnd(); it.Next()) {
        const KX::LuaVar& entry = it.Value();
        if (!entry.IsTable()) continue;
        const KX::LuaVar enabled = entry.Get("enableWin");
        // An entry without `enableWin` is shown; only a value that is present and reads as false
        // leaves it out.
        if (enabled.HasValue() && !SplashReadsAsTrue(enabled)) continue;
        const KX::LuaVar name = entry.Get("splashName");
        const KX::utf8string splashName = name.IsString() ? name.ToString() : KX::utf8string();
        if (SplashReadsAsTrue(entry.Get("video")))
            m_SplashList.PushBack("branding/" + splashName + ".ogv");
        else
            m_SplashList.PushBack("branding/" + splashName + suffix + ".png");
    }
}

// Takes paths off the front of the list until one can be shown, then builds its container and its
// chain of steps.
void SplashScene::ShowNextSplash() {
    KX::Application* application = SplashApp();
    std::shared_ptr<KX::Image> image;
    std::shared_ptr<KX::Image> subtitle;
    KX::SmartPtr<KX::TheoraVideo> video;
    bool taken = false;
    while (!taken && m_SplashList.Count() > 0) {
        // A copy, because the element itself is erased on the next line. Removing the path before
        // it is checked means each is tried once and the loop has to end.
        const KX::utf8string path = m_SplashList[0];
        m_SplashList.Erase(m_SplashList.begin(), m_SplashList.begin() + 1);
        // In "branding/logo.png" the last dot is at 13, so the extension starts at 14, and the
        // subtitle is looked for as "branding/logo_sub.png".
        const int dot = path.ReverseFindChar('.');
        const KX::utf8string extension = dot >= 0 ? path.Substring(dot + 1).ToLowerAscii() : KX::utf8string();
        // Missing files and other kinds are passed over without a word.
        if (!application || !application->FileExists(path)) continue;
        if (extension == "png" || extension == "jpg") {
            bool failed = false;
            image = LoadSplashPicture(path, &failed);
            // Counts as taken even if the load failed; such an entry still uses up its display
            // time.
            taken = true;
            const KX::utf8string subPath = path.Substring(0, dot) + "_sub.png";
            if (!failed && application->FileExists(subPath)) subtitle = LoadSplashPicture(subPath, &failed);
        } else if (extension == "ogv") {
            video = new KX::TheoraVideo(path);
            taken = true;
        }
    }
    const std::shared_ptr<KX::ModifierRoot>& root = GetAnimRoot();
    std::shared_ptr<KX::ModifierGroup> group = root ? root->AddGroup(KX::utf8string()) : nullptr;
    // Without an animation root no step could ever call this method again, so the sequence counts
    // as finished and Tick can move on.
    if (!taken || !group) {
        m_Finished = true;
        return;
    }
    // The pictures are placed around the container's origin: the middle of
    // the screen.
    KX::SmartPtr<KX::Sprite> container(new KX::Sprite(GetWidth() / 2.0f, GetHeight() / 2.0f));
    AddComponent(container.Get(), true);
    if (video)
        ShowVideo(group, container.Get(), video);
    else
        ShowImage(group, container.Get(), image, subtitle);
}

void SplashScene::ShowImage(const std::shared_ptr<KX::ModifierGroup>& group, KX::Sprite* container,
                            const std::shared_ptr<KX::Image>& image, const std::shared_ptr<KX::Image>& subtitle) {
    auto* picture = new KX::Sprite(0.0f, 0.0f, image);
    picture->SetAnchorKind(KX::AnchorPoint::Center);
    picture->SetUniformScale(m_ImageScale);
    picture->SetAlpha(1.0f);
    container->AddChild(picture);

    KX::Sprite* sub = nullptr;
    if (subtitle) {
        sub = new KX::Sprite(0.0f, 0.0f, subtitle);
        sub->SetName(KX::utf8string("sub"));
        sub->SetAnchorKind(KX::AnchorPoint::BottomRight);
        // The container sits in the middle, so half the size leads to the lower right corner: for
        // 1024 by 768 at scale 1, (512, 384) from the centre. Dividing by the scene's scale
        // cancels its effect on the offset.
        sub->SetLocation(GetWidth() / 2.0f / GetScaleX(), GetHeight() / 2.0f / GetScaleY());
        sub->SetUniformScale(m_ImageScale);
        container->AddChild(sub);
    }
    // The picture starts at full alpha, so this step mainly serves as the head of the chain to
    // which the pause and the fade-out are hung.
    std::shared_ptr<KX::Modifier> step = group->AtEnd(Effects::FadeTo(picture, 1.0f, m_FadeInMs));
    if (sub) step->Also(Effects::FadeTo(sub, 1.0f, m_FadeInMs));
    step = step->AtEnd(KX::CreateDelayModifier(m_DisplayTimeMs));
    std::shared_ptr<KX::Modifier> fadeOut = step->AtEnd(Effects::FadeTo(picture, 0.0f, m_FadeOutMs));
    if (sub) fadeOut->Also(Effects::FadeTo(sub, 0.0f, m_FadeOutMs));
    // Both fades end before the container goes: the one step after them
    // waits for the longer.
    const KX::SmartPtr<KX::Sprite> held(container);
    step = fadeOut->AtEnd(KX::CreateFunctionModifier(static_cast<KX::BaseObject*>(this), [held] {
        held->SetObsolete(true);
        KX::GameNode::Detach(held.Get());
    }));
    // Comes after the removal, so the old picture has left the scene before the next container is
    // added.
    step->AtEnd(KX::CreateFunctionModifier(this, &SplashScene::ShowNextSplash));
}

void SplashScene::ShowVideo(const std::shared_ptr<KX::ModifierGroup>& group, KX::Sprite* container,
                            const KX::SmartPtr<KX::TheoraVideo>& video) {
    container->AddChild(video.Get());
    video->SetAnchorKind(KX::AnchorPoint::Center);
    video->SetLocation(0.0f, 0.0f);
    const int videoHeight = video->GetVideoSize().second;
    // Fits the film to the scene's height with one factor for both directions, so it keeps its
    // proportions: 768 units over 384 pixels give 2 at scene scale 1. A height of 0 would divide
    // by zero, so the scale is then left alone.
    if (videoHeight > 0) {
        const float unitHeight = GetHeight();
        video->SetScale(KX::Pointf(unitHeight / (static_cast<float>(videoHeight) * GetScaleX()),
                                   unitHeight / (static_cast<float>(videoHeight) * GetScaleY())));
    }
    // Has to come before the step that watches IsPlaying, which would otherwise find the film over
    // at once.
    video->Play();
    KX::Application* application = SplashApp();
    if (application && application->GetResourceManager() && application->GetSoundManager()) {
        // Only videos start this music. It is not stopped with the film but in GoToNextScene,
        // together with the other streams.
        if (auto stream = application->GetResourceManager()->GetStream(KX::utf8string(kSplashMusic)))
            application->GetSoundManager()->SwitchStream(stream);
    }
    KX::TheoraVideo* film = video.Get();
    // Lasts as long as the film: the function answers true once it has stopped playing, and the
    // steps behind it follow.
    std::shared_ptr<KX::Modifier> step =
        group->AtEnd(KX::ModifierUpdate::Create([film](int) { return !film->IsPlaying(); }, film));
    // Hides the film first; its container is removed in the step after.
    step = step->AtEnd(KX::CreateVisibleModifier(video, false));
    const KX::SmartPtr<KX::Sprite> held(container);
    step = step->AtEnd(KX::CreateFunctionModifier(static_cast<KX::BaseObject*>(this), [held] {
        held->SetObsolete(true);
        KX::GameNode::Detach(held.Get());
    }));
    step->AtEnd(KX::CreateFunctionModifier(this, &SplashScene::ShowNextSplash));
}

void SplashScene::HandleCommand(const KX::utf8string& command, KX::GameNode* sender) {
    // Leads on directly, because Tick used up m_ExitPending when it opened the dialog and will not
    // decide again. Other commands go to MazScene.
    if (command == "new_player") {
        GoToNextScene();
        return;
    }
    MazScene::HandleCommand(command, sender);
}

void SplashScene::Tick(int elapsedMs) {
    MazScene::Tick(elapsedMs);
    if (!m_Finished || !m_ExitPending) return;
    // Cleared before acting, so that later ticks neither open a second dialog nor ask for the
    // scene again.
    m_ExitPending = false;
    KX::Application* application = SplashApp();
    KX::PlayerManager* players = application ? application->GetPlayerManager().get() : nullptr;
    // With no player yet, the scene stays and waits for the "new_player" command.
    if (!players || players->GetPlayers().Count() == 0) {
        if (const KX::SmartPtr<KX::Dialog> dialog = CreateDialog(KX::utf8string("new_player"))) ShowDialog(dialog);
        return;
    }
    GoToNextScene();
}

void SplashScene::GoToNextScene() {
    KX::Application* application = SplashApp();
    if (!application) return;
    auto* player = dynamic_cast<Player*>(
        application->GetPlayerManager() ? application->GetPlayerManager()->GetCurrentPlayer().get() : nullptr);
    KX::SoundManager* sound = application->GetSoundManager().get();
    KX::SceneManager* scenes = application->GetSceneManager().get();
    // Checked before the streams are stopped, so a call that cannot change the scene leaves the
    // music playing.
    if (!player || !scenes) return;
    if (sound) sound->StopAllStreams();
    // A player who has unlocked nothing beyond the first shift goes straight into level 1 of the
    // game. One with episode 1, shift 2 unlocked already gets the map.
    if (player->GetUnlockedEpisode() == 1 && player->GetUnlockedShift() == 1) {
        player->SetCurrentLevel(1, 1, 1);
        player->SetPlayerChanged(false);
        scenes->GotoScene(KX::utf8string("game"), player->GetEpisode(), player->GetShift());
    } else {
        player->SetPlayerChanged(true);
        scenes->GotoScene(KX::utf8string("map"), 0, 0);
    }
}

// The class name has to be the one the constructor binds.
void SplashScene::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::DefineLuaClass<MazScene>(state, "SplashScene", "MazScene");
}
