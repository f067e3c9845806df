#pragma once
// Moment: a timed photo opportunity a level's scripts place by class name.
// After a lead-in (start plus circle duration) a floating thing shows up
// that bobs in the air with a timer bar under it and a blinking hint at the
// bottom of the screen; the bar empties over the click window, is green in
// its middle ("perfect") part and blinks red in its last quarter. A click in
// the window flashes, plays the camera sound and, for a "ScreenshotMoment",
// takes a picture for the preview dialog and leaves; an unclicked window
// fades and the moment tells its script table it has `finished`.
//
// Three coordinate spaces meet here: screen points (input, the hint label),
// the moment's own (the floating thing, the flash) and the game layer's
// (the circle target and radius); each point is converted where it crosses.
//
// Its stars are particle trails whose emitters fly in from beyond the right
// edge along a wavy path, one after another, join the circle at its lowest
// point, go round it for whole turns covering the click window and fly out
// to the left along another; the particles stay where they were left, so
// they draw the trail.
//
// A moment without a click window (`momentDuration` 0 or less) is logged
// and treated as over at once; one with stars but no turn time
// (`circleDuration` 0 or less) is logged and shows no stars.

#include <cstdint>
#include <vector>

#include "engine/core/Factory.h"
#include "engine/core/RefCount.h"
#include "engine/core/utf8string.h"
#include "engine/framework/iInputListener.h"
#include "engine/math/Point_t.h"
#include "source/cm/objects/Object.h"

namespace KX {
class Label;
class PolygonF;
class MouseMessageData;
class SoundNode;
class Sprite;
}  // namespace KX
class MetagameScene;
class ScreenshotPreviewDialog;

class Moment : public Object, public KX::iInputListener {
public:
    static constexpr const char* kScreenshotMoment = "ScreenshotMoment";
    static constexpr float kFrontWorldFloor = 9999.0f;

    Moment();
    ~Moment() override;

    // --- the node ---
    void Tick(int ms) override;
    bool IsInputListener() const override { return true; }
    // The listener's own keys are not read for a moment.
    void Setup(const KX::LuaVar& description) override;
    void Reset() override;
    void Describe(KX::LuaVar& description) override;
    void ResetInputState() override;
    // A screen point on the moment, on the floating thing, or within the
    // script's `circleRadius` of the circle centre; never while inactive.
    bool IsInside(float x, float y) override;

    // --- input ---
    // Highlights the moment and its floating thing under the pointer.
    bool OnMouseMove(const KX::MouseMessageData& mouse) override;
    // Every press offered to the moment is taken; one on it while active
    // is the click.
    bool OnMouseLeftDown(const KX::MouseMessageData& mouse) override;

    // The centre of the click circle in the game layer's coordinates.
    KX::Pointf GetCircleCenter();
    // The window ran out: the hint and the floating thing fade.
    void Deactivate();
    void TakeScreenshot();
    // Furniture, stars and moment gone.
    void Remove();
    // The point at that fraction of the path's length, walked from its first
    // point (an open path has no closing edge); (0, 0) for an empty path.
    static KX::Pointf PointAlongPath(const KX::PolygonF& path, float fraction);

    // --- state, for the level and its tests ---
    int32_t GetElapsed() const { return m_Elapsed; }
    // The window's start and the moment's end, in ms of elapsed time.
    int32_t GetWindowStart() const { return m_WindowStart; }
    int32_t GetEndTime() const { return m_Tail + m_MomentDuration + m_WindowStart; }
    Object* GetFloatingThingNode() const { return m_FloatingThingNode.Get(); }
    Object* GetFloatingThing() const { return m_FloatingThing.Get(); }
    KX::Sprite* GetBarFill() const { return m_FloatingThingBarFill.Get(); }
    KX::Label* GetHintLabel() const { return m_ClickFloatingThingLabel.Get(); }
    KX::SoundNode* GetSparkleSound() const { return m_SparkleSound.Get(); }
    // In the order made; each holds its trail as its one child.
    const std::vector<KX::SmartPtr<SpriteExt>>& GetStars() const { return m_Stars; }

    bool active = false;
    bool hasBeenClicked = false;
    KX::utf8string momentType{kScreenshotMoment};

    class MomentFactory;
    // "Moment" with base "Object".
    static void RegisterLuaClass(KX::LuaState* state);

private:
    void BuildFurniture(float width, float height);
    void BuildHintLabel(float width, float height);
    // The bar, the colours and the floating thing's look for the fraction
    // of the window gone by.
    void ShowWindowFraction(float fraction);
    // Whether the moment's time runs: no dialog open but a lone "credits".
    static bool IsRunning();
    void Click();
    void ShowPlainScreenshot(ScreenshotPreviewDialog& dialog, const KX::utf8string& name, const KX::utf8string& message,
                             const KX::utf8string& share);
    void ShowRoomScreenshot(MetagameScene& room, ScreenshotPreviewDialog& dialog, const KX::utf8string& message,
                            const KX::utf8string& share);
    void MakeStars();
    // Each star's emitter placed for the moment's time; `running` as for
    // the tick (a shown dialog keeps the stars circling).
    void MoveStars(const KX::Pointf& centre, float width, float height, bool running);

    int32_t m_Elapsed = 0;
    float m_PerfectFraction = 0.33f;
    std::vector<KX::SmartPtr<SpriteExt>> m_Stars;
    KX::SmartPtr<Object> m_FloatingThingNode;
    KX::SmartPtr<Object> m_FloatingThing;
    KX::SmartPtr<KX::Sprite> m_FloatingThingBarFill;
    KX::SmartPtr<KX::Label> m_ClickFloatingThingLabel;
    KX::SmartPtr<KX::SoundNode> m_SparkleSound;
    float m_CircleRadius = 0.0f;
    int32_t m_StarCount = 0;
    int32_t m_StartDuration = 0;
    int32_t m_CircleDuration = 0;
    int32_t m_EndDuration = 0;
    int32_t m_MomentDuration = 0;
    int32_t m_MomentId = -1;
    int32_t m_WindowStart = 0;
    int32_t m_Tail = 0;
};

class Moment::MomentFactory : public KX::FactoryFor<Moment> {};
