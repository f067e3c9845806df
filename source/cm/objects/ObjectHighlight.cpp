// The object's click and mouse state, its cursor, hit test, the fading
// highlight with its additive pass, idle animations and the tick.

#include <cmath>
#include <string>

#include "engine/math/Quad.h"
#include "engine/math/Random.h"
#include "engine/modifiers/ModifierBlink.h"
#include "engine/script/LuaTableIterator.h"
#include "engine/script/LuaTableRef.h"
#include "source/cm/actors/Character.h"
#include "source/cm/actors/Task.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/level/Level.h"
#include "source/cm/objects/Object.h"

namespace {

// Turns input flags and the mouse state into a cursor request and a highlight target, fades the
// current alpha towards that target and draws the sprite a second time with it. Tick works in a
// fixed order: sprite, tasks, target, fade, idle animation, so a task change is seen by the target
// chosen in the same tick. Setters refresh just the cursor; the highlight follows on the next
// tick. The alphas are shared state, as one object also writes them into its upgrade group and its
// additional highlight.
constexpr float kHoverAlpha = 0.5f;
// Time for one full unit of alpha: a 16 ms tick moves it by 0.08, and the way from 0 to the hover
// value takes 100 ms.
constexpr float kFadeMsPerUnit = 200.0f;
constexpr float kLargeClickMargin = 8.0f;

// Cursor names by cursor id.
const char* const kCursorNames[] = {"arrow",       "hand", "pointHand", "iBeam", "wait",
                                    "appStarting", "help", "dont",      "none"};

// Gives 0 without a level or blink modifier, so an object that should blink fades out instead.
float LevelBlinkAlpha(Level* level) {
    return level && level->GetBlinkModifier() ? level->GetBlinkModifier()->GetCurrentAlpha() : 0.0f;
}

bool IsShiftRunning(Level* level) { return level && level->IsShiftRunning(); }

}  // namespace

// ---------------------------------------------------------------------------
// Click and mouse state

bool Object::IsClickable() { return m_Clickable && m_InputActive; }
bool Object::IsInputActive() { return m_InputActive; }
// Stays true while input is switched off, unlike IsClickable.
bool Object::IsOnlyClickable() { return m_Clickable; }

void Object::SetClickable(bool clickable) {
    if (m_Clickable == clickable) return;
    m_Clickable = clickable;
    UpdateAppearance();
}

void Object::SetSelected(bool selected) {
    if (m_Selected == selected) return;
    m_Selected = selected;
    UpdateAppearance();
}

void Object::SetInputActive(bool active) {
    if (m_InputActive == active) return;
    m_InputActive = active;
    UpdateAppearance();
}

// The sound plays on a change into the highlighted state, also when coming back from pressed;
// setting the same state again is silent.
void Object::SetMouseState(int32_t state) {
    if (m_MouseState == state) return;
    m_MouseState = state;
    if (state == MouseStateHighlighted && !m_HighlightSound.IsEmpty()) PlaySampleAtSprite(m_HighlightSound, 1.0f, 1.0f);
    UpdateAppearance();
}

// Writes the state directly, so a highlight set here makes no sound. Passing false to a pressed
// object returns early and leaves it pressed.
void Object::SetHighlighted(bool highlighted) {
    if (highlighted == (m_MouseState == MouseStateHighlighted)) return;
    m_MouseState = highlighted ? MouseStateHighlighted : MouseStateNone;
    UpdateAppearance();
}

// Releasing goes to none, not back to highlighted, so the hover has to be set anew afterwards.
void Object::SetIsDown(bool down) {
    if (down == (m_MouseState == MouseStatePressed)) return;
    m_MouseState = down ? MouseStatePressed : MouseStateNone;
    UpdateAppearance();
}

void Object::UpdateAppearance() {
    m_CursorRequest.SetActive(IsClickable() && IsInputActive() &&
                              (m_MouseState == MouseStateHighlighted || m_MouseState == MouseStatePressed));
}

void Object::ResetInputState() { m_CursorRequest.Clear(); }

// The id is the position in the name table, so "pointHand" gives 2 and reordering the table
// changes cursors. An unknown name keeps the previous cursor.
void Object::SetCursorType(const KX::utf8string& name) {
    for (int id = 0; id < static_cast<int>(sizeof(kCursorNames) / sizeof(kCursorNames[0])); ++id) {
        if (name == kCursorNames[id]) {
            m_CursorRequest.SetCursorId(id);
            return;
        }
    }
}

