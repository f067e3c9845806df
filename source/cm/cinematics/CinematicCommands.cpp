// The twelve commands a cinematic task runs, each reading its keys from the
// task's own table when the task runs.

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/ObjectFactory.h"
#include "engine/framework/Application.h"
#include "engine/widgets/Label.h"
#include "source/cm/cinematics/CinematicObject.h"
#include "source/cm/cinematics/CinematicTask.h"
#include "source/cm/cinematics/CinematicWindow.h"
#include "source/cm/level/CinematicManager.h"
#include "source/cm/level/LevelLayer.h"

namespace {

float FloatOf(const KX::LuaVar& table, const char* key) { return static_cast<float>(table.Get(key).AsNumber()); }
// Drops the fraction: 2.9 becomes 2 and -2.9 becomes -2.
int IntOf(const KX::LuaVar& table, const char* key) { return static_cast<int>(table.Get(key).AsNumber()); }
bool BoolOf(const KX::LuaVar& table, const char* key) { return table.Get(key).AsBool(); }
KX::utf8string TextOf(const KX::LuaVar& table, const char* key) { return table.Get(key).AsString(); }

}  // namespace

// Uses m_Command as an index into the table, so a new command must take the place that matches its
// number; 0 runs Create, 11 StopSound, and 12 or a negative number does nothing. The window is
// tested here once, which is why the commands below use GetWindow() without a test of their own.
void CinematicTask::RunCommand() {
    using Command = void (CinematicTask::*)();
    // In command number order.
    static constexpr Command kCommands[] = {
        &CinematicTask::Create,          &CinematicTask::SetVisible, &CinematicTask::Destroy,
        &CinematicTask::UpdateAnimation, &CinematicTask::Animate,    &CinematicTask::Blur,
        &CinematicTask::ShowText,        &CinematicTask::MoveScene,  &CinematicTask::Zoom,
        &CinematicTask::ShowSkipButton,  &CinematicTask::PlaySound,  &CinematicTask::StopSound,
    };
    if (!GetWindow() || m_Command < 0 || m_Command >= static_cast<int>(std::size(kCommands))) return;
    (this->*kCommands[m_Command])();
}

CinematicObject* CinematicTask::FindObject(const KX::utf8string& name) const {
    CinematicWindow* window = GetWindow();
    // An unnamed node (a layer, the cover) is no task's object.
    return window && !name.IsEmpty() ? window->FindChild<CinematicObject>(name, true) : nullptr;
}

// Two tables are read: the nested "object" describes the object itself, with its name and floor,
// while the task's own table says how it appears, with position, size, parallax and animation. An
// object made earlier under the same name is used again, and it is placed anew just like a fresh
// one.
void CinematicTask::Create() {
    const KX::LuaVar description = m_Description.Get("object");
    KX::SmartPtr<CinematicObject> object(m_Manager->FindMadeObject(TextOf(description, "name")));
    // A destroyed object comes back.
    if (object) object->SetObsolete(false);
    if (!object) {
        object = CinematicManager::MakeObject(description);
        if (!object) return;
        // Handing the new object to the manager lets a later Create with the same name find it
        // instead of making a second one.
        m_Manager->AddMadeObject(object);
    }
    object->SetParallax(FloatOf(m_Description, "paralax"));
    object->SetLocation(FloatOf(m_Description, "x"), FloatOf(m_Description, "y"));
    GetWindow()->AddObject(object.Get());
    object->SetRememberedSizeAndApply(FloatOf(m_Description, "width"), FloatOf(m_Description, "height"));
    object->SetFixedFloor(true);
    object->SetFloor(FloatOf(description, "floor"));
    // Siblings stand in the order of their world floors, as in the level.
    object->ResortByFloor(object->GetWorldFloor(), false);
    // Without this key no animation is started here, and loopAnim, animSpeed and flip are not
    // read.
    if (m_Description.Get("animation").ToBoolean()) {
        object->PlayAnimation(TextOf(m_Description, "animation"), BoolOf(m_Description, "loopAnim"),
                              IntOf(m_Description, "animSpeed"), BoolOf(m_Description, "flip"));
    }
    m_CreatedNodes.emplace_back(object.Get());
}

// Three independent parts: a missing objectName does not stop the camera or the moved object. The
// camera jumps with duration 0, and camy counts only when camx is given.
void CinematicTask::SetVisible() {
    if (CinematicObject* object = FindObject(TextOf(m_Description, "objectName")))
        object->SetVisible(BoolOf(m_Description, "visible"));
    if (m_Description.Get("camx").ToBoolean())
        GetWindow()->MoveCamera(FloatOf(m_Description, "camx"), FloatOf(m_Description, "camy"), 0);
    // The object's name stands under "moveObject", but its movement is read from "animation", the
    // key that Animate uses too.
    if (m_Description.Get("moveObject").ToBoolean()) {
        if (CinematicObject* moved = FindObject(TextOf(m_Description, "moveObject")))
            moved->Animate(m_Description.Get("animation"));
    }
}

