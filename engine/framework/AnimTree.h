#pragma once

// KX::AnimTree: the application's global animation root. The update task
// advances it once per frame and the purge task cleans it; at the same time it
// is the builder with which scripts and node descriptions assemble animation
// sequences. It keeps a head, the modifier after which the next step is
// queued; steps either follow one another or, between BeginSimultaneous and
// EndSimultaneous, run side by side.

#include <memory>

#include "engine/modifiers/ModifierRoot.h"

namespace KX {

class GameNode;
class ModifierGroup;

class AnimTree : public ModifierRoot {
public:
    explicit AnimTree(LuaState* state);
    ~AnimTree() override;

    // The application's global tree (empty before one was made).
    static std::shared_ptr<AnimTree> GetGlobal();
    static void SetGlobal(const std::shared_ptr<AnimTree>& tree);

    // --- building sequences ---
    // Gives the modifier its client and queues it on the head, or beside the
    // block's last member inside a block. `durationMs` only counts for the
    // length of a block. Returns the modifier.
    Ptr AddModifier(GameNode* node, const Ptr& modifier, int durationMs);
    // A new group named `name` added to `parent`; it becomes the head.
    std::shared_ptr<ModifierGroup> BeginAnimation(const Ptr& parent, const utf8string& name);
    void BeginSimultaneous();
    void EndSimultaneous(GameNode* node);

    Ptr GetHead() const { return m_Head; }
    void SetHead(const Ptr& head) { m_Head = head; }
    bool IsSimultaneous() const { return m_Simultaneous; }
    int GetBlockDuration() const { return m_BlockDuration; }

    // --- per frame ---
    void Advance(int ms);
    int GetFrameCounter() const { return m_FrameCounter; }
    // Removes what is over below and at `entry`, children first.
    static void Cleanup(const Ptr& entry);

    // --- finding, completing and cancelling on this tree ---
    // Finishes everything below `modifier` that is still running (not the
    // modifier itself).
    void CompleteModifier(const Ptr& modifier);
    void CompleteAnimation(const utf8string& name);
    void CompleteAll();
    static void CancelModifier(const Ptr& modifier);
    void CancelAnimation(const utf8string& name);
    void CancelAllAnimations(const utf8string& name);
    void PauseAnimation(const utf8string& name, bool paused);
    // Ends every modifier of this tree whose client is `node`.
    void RemoveModifiersOf(const GameNode* node);

    // The active scene's animation root, and a new named group on it; both
    // empty when no scene is active.
    static Ptr GetActiveSceneRoot();
    static std::shared_ptr<ModifierGroup> AddGroupToActiveScene(const utf8string& name);

    LuaState* GetLuaState() const { return m_LuaState; }

    static void RegisterLuaClass(LuaState* state);

    class AnimTreeFactory;

private:
    void CompleteContents(Modifier* m);
    void CompleteList(const List& list);

    int m_FrameCounter = 0;
    LuaState* m_LuaState;
    bool m_Simultaneous = false;
    Ptr m_Head;
    Ptr m_LastInBlock;
    int m_BlockDuration = 0;
};

// Registered under "AnimTree": a tree on the factory's Lua state.
class AnimTree::AnimTreeFactory : public SharedFactory {
public:
    explicit AnimTreeFactory(LuaState* state) : m_State(state) {}
    void RegisterLuaClass(LuaState* state) override { AnimTree::RegisterLuaClass(state); }
    std::shared_ptr<BaseObject> Create(const LuaVar& description) override;

private:
    LuaState* m_State;
};

}  // namespace KX