bool Object::OnMouseDown() { return false; }
bool Object::OnMouseUp() { return false; }
void Object::OnMouseEnter(Object*) {}
void Object::OnMouseLeave(Object*) {}
void Object::OnMouseOver() {}
void Object::OnMouseOut() {}
bool Object::OnClick() { return false; }

void Object::PlaySampleAtSprite(const KX::utf8string& name, float volume, float pitch) {
    PlaySampleByName(name, volume, SpritePan(this), pitch);
}

// ---------------------------------------------------------------------------
// Hit test and drawing

bool Object::DefaultIsInside(float x, float y) {
    if (!m_UseLargeClickArea) return SpriteExt::DefaultIsInside(x, y);
    const std::shared_ptr<KX::Quad>& quad = GetClipQuad();
    if (!quad) return false;
    const KX::Rectf& bounds = quad->GetBounds();
    const KX::Pointf local = GlobalToLocal(x, y);
    const float marginX = bounds.width >= 0.0f ? kLargeClickMargin : -kLargeClickMargin;
    const float marginY = bounds.height >= 0.0f ? kLargeClickMargin : -kLargeClickMargin;
    // Works in local coordinates, with the left and top edges included and the right and bottom
    // ones not: x 10 and width 40 accept 2 up to, but not including, 58.
    return bounds.x - marginX <= local.x && local.x < bounds.x + bounds.width + marginX &&
           bounds.y - marginY <= local.y && local.y < bounds.y + bounds.height + marginY;
}

void Object::RenderSprite(KX::Graphics& graphics) {
    SpriteExt::RenderSprite(graphics);
    if (!m_DoHighlight || !(m_HighlightCurrentAlpha > 0.0f)) return;
    // The render state alone changes: the shadow keeps its own alpha.
    const float alpha = GetColor().alpha;
    const int32_t blendMode = GetBlendMode();
    KX::GraphicsSettings::SetBlendMode(1);
    // Both alphas count: an object at 0.8 with a highlight of 0.5 adds itself at 0.4, so the
    // highlight of a fading object fades with it.
    KX::GraphicsSettings::SetAlpha(alpha * m_HighlightCurrentAlpha);
    SpriteExt::RenderSprite(graphics);
    // Blend mode and alpha are global render state; left as they are, they would carry over into
    // what is drawn next.
    KX::GraphicsSettings::SetBlendMode(blendMode);
    KX::GraphicsSettings::SetAlpha(alpha);
}

// ---------------------------------------------------------------------------
// Tick and highlight

void Object::Tick(int elapsedMs) {
    SpriteExt::Tick(elapsedMs);
    UpdateTasks(elapsedMs);
    UpdateHighlightTarget();
    FadeHighlight(elapsedMs);
    UpdateIdleAnimations(elapsedMs);
}

bool Object::IsLevelChooserOpen() const {
    Level* level = GetCurrentLevel();
    return level && level->IsChooserOpen();
}

Object* Object::GetAdditionalHighlight() const {
    Object* other = nullptr;
    const KX::LuaVar value = GetTable().Get("additionalHighlight");
    return value.IsTable() && value.TryToObject(other) ? other : nullptr;
}

// The result tells whether the object names a group, not whether sprites were found. Without a
// group name the old list stays untouched.
bool Object::CollectUpgradeGroup() {
    const KX::LuaVar group = GetTable().Get("upgradeGroup");
    if (!group.IsString()) return false;
    m_UpgradeGroupSprites.Clear();
    if (Level* level = GetCurrentLevel()) level->GetUpgradeGroupSprites(m_UpgradeGroupSprites, group.ToString(), true);
    return true;
}