// The object is still used after it has left the scene, so it needs an owner besides the scene.
// The obsolete mark set here is the one Create clears when it brings the object back.
void CinematicTask::Destroy() {
    CinematicObject* object = FindObject(TextOf(m_Description, "objectName"));
    if (!object) return;
    GetWindow()->RemoveSceneObject(object);
    object->SetObsolete(true);
}

// With a name the animation is played anew with all its settings. Without one only the running
// animation's cycles, frame time and direction change, so a loop can be ended or a speed changed
// midway: loopAnim true gives -1 cycles, false gives 1.
void CinematicTask::UpdateAnimation() {
    CinematicObject* object = FindObject(TextOf(m_Description, "objectName"));
    if (!object) return;
    const KX::utf8string animation = TextOf(m_Description, "animation");
    const bool loop = BoolOf(m_Description, "loopAnim");
    const int speed = IntOf(m_Description, "animSpeed");
    const bool flip = BoolOf(m_Description, "flip");
    if (!animation.IsEmpty()) {
        object->PlayAnimation(animation, loop, speed, flip);
        return;
    }
    // In place: the running animation keeps its frame.
    object->GetCurrentAnimation().cycles = loop ? -1 : 1;
    object->GetCurrentAnimation().frameTime = speed;
    // Sets the whole horizontal scale to 1 or -1, so any other value it had is lost.
    object->SetScaleX(flip ? -1.0f : 1.0f);
}

void CinematicTask::Animate() {
    if (CinematicObject* object = FindObject(TextOf(m_Description, "objectName")))
        object->Animate(m_Description.Get("animation"));
}

void CinematicTask::Blur() {
    if (CinematicObject* object = FindObject(TextOf(m_Description, "objectName")))
        object->Blur(BoolOf(m_Description, "blur"), IntOf(m_Description, "blurDuration"));
}

void CinematicTask::ShowText() {
    KX::Application* app = KX::Application::GetMain();
    KX::ObjectFactory* factory = app ? app->GetObjectFactory().get() : nullptr;
    const KX::LuaVar description = m_Description.Get("object");
    KX::SmartPtr<KX::Label> label = factory && description.IsTable()
                                        ? KX::SmartPtrCast<KX::Label>(factory->CreateObjectFromDescription(description))
                                        : nullptr;
    // A missing application or factory, a description that is no table and an object that is no
    // Label all end here, and nothing is added to the window.
    if (!label) {
        KX_LOG_WARNING("The showText task \"%s\" makes no Label", m_Id.c_str());
        return;
    }
    CinematicWindow* window = GetWindow();
    window->AddObject(nullptr);
    window->GetObjectsLayer()->AddChild(label.Get());
    // Recorded in the same list as the objects from Create, so this task knows the nodes of both
    // kinds it made.
    m_CreatedNodes.emplace_back(label.Get());
    // The position comes from the task's table, not from the label's description, and is set after
    // the label has joined the layer.
    const KX::LuaVar position = m_Description.Get("position");
    label->SetLocation(FloatOf(position, "x"), FloatOf(position, "y"));
}

// Coordinates are cut to whole numbers, so 120.7 moves to 120.
void CinematicTask::MoveScene() {
    const float x = static_cast<float>(IntOf(m_Description, "x"));
    const float y = static_cast<float>(IntOf(m_Description, "y"));
    const int duration = IntOf(m_Description, "moveDuration");
    const int step = IntOf(m_Description, "moveDelay");
    // Without a moveDelay the camera makes a plain move, and startDelay, startx and starty are
    // ignored. A fraction such as 0.5 has already been cut to 0 and goes this way as well.
    if (step == 0) {
        GetWindow()->MoveCamera(x, y, duration);
        return;
    }
    GetWindow()->MoveCameraStepped(IntOf(m_Description, "startDelay"),
                                   static_cast<float>(IntOf(m_Description, "startx")),
                                   static_cast<float>(IntOf(m_Description, "starty")), x, y, duration, step);
}

void CinematicTask::Zoom() {
    // The offset stays zero unless zoomOffset is a table.
    KX::Pointf offset(0.0f, 0.0f);
    const KX::LuaVar value = m_Description.Get("zoomOffset");
    if (value.IsTable()) value.ToPoint(offset);
    GetWindow()->Zoom(FloatOf(m_Description, "ratio"), IntOf(m_Description, "zoomDuration"), offset);
}

void CinematicTask::ShowSkipButton() { GetWindow()->CreateSkipButton(BoolOf(m_Description, "visible")); }

void CinematicTask::PlaySound() {
    GetWindow()->PlaySound(TextOf(m_Description, "audio"), FloatOf(m_Description, "volume"),
                           TextOf(m_Description, "playType"), BoolOf(m_Description, "isStream"));
}

// Reads the same audio and isStream keys as PlaySound; volume and playType matter only when a
// sound starts.
void CinematicTask::StopSound() {
    GetWindow()->StopSound(TextOf(m_Description, "audio"), BoolOf(m_Description, "isStream"));
}
