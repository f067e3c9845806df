/*
 * Stages a cinematic on screen and passes the player's input on. The first AddObject builds a root
 * layer with one layer for objects and one for bars, fitted to the screen's shape. Tick waits
 * until the manager is loaded and the delay has run out, then has the skip control made. The
 * manager is held by a weak pointer and fetched through GetManager, which gives null once it is
 * gone or obsolete, so the handlers check it each time.
 */
#include "source/cm/cinematics/CinematicWindow.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/framework/Application.h"
#include "engine/framework/GameWindowAbstract.h"
#include "engine/script/LuaObject.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/SpriteLuaValues.h"
#include "source/cm/cinematics/CinematicObject.h"
#include "source/cm/cinematics/CinematicTask.h"
#include "source/cm/level/CinematicManager.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LevelHost.h"
#include "source/cm/level/LevelLayer.h"

namespace {

const KX::utf8string kBarImage("for_movie:room1");
const KX::utf8string kManagerName("CinematicManager");
const KX::utf8string kSkipButton("skipButton");
const KX::utf8string kSkipLabel("skipLabel");
constexpr int kSkipControlId = 0;
// Anchor kinds of the bars: top left, top right, bottom left.
constexpr int kTopLeft = 0;
constexpr int kTopRight = 2;
constexpr int kBottomLeft = 6;
// Without a game window (tests, tools): the play area, as pixels and units.
constexpr float kFallbackWidth = 1024.0f;
constexpr float kFallbackHeight = 768.0f;

KX::GameWindowAbstract* GameWindow() {
    KX::Application* app = KX::Application::GetMain();
    return app ? app->GetGameWindow().get() : nullptr;
}

KX::Pointf UnitSizeOfScreen() {
    KX::GameWindowAbstract* window = GameWindow();
    if (window && window->GetUnitWidth() > 0.0f && window->GetUnitHeight() > 0.0f)
        return KX::Pointf(window->GetUnitWidth(), window->GetUnitHeight());
    return KX::Pointf(kFallbackWidth, kFallbackHeight);
}

float PixelRatioOfScreen() {
    KX::GameWindowAbstract* window = GameWindow();
    // Both sizes are cast before dividing, since whole numbers would lose the fraction: 1280 by
    // 1024 is 1.25, not 1. Without a window the result is 1024 / 768, about 1.33.
    if (window && window->GetWidth() > 0 && window->GetHeight() > 0)
        return static_cast<float>(window->GetWidth()) / static_cast<float>(window->GetHeight());
    return kFallbackWidth / kFallbackHeight;
}

KX::SmartPtr<LevelLayer> NewLayer(int tag, KX::GameNode* parent) {
    KX::SmartPtr<LevelLayer> layer(new LevelLayer());
    layer->SetTag(tag);
    layer->SetLocation(0.0f, 0.0f);
    parent->AddChild(layer.Get());
    return layer;
}

}  // namespace

// Picks one of three cases. A ratio up to kNarrowRatio gets the letterbox and kNarrowScale, one
// above kSideBarRatio gets side bars, and one between them keeps the Fit's defaults apart from
// wide.
CinematicWindow::Fit CinematicWindow::FitScreen(float ratio, float unitWidth) {
    Fit fit;
    fit.wide = ratio > kNarrowRatio;
    if (!fit.wide) {
        fit.letterbox = true;
        fit.scale = kNarrowScale;
    } else if (ratio > kSideBarRatio) {
        fit.sideBars = true;
        // Half of the extra width goes to each side: a ratio 0.25 above kSceneRatio on 1000 units
        // gives about 125. The cast drops the fraction.
        fit.border = static_cast<int>(unitWidth * (ratio - kSceneRatio) * 0.5f);
    }
    return fit;
}

CinematicWindow::CinematicWindow() {
    BindLuaClass("CinematicWindow");
    const KX::Pointf unit = UnitSizeOfScreen();
    SetSize(unit.x, unit.y);
    SetScale(KX::Pointf(1.0f, 1.0f));
    SetLocation(0.0f, 0.0f);
    // The cast gives null when the level has no such object or it is of another class;
    // CreateSkipButton looks again later.
    if (Level* level = GetCurrentLevel()) SetManager(dynamic_cast<CinematicManager*>(level->GetObject(kManagerName)));
}