void Object::UpdateHighlightTarget() {
    Level* level = GetCurrentLevel();
    if (level && level->GetStoryCounter() > 0 && !level->GetTable().Get("inputAlwaysEnabled").ToBoolean()) {
        m_HighlightTargetAlpha = 0.0f;
        return;
    }
    // The order of the cases is the priority: a running story beats blinking, blinking beats
    // hover, and hover beats a queued task.
    if (m_Selected || m_BlinkLikeProduct) {
        m_HighlightTargetAlpha = LevelBlinkAlpha(level);
        return;
    }
    if (m_MouseState == MouseStateHighlighted || m_MouseState == MouseStatePressed) {
        m_HighlightTargetAlpha = kHoverAlpha;
        // With the chooser open, hovering one object lights its whole upgrade group. A member
        // already lit by another does not start a group highlight of its own.
        if (IsLevelChooserOpen() && !m_GroupHighlighted) {
            if (CollectUpgradeGroup()) {
                m_GroupHighlightSource = GetName();
                for (SpriteExt* sprite : m_UpgradeGroupSprites) {
                    Object* other = dynamic_cast<Object*>(sprite);
                    if (!other || other->GetName() == GetName()) continue;
                    other->m_GroupHighlighted = true;
                    // Members start from the alpha of the source, so the group fades as one; their
                    // own fade is blocked by the flag set above.
                    other->m_HighlightCurrentAlpha = m_HighlightCurrentAlpha;
                    other->m_HighlightTargetAlpha = kHoverAlpha;
                }
            }
        } else if (IsShiftRunning(level)) {
            // The partner's own target is left alone, so the copy has to be repeated each tick to
            // hold.
            if (Object* other = GetAdditionalHighlight()) other->m_HighlightCurrentAlpha = m_HighlightCurrentAlpha;
        }
        return;
    }
    TaskSystem* system = level ? level->GetTaskSystem() : nullptr;
    if (system && !system->GetWaitingTasks().IsEmpty()) {
        Actor* hero = level->GetHero();
        Actor* cleaner = level->GetCleaner();
        // Tasks of the hero are looked up first, those of the cleaner only when none is found. The
        // null test in the lambda keeps a task without an actor from matching a missing hero.
        Task* queued = system->FindWaitingTask([this, hero](Task* task) {
            return hero && task->GetActor() == hero && TaskSystem::IsWorkTaskAt(task, this);
        });
        if (!queued && cleaner) {
            queued = system->FindWaitingTask([this, cleaner](Task* task) {
                return task->GetActor() == cleaner && TaskSystem::IsWorkTaskAt(task, this);
            });
        }
        if (queued) {
            m_HighlightTargetAlpha = LevelBlinkAlpha(level);
            if (IsShiftRunning(level)) {
                // The partner jumps to the blink value. If this object still has to fade,
                // FadeHighlight replaces that value with the current alpha in the same tick,
                // unless overwriteHighlightOnGameplay stops it.
                if (Object* other = GetAdditionalHighlight()) other->m_HighlightCurrentAlpha = m_HighlightTargetAlpha;
            }
            return;
        }
    }
    m_HighlightTargetAlpha = 0.0f;
    // A filled list means this object has collected its group before, so the members have to be
    // released now that the hover is over.
    if (IsLevelChooserOpen() && !m_UpgradeGroupSprites.IsEmpty() && CollectUpgradeGroup()) {
        bool cleared = false;
        for (SpriteExt* sprite : m_UpgradeGroupSprites) {
            Object* other = dynamic_cast<Object*>(sprite);
            if (!other || other->GetName() == m_GroupHighlightSource) continue;
            other->m_GroupHighlighted = false;
            cleared = true;
        }
        // Keeps later ticks out of this block until a hover or FadeHighlight fills the list again.
        if (cleared) m_UpgradeGroupSprites.Clear();
    }
}

void Object::FadeHighlight(int ms) {
    if (m_HighlightCurrentAlpha == m_HighlightTargetAlpha) return;
    const bool preShift = IsLevelChooserOpen();
    // The source object drives the alpha of a lit member; a fade here would work against it.
    if (m_GroupHighlighted && preShift) return;
    const KX::LuaVar overwrite = GetTable().Get("overwriteHighlightOnGameplay");
    // In a running shift this setting freezes the fade, which leaves an alpha written by a script
    // in place.
    if (overwrite.IsBoolean() && overwrite.ToBoolean() && IsShiftRunning(GetCurrentLevel())) return;

    const float step = static_cast<float>(ms) / kFadeMsPerUnit;
    const float distance = m_HighlightTargetAlpha - m_HighlightCurrentAlpha;
    // The last step lands exactly on the target, so the equality test at the top can end the fade.
    // With 50 ms the step is 0.25: 0 goes to 0.25, then the remaining 0.25 is not above the step
    // and the alpha becomes 0.5.
    if (std::fabs(distance) <= step)
        m_HighlightCurrentAlpha = m_HighlightTargetAlpha;
    else
        m_HighlightCurrentAlpha += distance > 0.0f ? step : -step;

    // The source name outlives the hover, so the members also follow the fade-out after their
    // flags are cleared.
    if (preShift && !m_GroupHighlighted && m_GroupHighlightSource == GetName() && CollectUpgradeGroup()) {
        for (SpriteExt* sprite : m_UpgradeGroupSprites) {
            Object* other = dynamic_cast<Object*>(sprite);
            if (!other || other->GetName() == m_GroupHighlightSource) continue;
            other->m_HighlightCurrentAlpha = m_HighlightCurrentAlpha;
            other->m_HighlightTargetAlpha = m_HighlightCurrentAlpha;
        }
    }
    if (Object* other = GetAdditionalHighlight()) other->m_HighlightCurrentAlpha = m_HighlightCurrentAlpha;
}

