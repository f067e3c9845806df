/*
 * Counts an object's holders and deletes it when the last one lets go; the destructor then marks
 * the weak block dead before dropping its own hold on it.
 */
#include "engine/core/RefCount.h"

namespace KX {

RefCount::~RefCount() {
    if (m_weak) {
        m_weak->dead = true;
        detail::LetGoOfWeakCounter(m_weak);
        m_weak = nullptr;
    }
}

void RefCount::Retain() { ++m_refcount; }

void RefCount::Release() {
    if (m_refcount-- == 1) delete this;
}

bool RefCount::IsUnreferenced() const { return m_refcount == 0; }

RefCount::WeakCounter* RefCount::GetWeakCounter() {
    // The 1 is the object's own hold.
    if (!m_weak) m_weak = new WeakCounter{1, false};
    return m_weak;
}

namespace detail {

void LetGoOfWeakCounter(RefCount::WeakCounter* counter) {
    if (counter && counter->count-- == 1) delete counter;
}

}  // namespace detail

}  // namespace KX
