// The level's story support (the story counter, reset elements, skipping
// and starting story animations, the hero) and the small helpers its Lua
// class offers scripts: values, mask points, resources, targets and walks.

#include <algorithm>
#include <cmath>

#include "engine/framework/Application.h"
#include "engine/framework/GameWindowAbstract.h"
#include "engine/graphics/Mask.h"
#include "engine/io/ResourceManager.h"
#include "engine/math/Random.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableIterator.h"
#include "engine/script/LuaTableRef.h"
#include "engine/widgets/Button.h"
#include "source/cm/actors/Character.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/level/GameApp.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/level/LuaTruth.h"
#include "source/cm/objects/SpriteExt.h"
#include "source/cm/paths/Path.h"
#include "source/cm/paths/PathFinderAStar.h"
#include "source/cm/paths/Target.h"

namespace {

// Limits the random draws of PickPointInMask, so that a mask with no solid pixel ends in nil
// instead of an endless loop.
constexpr int kMaskTries = 1000;
// The reachability queries forbid no cell: walls and locks notwithstanding,
// they fail only without a grid, for a target that is not valid, or for two
// targets in one cell.
constexpr int kReachabilityMask = 0;

KX::utf8string ElementText(const KX::LuaVar& value) {
    if (value.IsBoolean()) return KX::utf8string(value.ToBoolean() ? "true" : "false");
    return value.AsString();
}

// Turns a reset element's value into a number: true is 1, false is 0, and numbers and strings go
// through AsNumber. Nil or a table gives 0, so an "alpha" element without a value makes its sprite
// fully transparent.
float ElementNumber(const KX::LuaVar& value) {
    if (value.IsBoolean()) return value.ToBoolean() ? 1.0f : 0.0f;
    if (value.IsNumber() || value.IsString()) return static_cast<float>(value.AsNumber());
    return 0.0f;
}

KX::LuaVar PointTable(KX::LuaState* state, float x, float y) {
    KX::LuaVar point = KX::LuaVar::NewTableOn(state);
    point["x"].AssignNumber(x);
    point["y"].AssignNumber(y);
    return point;
}

}  // namespace

// ---------------------------------------------------------------------------
// The story counter: one story at a time, so nested starts do not stack.

void Level::StartStory(bool, bool, bool) {
    // The counter stays at 0 or 1: two starts in a row leave it at 1, and a single EndStory brings
    // it back to 0.
    m_StoryCounter = std::min(m_StoryCounter + 1, 1);
    KX::Pointf mouse(0.0f, 0.0f);
    KX::Application* app = GetApp();
    // Without an app or a window the hover is worked out for the point 0, 0.
    if (app && app->GetGameWindow()) mouse = app->GetGameWindow()->GetMousePosition();
    UpdateMouseOver(mouse.x, mouse.y);
}

// The floor of 0 means an end without a start does no harm: the next StartStory still reaches 1.
void Level::EndStory(bool, bool) { m_StoryCounter = std::max(m_StoryCounter - 1, 0); }

// Both arguments are ignored. The elements stay stored after they are applied, so a later call
// sets the same values again.
void Level::EndStoryTaskStart(const KX::utf8string&, bool) { ApplyResetElements(); }

// ---------------------------------------------------------------------------
// Reset elements

// A new {actor, field} at the end of the array; the caller sets its value.
static KX::LuaVar AppendResetElement(KX::LuaVar& elements, KX::LuaState* state, const KX::utf8string& actor,
                                     const KX::utf8string& field) {
    // The list is created with the first element. Since elements is a reference to the caller's
    // variable, the new table is kept in m_ResetElements.
    if (!elements.IsTable()) elements = KX::LuaVar::NewTableOn(state);
    KX::LuaVar element = elements.AppendNewTable();
    element["actor"].AssignString(actor);
    element["field"].AssignString(field);
    return element;
}

// The returned element refers to the same Lua table that sits in the list, so writing "value"
// through it completes the stored entry.
void Level::AddResetElement(const KX::utf8string& actor, const KX::utf8string& field, float value) {
    AppendResetElement(m_ResetElements, GetTable().GetState(), actor, field)["value"].AssignNumber(value);
}

// The form needed for "shadowResource", whose value is a name. Text given for a numeric field is
// converted by ElementNumber when the elements are applied.
void Level::AddResetElementString(const KX::utf8string& actor, const KX::utf8string& field,
                                  const KX::utf8string& value) {
    AppendResetElement(m_ResetElements, GetTable().GetState(), actor, field)["value"].AssignString(value);
}

// Puts the stored values back on the sprites. Entries that are not tables, actors that are not
// found and unlisted field names are skipped without a report, so a misspelt field has no effect.
void Level::ApplyResetElements() {
    if (!m_ResetElements.IsTable()) return;
    for (KX::LuaTableIterator it(m_ResetElements), end; it != end; it.Next()) {
        const KX::LuaVar& element = it.Value();
        if (!element.IsTable()) continue;
        const KX::utf8string field = ElementText(element.Get("field"));
        const float value = ElementNumber(element.Get("value"));
        // The actor is looked up by name now, not when the element was added, so a sprite created
        // in between is found and one that has since gone is skipped.
        SpriteExt* sprite = GetSpriteExt(ElementText(element.Get("actor")));
        if (!sprite) continue;
        if (field == "alpha") {
            sprite->SetAlpha(value);
        } else if (field == "floor") {
            sprite->SetFloor(value);
            // The shadow is worked out again once the new floor is set; the other fields do not
            // need this step.
            sprite->CalcSpriteShadow();
        } else if (field == "rotation") {
            sprite->SetRotation(value);
        } else if (field == "scale") {
            sprite->SetScale(KX::Pointf(value, value));
        } else if (field == "scaleX") {
            sprite->SetScaleX(value);
        } else if (field == "scaleY") {
            sprite->SetScaleY(value);
        } else if (field == "shadowResource") {
            // The value is read again as text, because the number read above is no use for a
            // resource name.
            sprite->SetShadowResource(ElementText(element.Get("value")));
        }
    }
}

