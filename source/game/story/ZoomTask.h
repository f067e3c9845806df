#pragma once
// The zoom tasks move the level's view in story moments without a camera:
// they move and scale the level node and the layers 0, 7, 8 and 4 with
// modifiers the task owns and steps itself, so the zoom lasts exactly the
// task's duration and follows its easing. ZoomTask only waits; SetZoomTask
// zooms in on a level point, RemoveZoomTask back out to the view from before.
//
// While a zoom holds the level, the level controller's layout leaves the
// level node's position and scale alone (its keep flags): SetZoomTask raises
// them when the level was laid out at an offset or scale, RemoveZoomTask
// clears them when it finishes.

#include <array>
#include <memory>

#include "engine/math/Point_t.h"
#include "engine/modifiers/Easing.h"
#include "source/cm/actors/Task.h"

namespace KX {
class GameNode;
class Modifier;
}  // namespace KX

class ZoomTask : public Task {
public:
    ZoomTask();
    ~ZoomTask() override;

    // Steps every modifier the task made, re-places the level's
    // screen-anchored widgets and advances the timer; done at the duration.
    bool UpdateTimer(int ms) override;
    // The task's keys, then "ease".
    void Setup(const KX::LuaVar& description) override;

    const KX::Easing& GetEasing() const { return m_Easing; }

    // Where the level node was and how it was scaled before the last zoom in
    // that found it laid out; shared by every zoom of the process.
    struct PreZoom {
        KX::Pointf location{0.0f, 0.0f};
        KX::Pointf scale{1.0f, 1.0f};
    };
    static PreZoom& PreZoomStore();

    class ZoomTaskFactory;
    // "ZoomTask" with base "Task".
    static void RegisterLuaClass(KX::LuaState* state);

protected:
    static constexpr int kLayerCount = 4;
    // The zoomed layers, in the order their modifiers are made and stepped.
    static constexpr std::array<int, kLayerCount> kLayers = {0, 7, 8, 4};

    // A move of the node from where it is to (x, y), driving only the
    // coordinates that change; a scale from its x scale to `scale`.
    std::shared_ptr<KX::Modifier> MakeMove(KX::GameNode* node, float x, float y);
    std::shared_ptr<KX::Modifier> MakeScale(KX::GameNode* node, float scale);
    // The level node's and the four layers' moves and scales, towards the
    // given ends; nodes that do not exist get none.
    void MakeModifiers(KX::Pointf levelAt, float levelScale, KX::Pointf layersAt, float layersScale);

    float m_WidescreenVerticalOffset = 0.0f;

private:
    KX::Easing m_Easing;
    std::shared_ptr<KX::Modifier> m_LevelMove;
    std::shared_ptr<KX::Modifier> m_LevelScale;
    std::array<std::shared_ptr<KX::Modifier>, kLayerCount> m_LayerMoves;
    std::array<std::shared_ptr<KX::Modifier>, kLayerCount> m_LayerScales;
};

class ZoomTask::ZoomTaskFactory : public KX::SharedFactoryFor<ZoomTask> {};

class SetZoomTask : public ZoomTask {
public:
    SetZoomTask();
    ~SetZoomTask() override;

    // Lays the level out, keeps its laid-out place when it has one, and
    // zooms the layers so that zoomAt comes to the centre of the window.
    // Without a window of positive size nothing is made (logged).
    bool OnStart() override;
    // The zoom's keys: "zoomAmount", "widescreenVerticalOffset", "zoomAt".
    void Setup(const KX::LuaVar& description) override;

    float GetZoomAmount() const { return m_ZoomAmount; }
    KX::Pointf GetZoomAt() const { return m_ZoomAt; }

    class SetZoomTaskFactory;
    // "SetZoomTask" with base "ZoomTask".
    static void RegisterLuaClass(KX::LuaState* state);

private:
    float m_ZoomAmount = 0.0f;
    KX::Pointf m_ZoomAt{0.0f, 0.0f};
};

class SetZoomTask::SetZoomTaskFactory : public KX::SharedFactoryFor<SetZoomTask> {};

class RemoveZoomTask : public ZoomTask {
public:
    RemoveZoomTask();
    ~RemoveZoomTask() override;

    // Brings the level node back to its place from before the zoom and the
    // layers to the origin at scale 1.
    bool OnStart() override;
    // Lets the level's layout place the level node again.
    void OnFinish() override;

    class RemoveZoomTaskFactory;
    // "RemoveZoomTask" with base "ZoomTask".
    static void RegisterLuaClass(KX::LuaState* state);
};

class RemoveZoomTask::RemoveZoomTaskFactory : public KX::SharedFactoryFor<RemoveZoomTask> {};