CinematicWindow::~CinematicWindow() = default;

CinematicManager* CinematicWindow::GetManager() const {
    // The locked pointer is gone after this line, so the result is for use within the caller's own
    // call and not for keeping.
    CinematicManager* manager = m_Manager.Lock().Get();
    return manager && !manager->IsObsolete() ? manager : nullptr;
}

void CinematicWindow::SetManager(CinematicManager* manager) { m_Manager = manager; }

// Needs m_BarsLayer, so BuildLayers makes the layers before it calls this. The position is in that
// layer's coordinates.
void CinematicWindow::AddBar(float width, float height, int anchorKind, float x, float y) {
    KX::SmartPtr<CinematicObject> bar(new CinematicObject());
    bar->SetAnchorKind(anchorKind);
    bar->SetImage(KX::SpriteLua::FindImageResource(kBarImage));
    bar->SetImageName(kBarImage);
    m_BarsLayer->AddChild(bar.Get());
    bar->SetSize(width, height);
    bar->SetLocation(x, y);
    bar->SetFixedFloor(true);
    bar->SetFloor(kBarFloor);
}

void CinematicWindow::BuildLayers() {
    m_RootLayer = NewLayer(kRootTag, this);
    m_ObjectsLayer = NewLayer(kObjectsTag, m_RootLayer.Get());
    m_BarsLayer = NewLayer(kBarsTag, m_RootLayer.Get());
    const KX::Pointf unit = UnitSizeOfScreen();
    const Fit fit = FitScreen(PixelRatioOfScreen(), unit.x);
    m_Wide = fit.wide;
    m_Border = fit.border;
    if (fit.letterbox) {
        m_Scale = fit.scale;
        SetScale(KX::Pointf(m_Scale, m_Scale));
        // The whole window is drawn at m_Scale, so sizes are divided by it to come out right on
        // screen: at a scale of 0.5, a bar for 1000 units has to be 2000 wide.
        const float border = static_cast<float>(m_Border) / m_Scale;
        const float width = unit.x / m_Scale;
        AddBar(width, border, kTopLeft, 0.0f, unit.y / m_Scale - border);
        AddBar(width, border, kBottomLeft, 0.0f, border);
        m_RootLayer->SetY(border);
        m_BarsLayer->SetY(-border);
    } else if (fit.sideBars) {
        const float border = static_cast<float>(m_Border);
        AddBar(border, unit.y, kTopLeft, 0.0f, 0.0f);
        AddBar(border, unit.y, kTopRight, unit.x, 0.0f);
        m_RootLayer->SetX(border);
        // Undoes the root layer's shift for the bars alone. With a border of 100 the objects move
        // in by 100, while the bars end up at 100 - 100 = 0, the window's edge. The letterbox does
        // the same with y.
        m_BarsLayer->SetX(-border);
    }
}

// The layers are built before the null check, so even a null object sets up the screen. Parallax
// is read only here: an object that gets its factor later does not join m_ParallaxObjects.
CinematicObject* CinematicWindow::AddObject(CinematicObject* object) {
    if (!m_RootLayer) BuildLayers();
    if (!object) return nullptr;
    m_ObjectsLayer->AddChild(object);
    m_SceneObjects.emplace_back(object);
    if (object->GetParallax() != 0.0f) m_ParallaxObjects.emplace_back(object);
    return object;
}

// Cleans only the two lists and drops entries whose object is already gone; the object itself
// stays on its layer.
void CinematicWindow::RemoveSceneObject(CinematicObject* object) {
    auto drop = [object](std::vector<KX::WeakPtr<CinematicObject>>& list) {
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [object](const KX::WeakPtr<CinematicObject>& entry) {
                                      const KX::SmartPtr<CinematicObject> held = entry.Lock();
                                      return !held || held.Get() == object;
                                  }),
                   list.end());
    };
    drop(m_ParallaxObjects);
    drop(m_SceneObjects);
}

