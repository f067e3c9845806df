#pragma once

// KX::Modifier: a node of an animation tree that changes one game node (its
// client) over time. Every modifier owns an ordered list of children that
// start when it is over and then run side by side; `Also` runs another
// modifier beside it, `AtEndNow` queues one after it.
//
// Time is integer milliseconds. Tick(ms) returns the milliseconds of the tick
// the modifier did not use, or -1 when it used them all; whether it completed
// is IsDone() afterwards, and its children start in the same tick with what it
// left over.
//
// Modifiers are owned by shared pointers and refer to each other, to their
// tree and to their client through weak links, so nothing below a modifier
// keeps it (or its node) alive.

#include <cstdint>
#include <memory>

#include "engine/core/BaseObject.h"
#include "engine/core/KXVector.h"
#include "engine/core/RefCount.h"
#include "engine/core/SharedFactory.h"
#include "engine/core/ToStringable.h"
#include "engine/core/utf8string.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaVar.h"

namespace KX {

class AnimTree;
class GameNode;
class LuaState;
class ModifierGroup;

class Modifier : public BaseObject, public LuaObject, public ToStringable {
public:
    using Ptr = std::shared_ptr<Modifier>;
    using List = KXVector<Ptr>;

    // Status bits; the other bits belong to scripts (setStatus, clearStatus).
    static constexpr uint32_t kStatusStarted = 1;
    static constexpr uint32_t kStatusFinished = 2;

    // Option bits. The purge reads the first two; fraction modifiers and their
    // subclasses read the take-start and relative options.
    static constexpr uint32_t kOptionObsoleteClient = 1;   // the client becomes obsolete when finished
    static constexpr uint32_t kOptionDoneParentGroup = 2;  // the nearest enclosing group is cancelled when finished
    static constexpr uint32_t kOptionTakeStart = 4;        // the start value is read from the client at start
    static constexpr uint32_t kOptionRelative = 8;         // the end value is relative to the start value

    Modifier();
    ~Modifier() override;

    Modifier(const Modifier&) = delete;
    Modifier& operator=(const Modifier&) = delete;

    // --- virtual operations ---
    virtual int Tick(int ms);
    virtual int TickChildren(int ms, int key);
    virtual bool IsDone() const;
    virtual void SetDone(bool done);
    virtual void SetClient(GameNode* node);
    virtual void ClearClient();
    virtual void ObsoleteClient();
    virtual void Start();
    virtual void Finish();
    virtual bool HasContents() const;
    virtual bool IsFinished() const;
    virtual void OnNodeRemoved(const GameNode* node);
    virtual SmartPtr<GameNode> FindInheritedClient();
    virtual Ptr AtEnd(const Ptr& m);
    virtual Ptr AtEndShared(const Ptr& m);
    virtual Ptr FindByName(const utf8string& name);
    virtual bool RemoveChild(Modifier* m);
    virtual void InsertChildAfter(Modifier* after, const Ptr& m);

    // --- linking ---
    Ptr AtEndNow(const Ptr& m);
    Ptr Also(const Ptr& m);
    std::shared_ptr<ModifierGroup> AddGroup(const utf8string& name);
    std::shared_ptr<ModifierGroup> AtEndGroup(const utf8string& name);
    std::shared_ptr<ModifierGroup> AlsoGroup(const utf8string& name);
    std::shared_ptr<ModifierGroup> FindParentGroup();
    void Remove();
    void MarkChildrenDone();
    Ptr SharedFromThis();

    std::shared_ptr<AnimTree> GetTree() const;
    void SetTree(const std::shared_ptr<AnimTree>& tree);
    void ShareTree(const Ptr& m);

    static int TickModifiers(const List& list, int ms, int key);
    bool RemoveFromList(List& list, Modifier* m);
    static bool InsertAfterInList(List& list, Modifier* after, const Ptr& m);

    // The modifier a Lua value stands for; never empty.
    static Ptr FromLua(const LuaVar& value);

    // --- state ---
    const utf8string& GetName() const { return m_Name; }
    void SetName(const utf8string& name) { m_Name = name; }
    SmartPtr<GameNode> LockClient() const;
    // The client's identity, also after it is gone; compare only.
    const GameNode* GetClientIdentity() const { return m_ClientIdentity; }

    uint32_t GetOptions() const { return m_Options; }
    void SetOptions(uint32_t options) { m_Options = options; }
    uint32_t GetStatus() const { return m_Status; }
    void SetStatusBits(uint32_t bits) { m_Status |= bits; }
    void ClearStatusBits(uint32_t bits) { m_Status &= ~bits; }
    bool IsStarted() const { return (m_Status & kStatusStarted) != 0; }
    bool IsFinishedBit() const { return (m_Status & kStatusFinished) != 0; }
    bool IsDoneFlag() const { return m_Done; }
    bool IsPaused() const { return m_Paused; }
    void SetPaused(bool paused) { m_Paused = paused; }
    int GetTickStamp() const { return m_TickStamp; }

    Ptr GetParent() const { return m_Parent.lock(); }
    const List& GetChildren() const { return m_Children; }
    Ptr GetChild(int index) const;

    // --- Lua ---
    void Setup(const LuaVar& description) override;
    void SetOnTick(const LuaVar& value);
    static void RegisterLuaClass(LuaState* state);
    static void RegisterLuaMethods(LuaVar& classTable);

    class ModifierFactory;

protected:
    // Sets the finished bit; what most Finish overrides do first.
    void SetFinishedBit() { m_Status |= kStatusFinished; }
    // Whether linking m here would put m below itself.
    bool WouldEnclose(const Modifier* m) const;
    // The stamp a modifier linked in now carries.
    int CurrentStamp() const;
    // Common steps of every link: the old parent gives m up, m's tree and stamp.
    bool DetachForLink(const Ptr& m, const char* operation);
    void StampLinked(const Ptr& m);

    utf8string m_Name;
    WeakPtr<GameNode> m_Client;
    const GameNode* m_ClientIdentity = nullptr;
    uint32_t m_Options = 0;
    uint32_t m_Status = 0;
    int m_TickStamp = -1;
    bool m_Done = false;
    bool m_Paused = false;
    std::weak_ptr<AnimTree> m_Tree;
    std::weak_ptr<Modifier> m_Parent;
    List m_Children;
    bool m_TickHookArmed = true;

    friend class ModifierGroup;
};

// Registered under "Modifier": a modifier with defaults, set up from the description.
class Modifier::ModifierFactory : public SharedFactoryFor<Modifier> {};

}  // namespace KX
