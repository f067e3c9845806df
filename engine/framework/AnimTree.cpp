#include "engine/framework/AnimTree.h"

#include "engine/core/Log.h"
#include "engine/framework/Application.h"
#include "engine/framework/GameNode.h"
#include "engine/framework/Scene.h"
#include "engine/framework/SceneManager.h"
#include "engine/modifiers/ModifierDelay.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"

namespace KX {

namespace {
std::weak_ptr<AnimTree>& GlobalTree() {
    static std::weak_ptr<AnimTree> tree;
    return tree;
}

// Whether a step queued on m would still run: m is neither cancelled nor
// over, and it still hangs below a root. The purge removes what has run and
// cuts it loose, so a head kept from an earlier frame may be such a dead end.
bool CanQueueOn(const Modifier* m) {
    if (!m || m->IsDoneFlag()) return false;
    const bool isRoot = dynamic_cast<const ModifierRoot*>(m) != nullptr;
    // Roots are created finished; any other modifier with the bit has run.
    if (m->IsFinishedBit() && !isRoot) return false;
    Modifier::Ptr top;
    for (Modifier::Ptr p = m->GetParent(); p; p = p->GetParent()) top = p;
    return top ? dynamic_cast<const ModifierRoot*>(top.get()) != nullptr : isRoot;
}
}  // namespace

AnimTree::AnimTree(LuaState* state) : ModifierRoot("Animation Tree"), m_LuaState(state) { BindLuaClass("AnimTree"); }

AnimTree::~AnimTree() = default;

std::shared_ptr<AnimTree> AnimTree::GetGlobal() { return GlobalTree().lock(); }

void AnimTree::SetGlobal(const std::shared_ptr<AnimTree>& tree) {
    GlobalTree() = tree;
    if (!tree) return;
    // The global tree is the root of its own modifiers, and scripts reach it
    // as KX.animTree.
    tree->SetTree(tree);
    if (LuaState* state = tree->GetLuaState()) state->GetEngineTable()["animTree"] = tree->GetTable();
}

// ---------------------------------------------------------------------------
// Building sequences

Modifier::Ptr AnimTree::AddModifier(GameNode* node, const Ptr& modifier, int durationMs) {
    if (!modifier) return modifier;
    modifier->SetClient(node);
    const Ptr head = CanQueueOn(m_Head.get()) ? m_Head : nullptr;
    if (m_Simultaneous && CanQueueOn(m_LastInBlock.get())) {
        m_LastInBlock->Also(modifier);
    } else if (head) {
        head->AtEnd(modifier);
    } else {
        // No head (none begun yet, or the last one has run or was purged):
        // run the step on the tree itself rather than below a modifier that
        // will never tick again.
        AtEnd(modifier);
    }
    if (m_Simultaneous) {
        m_LastInBlock = modifier;
        if (durationMs > m_BlockDuration) m_BlockDuration = durationMs;
    }
    return modifier;
}

std::shared_ptr<ModifierGroup> AnimTree::BeginAnimation(const Ptr& parent, const utf8string& name) {
    m_LastInBlock.reset();
    if (!parent) return nullptr;
    std::shared_ptr<ModifierGroup> group = parent->AddGroup(name);
    m_Head = group;
    return group;
}

void AnimTree::BeginSimultaneous() {
    m_LastInBlock.reset();
    m_Simultaneous = true;
    m_BlockDuration = 0;
}

void AnimTree::EndSimultaneous(GameNode* node) {
    auto delay = std::make_shared<ModifierDelay>(m_BlockDuration);
    delay->SetName("endSimultaneousAnimation");
    delay->SetClient(node);
    const Ptr head = CanQueueOn(m_Head.get()) ? m_Head : nullptr;
    if (CanQueueOn(m_LastInBlock.get())) {
        m_LastInBlock->Also(delay);
    } else if (head && head->GetParent()) {
        head->Also(delay);
    } else {
        // Nothing to stand beside (a root has no parent to share): the delay
        // runs on the tree itself, so the steps queued after it still run.
        AtEnd(delay);
    }
    m_Head = delay;
    m_Simultaneous = false;
    m_LastInBlock.reset();
}

// ---------------------------------------------------------------------------
// Per frame

void AnimTree::Advance(int ms) {
    ++m_FrameCounter;
    TickChildren(ms, m_FrameCounter);
}

void AnimTree::Cleanup(const Ptr& entry) {
    if (!entry) return;
    // Only groups have contents; asking first spares the type test for the
    // many plain modifiers.
    if (entry->HasContents()) {
        if (auto* group = dynamic_cast<ModifierGroup*>(entry.get())) {
            const List contents(group->GetContents());
            for (const Ptr& m : contents) Cleanup(m);
        }
    }
    if (!entry->GetChildren().IsEmpty()) {
        const List children(entry->GetChildren());
        for (const Ptr& m : children) Cleanup(m);
    }

    const bool done = entry->IsDoneFlag();
    const bool finished = entry->IsFinished();
    if (!done && !finished) return;
    // A root stays, even cancelled: scenes keep adding to theirs.
    if (dynamic_cast<ModifierRoot*>(entry.get())) return;
    if (finished && !done) {
        // It reached its natural end: its end-of-run options apply.
        if (entry->GetOptions() & kOptionDoneParentGroup) {
            Ptr parent = entry->GetParent();
            std::shared_ptr<ModifierGroup> group = parent ? parent->FindParentGroup() : nullptr;
            if (group) group->SetDone(true);
        }
        if (entry->GetOptions() & kOptionObsoleteClient) entry->ObsoleteClient();
    }
    entry->Remove();
}

// ---------------------------------------------------------------------------
// Completing, cancelling, pausing

void AnimTree::CompleteModifier(const Ptr& modifier) {
    if (!modifier) return;
    // Counts every modifier as not yet ticked in this frame, except those
    // linked in while the completion runs.
    ++m_FrameCounter;
    CompleteContents(modifier.get());
}

void AnimTree::CompleteContents(Modifier* m) {
    if (auto* group = dynamic_cast<ModifierGroup*>(m)) CompleteList(group->GetContents());
    if (!m->GetChildren().IsEmpty()) CompleteList(m->GetChildren());
}

void AnimTree::CompleteList(const List& list) {
    const List pass(list);
    for (const Ptr& r : pass) {
        if (!r->IsFinishedBit() && !r->IsDoneFlag() && r->GetTickStamp() != m_FrameCounter) r->Finish();
        CompleteContents(r.get());
    }
}

void AnimTree::CompleteAnimation(const utf8string& name) { CompleteModifier(FindByName(name)); }

void AnimTree::CompleteAll() { CompleteModifier(SharedFromThis()); }

void AnimTree::CancelModifier(const Ptr& modifier) {
    if (modifier) modifier->SetDone(true);
}

void AnimTree::CancelAnimation(const utf8string& name) { CancelModifier(FindByName(name)); }

void AnimTree::CancelAllAnimations(const utf8string& name) {
    // Done groups and roots no longer match, so the loop ends.
    for (Ptr m = FindByName(name); m; m = FindByName(name)) m->SetDone(true);
}

void AnimTree::PauseAnimation(const utf8string& name, bool paused) {
    Ptr m = FindByName(name);
    if (m) m->SetPaused(paused);
}

void AnimTree::RemoveModifiersOf(const GameNode* node) { OnNodeRemoved(node); }

Modifier::Ptr AnimTree::GetActiveSceneRoot() {
    // Scenes keep their own animation roots under the scene manager's; until
    // a scene manager shows a scene there is none to add to.
    Scene* scene = Application::GetMainActiveScene();
    return scene ? scene->GetAnimRoot() : nullptr;
}

std::shared_ptr<ModifierGroup> AnimTree::AddGroupToActiveScene(const utf8string& name) {
    Ptr root = GetActiveSceneRoot();
    return root ? root->AddGroup(name) : nullptr;
}

// ---------------------------------------------------------------------------
// Lua

namespace {

Modifier::Ptr OwnedModifierOf(const LuaVar& value) {
    Modifier* m = nullptr;
    if (!value.TryToObject(m) || !m || m->weak_from_this().expired()) return nullptr;
    return m->SharedFromThis();
}

LuaVar TableOf(const Modifier::Ptr& m) { return m ? m->GetTable() : LuaVar(); }

void PauseAnimationLua(const utf8string& name, bool paused) {
    if (auto tree = AnimTree::GetGlobal()) tree->PauseAnimation(name, paused);
}

void CancelAnimationLua(const LuaVar& value) {
    auto tree = AnimTree::GetGlobal();
    if (!tree) return;
    if (Modifier::Ptr m = OwnedModifierOf(value)) {
        AnimTree::CancelModifier(m);
    } else if (value.IsString()) {
        tree->CancelAnimation(value.ToString());
    }
}

void CompleteAnimationLua(const LuaVar& value) {
    auto tree = AnimTree::GetGlobal();
    if (!tree) return;
    if (Modifier::Ptr m = OwnedModifierOf(value)) {
        tree->CompleteModifier(m);
    } else if (value.IsString()) {
        tree->CompleteAnimation(value.ToString());
    }
}

void CompleteAnimationsLua() {
    if (auto tree = AnimTree::GetGlobal()) tree->CompleteAll();
}

LuaVar GetAnimationLua(const utf8string& name) {
    auto tree = AnimTree::GetGlobal();
    return tree ? TableOf(tree->FindByName(name)) : LuaVar();
}

Scene* SceneOf(const LuaVar& value) {
    Scene* scene = nullptr;
    return value.TryToObject(scene) ? scene : nullptr;
}

// anim.animation(scene | name | {scene, name}): a new group on a scene's root.
LuaVar NewAnimationLua(const LuaVar& arg) {
    if (!AnimTree::GetGlobal()) return LuaVar();
    utf8string name;
    Scene* scene = nullptr;
    if (arg.ToBoolean()) {
        scene = SceneOf(arg);
        if (!scene && arg.IsTable()) scene = SceneOf(arg.Get(1));
        if (!arg.TryToString(name) && arg.IsTable()) arg.Get(2).TryToString(name);
    }
    if (!scene) return TableOf(AnimTree::AddGroupToActiveScene(name));
    const std::shared_ptr<ModifierRoot>& root = scene->GetAnimRoot();
    return TableOf(root ? root->AddGroup(name) : nullptr);
}

}  // namespace

std::shared_ptr<BaseObject> AnimTree::AnimTreeFactory::Create(const LuaVar& description) {
    auto tree = std::make_shared<AnimTree>(m_State);
    tree->Setup(description);
    tree->Layout();
    return tree;
}

void AnimTree::RegisterLuaClass(LuaState* state) {
    DefineLuaClass<ModifierRoot>(state, "AnimTree", "ModifierRoot");
    LuaVar engine = state->GetEngineTable();
    engine["pauseAnimation"].BindFunction(&PauseAnimationLua);
    engine["cancelAnimation"].BindFunction(&CancelAnimationLua);
    engine["completeAnimation"].BindFunction(&CompleteAnimationLua);
    engine["completeAnimations"].BindFunction(&CompleteAnimationsLua);
    LuaVar anim = engine.Get("anim");
    if (!anim.IsTable()) {
        anim = state->NewTable();
        engine["anim"] = anim;
    }
    anim["get"].BindFunction(&GetAnimationLua);
    anim["animation"].BindFunction(&NewAnimationLua);
}

}  // namespace KX