// ---------------------------------------------------------------------------
// Story animations

void Level::SkipAnimations() {
    // The local pointer keeps the task system alive during the call, even if m_TaskSystem is
    // changed by something the skipping sets off.
    if (const KX::SmartPtr<TaskSystem> tasks = m_TaskSystem) tasks->SkipAnimations(false);
}

// Replaces the running story animation with the named one. The order matters: running animations
// are skipped first, then the old node is marked obsolete, and the new animation is created last
// so that neither step touches it. The button may be null.
void Level::PlayStoryAnimation(const KX::SmartPtr<KX::Button>& button, const KX::utf8string& name) {
    KX::SmartPtr<KX::Button> held = button;
    if (held) {
        held->SetEnabled(false);
        held->SetVisible(false);
    }
    const KX::SmartPtr<TaskSystem> tasks = m_TaskSystem;
    if (tasks) tasks->SkipAnimations(false);
    // Just the first child is marked; other children of this layer stay as they are.
    if (m_Layer7 && m_Layer7->GetFirstChild()) m_Layer7->GetFirstChild()->SetObsolete(true);
    if (tasks) {
        KX::LuaState* state = GetTable().GetState();
        tasks->CreateAnimation(name, KX::LuaVar(state), KX::LuaVar(state));
    }
}

// Stores the hero, publishes it to scripts as the global "hero" and gives it its walking speed. A
// null hero still updates the member and the global. The speed is worked out once, here, so a
// later change to heroWalkSpeed does not reach walkSpeed until SetHero is called again.
void Level::SetHero(const KX::SmartPtr<Character>& hero) {
    m_Hero = hero;
    SetGlobalObject("hero", hero.Get());
    if (!hero) return;
    const float speed = CalcValue(KX::utf8string("heroWalkSpeed"), 0.0f);
    hero->GetTable()["walkSpeed"].AssignNumber(speed);
}

// ---------------------------------------------------------------------------
// Helpers for scripts

int Level::LuaCalcValueI(const KX::LuaVar& argument) { return static_cast<int>(std::trunc(LuaCalcValue(argument))); }

// The point is counted in mask pixels from the mask's own corner, so the script must add the
// position of whatever the mask belongs to. Nil means a missing mask or no solid pixel hit.
KX::LuaVar Level::GetPointInMask(const KX::utf8string& maskName) {
    KX::LuaState* state = GetTable().GetState();
    KX::Application* app = GetApp();
    const std::shared_ptr<KX::Mask> mask =
        app && app->GetResourceManager() ? app->GetResourceManager()->GetMask(maskName) : nullptr;
    return mask ? PickPointInMask(*mask, state) : KX::LuaVar(state);
}

KX::LuaVar Level::PickPointInMask(const KX::Mask& mask, KX::LuaState* state) {
    const int width = mask.GetWidth();
    // The frames share the mask's height: 400 rows with 4 frames leave 100 rows for each, and the
    // draw stays within the first. The test on the frame count avoids a division by zero.
    const int height = mask.GetFrameCount() > 0 ? mask.GetHeight() / mask.GetFrameCount() : 0;
    KX::Rand& random = KX::Random::Get();
    for (int i = 0; i < kMaskTries; ++i) {
        // NextInt keeps the sign of the range, so a drawn point never lies
        // before the mask's first row or column.
        const int x = width > 0 ? random.NextInt(width) : 0;
        const int y = height > 0 ? random.NextInt(height) : 0;
        if (mask.IsSolid(x, y, 0)) return PointTable(state, static_cast<float>(x), static_cast<float>(y));
    }
    // Nil does not prove the mask empty. With one solid pixel in 10000, a thousand draws miss it
    // about nine times in ten.
    return KX::LuaVar(state);
}

bool Level::HasResource(const KX::utf8string& name, const KX::utf8string& section) {
    KX::Application* app = GetApp();
    return app && app->GetResourceManager() && app->GetResourceManager()->ResourceExists(name, section);
}

KX::LuaVar Level::TargetToWorldPos(const KX::LuaVar& value) {
    const KX::Pointf position = Target(value).GetPosition();
    return PointTable(value.GetState(), position.x, position.y);
}

bool Level::CanWalkFromTo(const KX::LuaVar& from, const KX::LuaVar& to) {
    PathFinderAStar finder(m_GridPathTurnPenalty);
    Path path;
    // The walk starts at the exact position but ends at the target's rounded one. Both are wrapped
    // again as plain positions, so the finder sees points and not the original script values. The
    // path found is thrown away; the answer alone counts.
    return finder.FindPath(this, Target(Target(from).GetPosition()), Target(Target(to).GetRoundedPosition()), path,
                           kReachabilityMask);
}

// Starts from the level's validPosition field. When a level does not set it there is nothing to
// measure from, and every target counts as reachable.
bool Level::CanWalkTo(const KX::LuaVar& target) {
    const KX::LuaVar validPosition = GetTable().Get("validPosition");
    if (!IsTrue(validPosition)) return true;
    return CanWalkFromTo(validPosition, target);
}