void CinematicWindow::Tick(int elapsedMs) {
    KX::Dialog::Tick(elapsedMs);
    CinematicManager* manager = GetManager();
    if (m_SkipButton || !manager || !manager->IsLoaded()) return;
    // The delay runs only once the manager is loaded. A delay of 100 with ticks of 40 goes 60, 20,
    // -20, so the control is made on the third tick. While no button results, each later tick
    // tries again.
    if (m_SkipDelay > 0) m_SkipDelay -= elapsedMs;
    if (m_SkipDelay <= 0) CreateSkipButton(manager->GetDescription().Get("canSkip").AsBool());
}

// Builds the control on the first successful call, even when visible is false; later calls only
// show or hide the button.
void CinematicWindow::CreateSkipButton(bool visible) {
    if (m_Manager.Lock().IsNull()) {
        if (Level* level = GetCurrentLevel())
            SetManager(dynamic_cast<CinematicManager*>(level->GetObject(kManagerName)));
    }
    CinematicManager* manager = GetManager();
    if (!m_SkipButton && manager && manager->GetSkipDescription().ToBoolean()) {
        KX::Application* app = KX::Application::GetMain();
        KX::ObjectFactory* factory = app ? app->GetObjectFactory().get() : nullptr;
        KX::SmartPtr<CinematicObject> control =
            factory
                ? KX::SmartPtrCast<CinematicObject>(factory->CreateObjectFromDescription(manager->GetSkipDescription()))
                : nullptr;
        KX::Button* button = control ? control->FindChild<KX::Button>(kSkipButton, true) : nullptr;
        if (!button) {
            KX_LOG_WARNING("The cinematic's skipButton makes no CinematicObject with a button \"skipButton\"");
        } else {
            AddChild(control.Get());
            control->SetFixedFloor(true);
            const KX::Pointf unit = UnitSizeOfScreen();
            // BuildLayers sets m_Wide, so before the first AddObject this still sees its default.
            if (m_Wide) {
                control->SetLocation(unit.x - control->GetWidth(), unit.y - control->GetHeight());
            } else {
                control->SetLocation(unit.x * 1.3f, unit.y * 1.3f);
            }
            m_SkipButton = button;
            KX::GameNode* label = control->FindChild(kSkipLabel, true);
            auto* labelSprite = dynamic_cast<KX::Sprite*>(label);
            // Moves the button left by half the label's width, so a label of 80 gives -40. Without
            // a label sprite it stays at 0.
            button->SetLocation(labelSprite ? -0.5f * labelSprite->GetWidth() : 0.0f, 0.0f);
            button->SetClickListener(this, kSkipControlId);
        }
    }
    if (m_SkipButton) {
        m_SkipButton->SetVisible(visible);
        m_SkipButton->SetEnabled(visible);
    }
}

bool CinematicWindow::OnMouseLeftDown(const KX::MouseMessageData& mouse) {
    KX::Dialog::OnMouseLeftDown(mouse);
    // Each left press in the window asks for a skip, wherever it lands; the dialog handles the
    // press first, so its buttons still get it.
    if (CinematicManager* manager = GetManager()) manager->RequestSkip();
    return true;
}

bool CinematicWindow::OnMouseLeftUp(const KX::MouseMessageData& mouse) {
    KX::Dialog::OnMouseLeftUp(mouse);
    if (GetManager()) {
        for (CinematicTask* task : m_DragTasks) {
            // EndDrag leaves m_DragTasks alone, so calling it inside the loop is fine. Tasks that
            // are not being dragged keep their handle where it is.
            if (task->IsDragging()) task->EndDrag();
        }
    }
    return true;
}

void CinematicWindow::OnClick(int id) {
    if (id != kSkipControlId) return;
    CinematicManager* manager = GetManager();
    if (!manager) return;
    // Ending may take the window out of its scene while it answers.
    const KX::SmartPtr<KX::GameNode> hold = KX::HoldIfOwned(this);
    // Disabled before the ending starts, so that a further click does not end the cinematic twice.
    if (m_SkipButton) m_SkipButton->SetEnabled(false);
    // Marked before EndCinematic, so that whatever runs during the ending already finds the story
    // marked as skipped.
    GetLevelHost().MarkStorySkipped();
    manager->EndCinematic();
}

// The name has to match the constructor's BindLuaClass. The base is given by its script name,
// "MazDialog", not by the C++ class name.
void CinematicWindow::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::DefineLuaClass<KX::Dialog>(state, "CinematicWindow", "MazDialog");
}
