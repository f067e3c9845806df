#include "engine/framework/NodeAnimation.h"

#include "engine/core/Log.h"
#include "engine/framework/AnimTree.h"
#include "engine/framework/GameNode.h"
#include "engine/modifiers/Easing.h"
#include "engine/modifiers/ModifierDelay.h"
#include "engine/modifiers/ModifierLuaFunction.h"
#include "engine/modifiers/ModifierLuaFunctionDelay.h"
#include "engine/modifiers/ModifierLuaNewChild.h"
#include "engine/modifiers/ModifierObsolete.h"
#include "engine/modifiers/ModifierScript.h"
#include "engine/modifiers/ModifierSendCommand.h"

namespace KX {
namespace NodeAnimation {

namespace {

// Keywords whose modifiers arrive with the subsystems that own them. Until
// then a description that uses one says so in the log instead of animating
// something else in their place.
void ReportUnavailable(const char* keyword) {
    KX_LOG_WARNING("Animation keyword '%s' is not available yet; nothing is animated for it", keyword);
}

bool IsPresent(const LuaVar& value) { return value.HasValue(); }

GameNode* NodeOf(const LuaVar& value) {
    GameNode* node = nullptr;
    if (!value.TryToObject(node)) return nullptr;
    return node;
}

}  // namespace

Easing ParseEasing(const LuaVar& description) {
    utf8string style;
    if (description.IsTable() && description.Get("style").TryToString(style)) {
        return Easing::FromScriptName(style.c_str());
    }
    return Easing();
}

std::shared_ptr<Modifier> CreateModifier(GameNode& node, AnimTree& tree, const LuaVar& description, int durationMs) {
    GameNode* self = &node;
    std::shared_ptr<Modifier> result;
    if (!description.IsTable()) return result;
    auto add = [&](GameNode* client, const std::shared_ptr<Modifier>& m, int bookkeeping) {
        result = tree.AddModifier(client, m, bookkeeping);
    };

    // 1. The easing (ParseEasing) belongs to the moves, which arrive with the
    //    motion modifiers.
    // 2. Straight move.
    if (description.Get("x").IsNumber() || description.Get("y").IsNumber() ||
        description.Get("dX|dx").IsNumber() || description.Get("dY|dy").IsNumber()) {
        ReportUnavailable("x/y/dX/dY");
    }

    // 3. Path.
    if (description.Get("path").IsTable()) ReportUnavailable("path");

    // 4. Removal: presence counts, so remove = false removes too.
    if (IsPresent(description.Get("remove")) || IsPresent(description.Get("obsolete"))) {
        add(self, std::make_shared<ModifierObsolete>(), durationMs);
    }

    // 5. Visibility.
    if (IsPresent(description.Get("visible"))) ReportUnavailable("visible");

    // 6. Sound.
    if (description.Get("play").IsString() || description.Get("sound").IsString()) ReportUnavailable("play/sound");

    // 7. Target of the particle and command steps.
    GameNode* target = self;
    if (GameNode* named = NodeOf(description.Get("target"))) target = named;

    // 8. Particles.
    utf8string particle;
    if (description.TryGetString("particle", particle) && !particle.IsEmpty()) ReportUnavailable("particle");

    // 9. New child.
    const LuaVar newChild = description.Get("newChild|newchild");
    if (newChild.IsTable()) add(self, std::make_shared<ModifierLuaNewChild>(newChild), durationMs);

    // 10. Call: the function gets one nil argument.
    const LuaVar call = description.Get("call");
    if (call.IsCallable()) {
        add(self, std::make_shared<ModifierLuaFunction>(call.MakeNil(), call), durationMs);
    }

    // 11. Command, delivered to the target with this node as sender.
    utf8string command;
    if (description.TryGetString("command", command)) {
        add(target, std::make_shared<ModifierSendCommand>(command, self), durationMs);
    }

    // 12. Delay: a function keeps the chain waiting while it answers true.
    const LuaVar delay = description.Get("delay");
    if (delay.IsCallable()) {
        add(self, std::make_shared<ModifierLuaFunctionDelay>(delay.MakeNil(), delay), durationMs);
    } else if (delay.IsNumber()) {
        add(self, std::make_shared<ModifierDelay>(ModifierScript::TruncateToInt(delay.ToNumber())), durationMs);
    }

    // 13. Follow.
    if (description.Get("follow").IsTable()) ReportUnavailable("follow");

    // 14. Wave.
    if (description.Get("wave").IsTable()) ReportUnavailable("wave");

    return result;
}

}  // namespace NodeAnimation
}  // namespace KX