// ---------------------------------------------------------------------------
// Idle animations

void Object::ResetIdleAnimTimer() {
    m_IdleTimer.SetRunningFlag(true);
    const int32_t most = static_cast<int32_t>(CalcValue(KX::utf8string("idleAnimTimeoutMax"), 0.0f));
    const int32_t least = static_cast<int32_t>(CalcValue(KX::utf8string("idleAnimTimeoutMin"), 0.0f));
    int32_t duration = least;
    // Limits of 5000 and 8000 give 5000 plus a random part below 3000. Equal limits skip the draw,
    // whose range would be empty.
    if (most != least) duration += KX::Random::Get().NextInt(most - least);
    m_IdleTimer.SetDuration(duration);
    m_IdleTimer.SetTime(0);
}

void Object::UpdateIdleAnimations(int ms) {
    if (!m_PlayIdleAnimations || !m_IdleTimer.IsRunningFlag()) return;
    if (m_CurrentAnimation.cycles != 0) return;
    TaskSystem* system = GetLevelTaskSystem();
    if (system && system->IsInScriptedAnimation(this)) return;
    m_IdleTimer.Advance(ms);
    // A negative duration keeps the timer from ever firing.
    if (m_IdleTimer.GetDuration() < 0 || m_IdleTimer.GetTime() < m_IdleTimer.GetDuration()) return;
    // Rearmed before the checks below, so an attempt that ends in one of them waits a whole new
    // period before the next.
    ResetIdleAnimTimer();

    KX::LuaVar table = GetTable();
    const KX::LuaVar idle = table.Get("idleAnimations");
    if (!idle.IsTable()) return;
    if (Level* level = GetCurrentLevel()) {
        if (!level->IsGamePlayLevel() || !level->IsShiftRunning()) return;
    }
    const KX::utf8string base = GetBaseAnimation();
    KX::LuaVar valid = table.Get("validIdleAnimations");
    // The playable entries are cached in the object's table for one base animation. A different
    // base rebuilds them, and the last index is reset because it pointed into the old list.
    if (!valid.IsTable() || table.Get("previousIdleBaseAnimation").AsString() != base) {
        m_LastIdleIndex = -1;
        table["previousIdleBaseAnimation"] = base;
        valid = KX::LuaVar::NewTableOn(table.GetState());
        table["validIdleAnimations"] = valid;
        int count = 0;
        for (KX::LuaTableIterator it(idle), end; it != end; it.Next()) {
            const KX::LuaVar entry = it.Value();
            const KX::LuaVar name = entry.IsTable() ? entry.Get("a") : KX::LuaVar();
            // Counting up just for accepted entries keeps the list starting at 1 and free of gaps,
            // as GetLength and the random index below need it.
            if (name.IsString() && CanPlayAnimation(name.ToString())) valid[++count] = entry;
        }
    }
    const int count = valid.GetLength();
    if (count == 0) return;
    int32_t index = KX::Random::Get().NextInt(count) + 1;
    // With three or more to choose from, the same one never plays twice running.
    while (count > 2 && index == m_LastIdleIndex) index = KX::Random::Get().NextInt(count) + 1;
    m_LastIdleIndex = index;
    const KX::LuaVar entry = valid.Get(index);
    if (!entry.IsTable()) return;
    const KX::LuaVar sample = entry.Get("s");
    if (sample.IsString() && !sample.ToString().IsEmpty()) PlaySampleAtSprite(sample.ToString(), 1.0f, 1.0f);
    const KX::LuaVar frameTime = entry.Get("f");
    const KX::LuaVar cycles = entry.Get("c");
    PlayAnimationByName(entry.Get("a").ToString(), cycles.IsNumber() ? static_cast<int32_t>(cycles.ToNumber()) : 1, 1,
                        frameTime.IsNumber() ? static_cast<int32_t>(frameTime.ToNumber()) : -1, 0, false, 2, -1, -1,
                        Animation::FrozenFrames());
}
