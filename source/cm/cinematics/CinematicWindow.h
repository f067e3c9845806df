#pragma once
// CinematicWindow: the full-screen dialog in which a cinematic's scene is
// built and shown. Its root layer holds the objects layer (the scene, moved
// by the camera) and the bars layer (letterbox or side bars and the loading
// cover). Narrow screens show the scene scaled by 0.75 between bars above
// and below, very wide ones between side bars. A press anywhere asks the
// player to finish the running skippable tasks, a release ends the drags of
// tutorial steps, and the skip control, built 3000 ms after loading, ends
// the cinematic at once. The window may outlive its player (it stays in the
// scene unless the cinematic hides it): it holds the player weakly, and an
// expired or ended player counts as none. Created as the class
// "CinematicWindow" (base "MazDialog").

#include <memory>
#include <vector>

#include "engine/core/Factory.h"
#include "engine/core/RefCount.h"
#include "engine/core/utf8string.h"
#include "engine/math/Point_t.h"
#include "engine/widgets/Callback.h"
#include "engine/widgets/Dialog.h"

namespace KX {
class Button;
class SoundStream;
}  // namespace KX

class CinematicManager;
class CinematicObject;
class CinematicTask;
class LevelLayer;

class CinematicWindow : public KX::Dialog, public Callback {
public:
    // Screens up to this pixel aspect ratio are narrow.
    static constexpr float kNarrowRatio = 1.45f;
    // Above this ratio side bars frame the scene ...
    static constexpr float kSideBarRatio = 1.78f;
    // ... as wide as what lies beyond this ratio, halved.
    static constexpr float kSceneRatio = 1.77f;
    static constexpr float kNarrowScale = 0.75f;
    static constexpr int kLetterboxBorder = 200;
    static constexpr int kSkipDelayMs = 3000;
    static constexpr float kBarFloor = 2000.0f;
    static constexpr int kRootTag = 0;
    static constexpr int kObjectsTag = 1;
    static constexpr int kBarsTag = 3;

    // How the scene fits a screen of that pixel aspect ratio.
    struct Fit {
        bool wide = false;
        bool letterbox = false;  // bars above and below, the scene scaled
        bool sideBars = false;
        float scale = 1.0f;
        int border = kLetterboxBorder;
    };
    static Fit FitScreen(float ratio, float unitWidth);

    CinematicWindow();
    ~CinematicWindow() override;

    // The player's skip delay, then the skip control, every frame until it exists.
    void Tick(int elapsedMs) override;
    bool OnMouseLeftDown(const KX::MouseMessageData& mouse) override;
    bool OnMouseLeftUp(const KX::MouseMessageData& mouse) override;
    // The skip control (id 0): ends the cinematic as skipped.
    void OnClick(int id) override;

    // Builds the layers on first use; adds the object (when given) to the scene.
    CinematicObject* AddObject(CinematicObject* object);
    void CreateSkipButton(bool visible);
    void RemoveSceneObject(CinematicObject* object);

    // --- camera, zoom and sound of the commands ---
    void MoveCamera(float x, float y, int duration);
    void MoveCameraStepped(int startDelay, float startX, float startY, float x, float y, int duration, int stepDelay);
    void MoveParallax(float x, float y, int duration);
    void Zoom(float ratio, int duration, const KX::Pointf& offset);
    void PlaySound(const KX::utf8string& audio, float volume, const KX::utf8string& playType, bool isStream);
    void StopSound(const KX::utf8string& audio, bool isStream);

    // --- the player ---
    // Null when there is none, it is gone or it has ended.
    CinematicManager* GetManager() const;
    void SetManager(CinematicManager* manager);
    void AddDragTask(CinematicTask* task) { m_DragTasks.push_back(task); }
    void ClearDragTasks() { m_DragTasks.clear(); }
    const std::vector<CinematicTask*>& GetDragTasks() const { return m_DragTasks; }

    LevelLayer* GetRootLayer() const { return m_RootLayer.Get(); }
    LevelLayer* GetObjectsLayer() const { return m_ObjectsLayer.Get(); }
    LevelLayer* GetBarsLayer() const { return m_BarsLayer.Get(); }
    bool IsWide() const { return m_Wide; }
    int GetBorder() const { return m_Border; }
    int GetSkipDelay() const { return m_SkipDelay; }
    KX::Button* GetSkipButton() const { return m_SkipButton.Get(); }
    const std::vector<KX::WeakPtr<CinematicObject>>& GetSceneObjects() const { return m_SceneObjects; }
    const std::vector<KX::WeakPtr<CinematicObject>>& GetParallaxObjects() const { return m_ParallaxObjects; }
    const std::shared_ptr<KX::SoundStream>& GetMusicStream() const { return m_MusicStream; }

    class CinematicWindowFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    void BuildLayers();
    void AddBar(float width, float height, int anchorKind, float x, float y);

    KX::WeakPtr<CinematicManager> m_Manager;
    KX::SmartPtr<LevelLayer> m_RootLayer;
    KX::SmartPtr<LevelLayer> m_ObjectsLayer;
    KX::SmartPtr<LevelLayer> m_BarsLayer;
    bool m_Wide = false;
    int m_Border = kLetterboxBorder;
    float m_Scale = kNarrowScale;
    int m_SkipDelay = kSkipDelayMs;
    KX::SmartPtr<KX::Button> m_SkipButton;
    // Weak: a task's clearOnEnd removes objects behind the window's back.
    std::vector<KX::WeakPtr<CinematicObject>> m_SceneObjects;
    std::vector<KX::WeakPtr<CinematicObject>> m_ParallaxObjects;
    // Tasks of the player; emptied when the cinematic ends.
    std::vector<CinematicTask*> m_DragTasks;
    std::shared_ptr<KX::SoundStream> m_MusicStream;
};

// Registered under "CinematicWindow".
class CinematicWindow::CinematicWindowFactory : public KX::FactoryFor<CinematicWindow> {};
