// The camera, zoom and sound operations that cinematic commands run on the
// window.

#include <algorithm>
#include <cmath>

#include "engine/framework/AnimTree.h"
#include "engine/framework/Application.h"
#include "engine/io/ResourceManager.h"
#include "engine/math/MathUtil.h"
#include "engine/modifiers/Easing.h"
#include "engine/modifiers/ModifierDelay.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierLocationLine.h"
#include "engine/modifiers/ModifierScale.h"
#include "engine/sound/ModifierSound.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/SoundStream.h"
#include "source/cm/cinematics/CinematicObject.h"
#include "source/cm/cinematics/CinematicWindow.h"
#include "source/cm/level/LevelLayer.h"

namespace {

// The story's own music loop: it plays across the story parts, so a
// cinematic that names it neither restarts nor stops it.
const KX::utf8string kStoryLoop("MUSIC_STORY:music");
// How far a zoom step moves the scene for a change of scale of 1.
constexpr float kZoomShiftX = 1365.0f;
constexpr float kZoomShiftY = 765.0f;

std::shared_ptr<KX::ModifierGroup> NewCameraGroup() {
    std::shared_ptr<KX::ModifierGroup> group = KX::AnimTree::AddGroupToActiveScene(KX::utf8string());
    // No active scene runs nothing; a loose group keeps the steps harmless.
    return group ? group : std::make_shared<KX::ModifierGroup>();
}

std::shared_ptr<KX::Modifier> MoveTo(KX::GameNode* node, const KX::Pointf& target, int ms) {
    auto move = std::make_shared<KX::ModifierLocationLine>(target.x, target.y, ms, false, KX::Easing());
    move->SetClient(node);
    return move;
}

KX::SoundManager* SoundsOfApp() {
    KX::Application* app = KX::Application::GetMain();
    return app ? app->GetSoundManager().get() : nullptr;
}

}  // namespace

void CinematicWindow::MoveCamera(float x, float y, int duration) {
    AddObject(nullptr);
    NewCameraGroup()->AtEnd(MoveTo(m_ObjectsLayer.Get(), KX::Pointf(-x, -y), duration));
    MoveParallax(x, y, duration);
}

void CinematicWindow::MoveCameraStepped(int startDelay, float startX, float startY, float x, float y, int duration,
                                        int stepDelay) {
    AddObject(nullptr);
    const int steps = stepDelay > 0 ? duration / stepDelay : 0;
    const KX::Pointf start(-startX, -startY);
    const KX::Pointf end(-x, -y);
    const float distance = KX::Distance(start, end);
    const KX::Pointf unit = distance > 0.0f ? KX::Pointf((end.x - start.x) / distance, (end.y - start.y) / distance)
                                            : KX::Pointf(0.0f, 0.0f);
    std::shared_ptr<KX::Modifier> tail = NewCameraGroup()->AtEnd(std::make_shared<KX::ModifierDelay>(startDelay));
    for (int i = 0; i < steps; ++i) {
        const float along = static_cast<float>(i) / static_cast<float>(steps) * distance;
        tail = tail->AtEnd(
            MoveTo(m_ObjectsLayer.Get(), KX::Pointf(start.x + unit.x * along, start.y + unit.y * along), 0));
        tail = tail->AtEnd(std::make_shared<KX::ModifierDelay>(stepDelay));
    }
    tail->AtEnd(MoveTo(m_ObjectsLayer.Get(), end, 0));
    MoveParallax(x, y, duration);
}

// Each parallax object moves by the camera's own movement times its factor,
// in the same time: the camera goes from C (the objects layer at -C) to
// (x, y), so an object p with factor f goes to p + ((x, y) - C) x f. Seen on
// the screen it then moves by (1 - f) of the camera's movement: 0 keeps it
// with the scene, 1 pins it to the screen, between lies the depth.
void CinematicWindow::MoveParallax(float x, float y, int duration) {
    if (!m_ObjectsLayer) return;
    const KX::Pointf camera(-m_ObjectsLayer->GetX(), -m_ObjectsLayer->GetY());
    const KX::Pointf change(x - camera.x, y - camera.y);
    for (const KX::WeakPtr<CinematicObject>& entry : m_ParallaxObjects) {
        const KX::SmartPtr<CinematicObject> object = entry.Lock();
        if (!object || object->IsObsolete()) continue;
        const float factor = object->GetParallax();
        const KX::Pointf target(object->GetX() + change.x * factor, object->GetY() + change.y * factor);
        NewCameraGroup()->AtEnd(MoveTo(object.Get(), target, duration));
    }
}

void CinematicWindow::Zoom(float ratio, int duration, const KX::Pointf& offset) {
    AddObject(nullptr);
    const float scale = m_ObjectsLayer->GetScaleX();
    const KX::Pointf location = m_ObjectsLayer->GetLocation();
    const KX::Pointf target(location.x - (ratio - scale) * kZoomShiftX + offset.x,
                            location.y - (ratio - scale) * kZoomShiftY + offset.y);
    std::shared_ptr<KX::ModifierGroup> group = NewCameraGroup();
    auto zoom = std::make_shared<KX::ModifierScale>(ratio, ratio, duration, false, KX::Easing(), 1);
    zoom->SetClient(m_ObjectsLayer.Get());
    group->Also(zoom);
    group->Also(MoveTo(m_ObjectsLayer.Get(), target, duration));
}

void CinematicWindow::PlaySound(const KX::utf8string& audio, float volume, const KX::utf8string& playType,
                                bool isStream) {
    if (audio == kStoryLoop) return;
    if (isStream) {
        KX::Application* app = KX::Application::GetMain();
        KX::ResourceManager* resources = app ? app->GetResourceManager().get() : nullptr;
        KX::SoundManager* sounds = SoundsOfApp();
        m_MusicStream = resources ? resources->GetStream(audio) : nullptr;
        if (!sounds || !m_MusicStream) return;
        if (sounds->GetCurrentStream() == m_MusicStream) {
            sounds->ChangeStream(0, volume, 0, m_MusicStream, 0);
        } else {
            sounds->SetStreamVolume(m_MusicStream.get(), std::min(1.0f, std::max(0.0f, volume)));
            sounds->SwitchStream(m_MusicStream);
        }
        return;
    }
    const int mode = playType == "loop" ? KX::ModifierSound::kModeLoop : 0;
    NewCameraGroup()->Also(std::make_shared<KX::ModifierSound>(audio, volume, 0.0f, 1.0f, mode));
}

void CinematicWindow::StopSound(const KX::utf8string& audio, bool isStream) {
    if (audio == kStoryLoop) return;
    KX::SoundManager* sounds = SoundsOfApp();
    if (!sounds) return;
    if (isStream) {
        sounds->StopAllStreams();
    } else if (audio == "all") {
        sounds->StopAllLoops();
    } else {
        sounds->StopLoop(audio);
    }
}
