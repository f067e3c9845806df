// The button's animated steps: the flying copy thrown to the tray, and the
// shown stock raised when an animation ends.

#include <memory>

#include "engine/core/Log.h"
#include "engine/math/AnchorPoint.h"
#include "engine/modifiers/Easing.h"
#include "engine/modifiers/ModifierFollow.h"
#include "engine/modifiers/ModifierFunction.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierObsolete.h"
#include "engine/modifiers/ModifierRotation.h"
#include "engine/modifiers/ModifierScale.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableRef.h"
#include "engine/sound/ModifierSound.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LuaTruth.h"
#include "source/game/products/IngredientButton.h"
#include "source/game/products/ProductAnimations.h"

namespace {

// The copy arcs this far above the straight line at both ends of its flight.
const KX::Pointf kThrowCurve(0.0f, -220.0f);

using ProductAnimations::On;

// Null for a modifier no shared pointer owns: it cannot be linked to.
std::shared_ptr<KX::Modifier> Owned(KX::Modifier* modifier) {
    // Linking goes through SharedFromThis, which needs an owner, so a modifier held only by raw
    // pointer is turned away here and the callers see null.
    if (!modifier || modifier->weak_from_this().expired()) return nullptr;
    return modifier->SharedFromThis();
}

// Whatever the script leaves out keeps its default. A null target or null base is not an error
// yet: ThrowCopy replaces them with the thrower's parent and the level's animation root.
struct ThrowParams {
    KX::Pointf end{0.0f, 0.0f};
    KX::GameNode* target = nullptr;
    bool reverse = false;
    std::shared_ptr<KX::Modifier> base;
    KX::utf8string landingSound{"food_on_tray:sound"};

    // A node alone is the target, a modifier alone the base; otherwise the
    // elements in order: x, y, target, reverse, base, landing sound.
    explicit ThrowParams(const KX::LuaVar& params) {
        if (!params.IsTable()) return;
        KX::GameNode* node = nullptr;
        KX::Modifier* modifier = nullptr;
        // The whole value is tried as an object before its elements are read, because a bound
        // object also arrives as a table. A lone node or modifier leaves all other fields at their
        // defaults.
        if (params.TryToObject(node) && node) {
            target = node;
            return;
        }
        if (params.TryToObject(modifier) && modifier) {
            base = Owned(modifier);
            return;
        }
        const KX::LuaVar x = params.Get(1);
        const KX::LuaVar y = params.Get(2);
        if (x.IsNumber()) end.x = static_cast<float>(x.ToNumber());
        if (y.IsNumber()) end.y = static_cast<float>(y.ToNumber());
        if (params.Get(3).TryToObject(node)) target = node;
        const KX::LuaVar backwards = params.Get(4);
        if (backwards.IsBoolean()) reverse = backwards.ToBoolean();
        // A modifier that nothing owns gives a null base here, and the throw then falls back to
        // the level's animation root.
        if (params.Get(5).TryToObject(modifier)) base = Owned(modifier);
        const KX::LuaVar sound = params.Get(6);
        // An empty string is accepted and replaces the default, which is how a script asks for a
        // landing without sound.
        if (sound.IsString()) landingSound = sound.ToString();
    }
};

// A copy of the sprite's look at the same place, ready to fly.
KX::SmartPtr<SpriteExt> MakeFlyingCopy(SpriteExt& thrower, bool reverse) {
    KX::SmartPtr<SpriteExt> copy(new SpriteExt(thrower));
    // The copy starts from the thrower's current look, so opacity, visibility, frame and clipping
    // are reset; a faded, hidden or clipped thrower still throws a whole sprite.
    copy->SetAlpha(1.0f);
    copy->SetVisible(true);
    copy->SetRoundPos(false);
    copy->SetFrame(0);
    copy->RemoveClipShape();
    copy->RelocateAnchorKind(KX::AnchorPoint::Center);
    // Only a forward throw drops the mirroring; a reverse one keeps the thrower's flips.
    if (!reverse) {
        copy->SetFlipHorizontal(false);
        copy->SetFlipVertical(false);
    }
    const KX::LuaVar table = thrower.GetTable();
    const KX::LuaVar baseAnimation = table.Get("throwBaseAnimation");
    if (baseAnimation.IsString() && !baseAnimation.ToString().IsEmpty())
        copy->SetBaseAnimation(baseAnimation.ToString());
    const KX::LuaVar frame = table.Get("throwFrame");
    // Overrides the frame 0 set above. The number is cut to an integer, so 2.9 selects frame 2.
    if (frame.IsNumber()) copy->SetFrame(static_cast<int32_t>(frame.ToNumber()));
    return copy;
}

// The global value is only the fallback handed to the thrower's own "throwDuration". It is cut to
// an integer first, so 450.9 counts as 450, and a global that is no number counts as 0.
int32_t ThrowDuration(SpriteExt& thrower) {
    const KX::LuaVar global = thrower.GetTable().GetGlobals().Get("globalThrowDuration");
    const float fallback = static_cast<float>(global.IsNumber() ? static_cast<int32_t>(global.ToNumber()) : 0);
    return static_cast<int32_t>(thrower.CalcValue(KX::utf8string("throwDuration"), fallback));
}

std::shared_ptr<KX::Modifier> PlayOn(KX::GameNode* node, const KX::utf8string& sound) {
    return On<KX::ModifierSound>(node, sound, 1.0f, 0.0f, 1.0f, 0);
}

}  // namespace

