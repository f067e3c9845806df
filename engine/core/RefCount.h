#pragma once

// Intrusive reference counting for nodes. A node carries a RefCount, is held
// by SmartPtr and is referred to without ownership by WeakPtr; the count is
// touched on the game thread only, so it is a plain integer.
//
// Weak pointers share a small counter block with the object: the object holds
// one count on it while it lives and marks it dead when destroyed; each weak
// pointer holds one more. The last holder frees the block.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace KX {

class RefCount {
public:
    struct WeakCounter {
        int32_t count;
        bool dead;
    };

    RefCount() = default;
    // A copy is a new object: it starts unreferenced with no counter block.
    RefCount(const RefCount&) {}
    RefCount& operator=(const RefCount&) { return *this; }

    // Marks the counter block dead and lets go of the object's hold on it.
    virtual ~RefCount();

    virtual void Retain();
    // Deletes the whole object when the last holder lets go. Nothing may
    // touch the object after a call that did so.
    virtual void Release();
    virtual bool IsUnreferenced() const;
    // Created on first request; objects that never get a weak pointer never
    // allocate one.
    virtual WeakCounter* GetWeakCounter();

    int32_t GetRefCount() const { return m_refcount; }
    bool HasWeakCounter() const { return m_weak != nullptr; }

private:
    int32_t m_refcount = 0;
    WeakCounter* m_weak = nullptr;
};

namespace detail {
inline void RetainObject(RefCount* object) { object->Retain(); }
inline void ReleaseObject(RefCount* object) { object->Release(); }
// Lets go of one hold on a counter block; frees it with the last hold.
void LetGoOfWeakCounter(RefCount::WeakCounter* counter);
}  // namespace detail

template <class T>
class SmartPtr {
public:
    SmartPtr() = default;
    SmartPtr(std::nullptr_t) {}
    SmartPtr(T* object) : m_object(object) {
        if (m_object) detail::RetainObject(m_object);
    }
    SmartPtr(const SmartPtr& other) : SmartPtr(other.m_object) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    SmartPtr(const SmartPtr<U>& other) : SmartPtr(other.Get()) {}

    // Moving hands the hold over without touching the count.
    SmartPtr(SmartPtr&& other) noexcept : m_object(other.m_object) { other.m_object = nullptr; }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    SmartPtr(SmartPtr<U>&& other) noexcept : m_object(other.Detach()) {}

    ~SmartPtr() { Release(); }

    // Retains the new target before releasing the old one, so assigning an
    // object that only this pointer holds keeps it alive.
    SmartPtr& operator=(T* object) {
        if (object) detail::RetainObject(object);
        T* old = m_object;
        m_object = object;
        if (old) detail::ReleaseObject(old);
        return *this;
    }
    SmartPtr& operator=(const SmartPtr& other) { return *this = other.m_object; }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    SmartPtr& operator=(const SmartPtr<U>& other) {
        return *this = other.Get();
    }
    SmartPtr& operator=(SmartPtr&& other) noexcept {
        if (this != &other) {
            T* old = m_object;
            m_object = other.m_object;
            other.m_object = nullptr;
            if (old) detail::ReleaseObject(old);
        }
        return *this;
    }
    SmartPtr& operator=(std::nullptr_t) {
        Release();
        return *this;
    }

    // Empties the pointer first, then releases the old target: a destructor
    // that runs because of this release already sees this pointer empty.
    void Release() {
        if (T* old = m_object) {
            m_object = nullptr;
            detail::ReleaseObject(old);
        }
    }

    T* Get() const { return m_object; }
    T& operator*() const { return *m_object; }
    T* operator->() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    bool IsNull() const { return m_object == nullptr; }

    // Gives up the hold without releasing; the caller takes it over.
    T* Detach() {
        T* object = m_object;
        m_object = nullptr;
        return object;
    }

private:
    T* m_object = nullptr;
};

