#pragma once

// The roots of the engine's shared objects. Everything that is not a node is
// a BaseObject owned by std::shared_ptr; nodes are BaseObjects too (so any
// object can be reached as a BaseObject or Interface and cast dynamically),
// but only their intrusive count (RefCount.h) owns them.

#include <memory>

#include "engine/core/utf8string.h"

namespace KX {

// Base of every interface of the engine.
class Interface {
public:
    virtual ~Interface() = default;
};

// The one weak self pointer of an object. Always inherited virtually, so an
// object that reaches it through several bases still has exactly one.
class MultiInheritSharedFromThis : public std::enable_shared_from_this<MultiInheritSharedFromThis> {
public:
    virtual ~MultiInheritSharedFromThis() = default;

protected:
    MultiInheritSharedFromThis() = default;
    MultiInheritSharedFromThis(const MultiInheritSharedFromThis&) = default;
    MultiInheritSharedFromThis& operator=(const MultiInheritSharedFromThis&) = default;
};

// shared_from_this typed as T. Throws std::bad_weak_ptr while no shared
// pointer owns the object; empty when the object is not a T.
template <class T>
class InheritableSharedFromThis : public virtual MultiInheritSharedFromThis {
public:
    std::shared_ptr<T> shared_from_this() {
        return std::dynamic_pointer_cast<T>(MultiInheritSharedFromThis::shared_from_this());
    }
    std::shared_ptr<const T> shared_from_this() const {
        return std::dynamic_pointer_cast<const T>(MultiInheritSharedFromThis::shared_from_this());
    }
};

// Interface comes first so that it is the primary base: a BaseObject pointer
// and its Interface pointer are the same address.
class BaseObject : public Interface, public InheritableSharedFromThis<BaseObject> {
public:
    ~BaseObject() override = default;
};

// The engine's version text; platform-specific keys are "win_" followed by it.
inline utf8string GetEngineVersion() { return utf8string("27"); }

}  // namespace KX