// Builds a chain on the base modifier: when the base ends, the take-off sound and the flight start
// together, rotation and scaling run beside the flight, and the copy is made obsolete after them.
// Nothing moves during the call itself; it only places the copy and queues the steps.
KX::LuaVar IngredientButton::ThrowCopy(SpriteExt& thrower, const KX::LuaVar& params) {
    KX::LuaState* state = thrower.GetTable().GetState();
    ThrowParams p(params);
    KX::GameNode* parent = thrower.GetParent();
    if (!p.target) p.target = parent;
    std::shared_ptr<KX::Modifier> base = p.base ? p.base : GetLevelAnimationRoot();
    if (!p.target || !base) {
        KX_LOG_WARNING("throwCopy of '%s': nowhere to throw to, or no clock to fly on; nothing is thrown",
                       thrower.GetName().c_str());
        return KX::LuaVar(state);
    }

    KX::SmartPtr<SpriteExt> copy = MakeFlyingCopy(thrower, p.reverse);
    // The copied location is in the space of the thrower's parent, so the copy must hang there
    // before its screen position is read.
    if (parent) parent->AddChild(copy.Get());
    const KX::LuaVar throwPos = thrower.GetTable().Get("throwPos");
    KX::Pointf screen = copy->GetScreenLocation();
    // With a throwPos the start is measured from the copy's top left corner instead of its anchor.
    if (IsTrue(throwPos)) {
        KX::Pointf offset(0.0f, 0.0f);
        throwPos.ToPoint(offset);
        screen = copy->GetGlobalTopLeft() + offset;
    }
    // The screen position is converted into the target's space before the copy changes parents, so
    // it does not jump on screen.
    const KX::Pointf placed = p.target->GlobalToLocal(screen.x, screen.y);
    copy->SetLocation(placed.x, placed.y);
    KX::GameNode::AppendChild(p.target, copy.Get());

    KX::Pointf start = copy->GetLocation();
    KX::Pointf end = p.end;
    // A copy placed at (-300, 40) with end (0, 0) normally flies from (-300, 40) to (0, 0). In
    // reverse it is moved to (0, 0) at once, where it waits for the base to end, and then flies to
    // (-300, 40).
    if (p.reverse) {
        copy->SetLocation(end.x, end.y);
        std::swap(start, end);
    }
    const int32_t duration = ThrowDuration(thrower);
    const KX::Easing linear;
    SpriteExt* flyer = copy.Get();

    base->AtEnd(PlayOn(flyer, KX::utf8string("food_to_tray:sound")));
    std::shared_ptr<KX::Modifier> flight = base->AtEnd(On<KX::ModifierFollow>(
        flyer, KX::SmartPtr<KX::GameNode>(), start, kThrowCurve, end, kThrowCurve, duration, linear));
    std::shared_ptr<KX::Modifier> turn = flight->Also(On<KX::ModifierRotation>(flyer, 0.0f, duration, false, linear));
    std::shared_ptr<KX::Modifier> grow =
        turn->Also(On<KX::ModifierScale>(flyer, 1.0f, 1.0f, duration, false, linear, 1));
    std::shared_ptr<KX::Modifier> landed = grow->AtEnd(On<KX::ModifierObsolete>(flyer));
    if (!p.landingSound.IsEmpty()) landed->Also(PlayOn(flyer, p.landingSound));

    KX::LuaVar result = KX::LuaVar::NewTableOn(state);
    // "mod" is the step after the flight, so whatever a script chains to it follows the landing.
    result["mod"] = landed->GetTable();
    result["ing"] = copy->GetTable();
    return result;
}

KX::LuaVar IngredientButton::AnimateIncDisplayStock(int32_t amount, KX::Modifier* modifier) {
    KX::LuaState* state = GetTable().GetState();
    const std::shared_ptr<KX::Modifier> after = Owned(modifier);
    if (!after) {
        KX_LOG_ERROR("Script error: animateIncDisplayStock of '%s' needs a modifier to follow; the stock is not shown",
                     GetName().c_str());
        return KX::LuaVar(state);
    }
    const KX::WeakPtr<IngredientButton> button(this);
    // The queued step holds the button weakly: it neither keeps the button alive nor touches it
    // once it is gone, in which case the increase is dropped.
    std::shared_ptr<KX::Modifier> step = KX::CreateFunctionModifier([button, amount] {
        if (const KX::SmartPtr<IngredientButton> alive = button.Lock()) alive->IncDisplayStock(amount);
    });
    step->SetClient(this);
    return after->AtEnd(step)->GetTable();
}