template <class T, class U>
bool operator==(const SmartPtr<T>& a, const SmartPtr<U>& b) {
    return a.Get() == b.Get();
}
template <class T, class U>
bool operator!=(const SmartPtr<T>& a, const SmartPtr<U>& b) {
    return a.Get() != b.Get();
}
template <class T, class U>
bool operator==(const SmartPtr<T>& a, const U* b) {
    return a.Get() == b;
}
template <class T, class U>
bool operator!=(const SmartPtr<T>& a, const U* b) {
    return a.Get() != b;
}
template <class T>
bool operator==(const SmartPtr<T>& a, std::nullptr_t) {
    return a.IsNull();
}
template <class T>
bool operator!=(const SmartPtr<T>& a, std::nullptr_t) {
    return !a.IsNull();
}

// A SmartPtr<T> to an object reached through one of its bases: empty, and
// nothing retained, when the object is not a T.
template <class T, class U>
SmartPtr<T> SmartPtrCast(U* object) {
    return SmartPtr<T>(dynamic_cast<T*>(object));
}
template <class T, class U>
SmartPtr<T> SmartPtrCast(const SmartPtr<U>& object) {
    return SmartPtr<T>(dynamic_cast<T*>(object.Get()));
}

template <class T>
class WeakPtr {
public:
    WeakPtr() = default;
    WeakPtr(std::nullptr_t) {}
    WeakPtr(T* object) { Assign(object); }
    WeakPtr(const SmartPtr<T>& object) { Assign(object.Get()); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    WeakPtr(const SmartPtr<U>& object) {
        Assign(object.Get());
    }
    // A copy of a weak pointer whose object is gone is empty; it does not
    // share the dead block.
    WeakPtr(const WeakPtr& other) {
        if (other.IsAlive()) Assign(other.m_object);
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    WeakPtr(const WeakPtr<U>& other) {
        if (SmartPtr<U> locked = other.Lock()) Assign(locked.Get());
    }
    WeakPtr(WeakPtr&& other) noexcept : m_object(other.m_object), m_counter(other.m_counter) {
        other.m_object = nullptr;
        other.m_counter = nullptr;
    }

    ~WeakPtr() { detail::LetGoOfWeakCounter(m_counter); }

    WeakPtr& operator=(T* object) {
        Assign(object);
        return *this;
    }
    WeakPtr& operator=(const SmartPtr<T>& object) {
        Assign(object.Get());
        return *this;
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    WeakPtr& operator=(const SmartPtr<U>& object) {
        Assign(object.Get());
        return *this;
    }
    WeakPtr& operator=(const WeakPtr& other) {
        if (this != &other) Assign(other.IsAlive() ? other.m_object : nullptr);
        return *this;
    }
    WeakPtr& operator=(WeakPtr&& other) noexcept {
        if (this != &other) {
            detail::LetGoOfWeakCounter(m_counter);
            m_object = other.m_object;
            m_counter = other.m_counter;
            other.m_object = nullptr;
            other.m_counter = nullptr;
        }
        return *this;
    }
    WeakPtr& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }

    // A holder of the object while it lives and is held; empty otherwise.
    SmartPtr<T> Lock() const { return IsAlive() ? SmartPtr<T>(m_object) : SmartPtr<T>(); }

    void Reset() { Assign(nullptr); }

    // Compares the targets (gone or not) by address.
    bool operator==(const WeakPtr& other) const { return m_object == other.m_object; }
    bool operator!=(const WeakPtr& other) const { return m_object != other.m_object; }

private:
    template <class>
    friend class WeakPtr;

    bool IsAlive() const {
        return m_object && m_counter && !m_counter->dead && !static_cast<const RefCount*>(m_object)->IsUnreferenced();
    }

    void Assign(T* object) {
        if (!object) {
            detail::LetGoOfWeakCounter(m_counter);
            m_counter = nullptr;
            m_object = nullptr;
            return;
        }
        RefCount::WeakCounter* counter = static_cast<RefCount*>(object)->GetWeakCounter();
        if (counter != m_counter) {
            ++counter->count;
            detail::LetGoOfWeakCounter(m_counter);
            m_counter = counter;
        }
        m_object = object;
    }

    T* m_object = nullptr;
    RefCount::WeakCounter* m_counter = nullptr;
};

}  // namespace KX
