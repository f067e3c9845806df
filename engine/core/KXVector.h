#pragma once

// The engine's growable array. Its memory comes from malloc/free and its
// growth rule is fixed (first 16 slots, then doubling), because callers and
// tests rely on the exact capacities.
//
// Elements are relocated by move-construction followed by destruction of the
// source (or by memmove when the element type is trivially copyable). Moving
// raw bytes of non-trivial types is not safe: libstdc++'s std::string keeps a
// pointer into its own object for short texts, so a byte copy leaves it
// pointing at the old block.

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace KX {

template <typename T>
class KXVector {
    static_assert(alignof(T) <= alignof(std::max_align_t),
                  "KXVector allocates with malloc, which only guarantees max_align_t");

public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    KXVector() = default;

    // A copy holds exactly as many slots as the source has elements.
    KXVector(const KXVector& other) {
        if (other.m_count == 0) return;
        m_items = Allocate(other.m_count);
        CopyConstructRange(m_items, other.m_items, other.m_count);
        m_count = other.m_count;
        m_capacity = other.m_count;
    }

    KXVector(KXVector&& other) noexcept : m_items(other.m_items), m_count(other.m_count), m_capacity(other.m_capacity) {
        other.m_items = nullptr;
        other.m_count = 0;
        other.m_capacity = 0;
    }

    // Assignment gives the same result as copy construction (capacity = count).
    KXVector& operator=(const KXVector& other) {
        if (this != &other) {
            KXVector copy(other);
            Swap(copy);
        }
        return *this;
    }

    KXVector& operator=(KXVector&& other) noexcept {
        if (this != &other) {
            KXVector taken(std::move(other));
            Swap(taken);
        }
        return *this;
    }

    ~KXVector() {
        DestroyRange(m_items, m_items + m_count);
        std::free(m_items);
    }

    void Swap(KXVector& other) noexcept {
        std::swap(m_items, other.m_items);
        std::swap(m_count, other.m_count);
        std::swap(m_capacity, other.m_capacity);
    }

    // --- access (no bounds checks: callers check against Count) ---
    T& operator[](int index) { return m_items[index]; }
    const T& operator[](int index) const { return m_items[index]; }
    int Count() const { return m_count; }
    int Capacity() const { return m_capacity; }
    bool IsEmpty() const { return m_count == 0; }
    T* Data() { return m_items; }
    const T* Data() const { return m_items; }
    T* begin() { return m_items; }
    T* end() { return m_items + m_count; }
    const T* begin() const { return m_items; }
    const T* end() const { return m_items + m_count; }

    // Makes room for at least n elements by the growth rule.
    void Reserve(int n) {
        if (m_capacity >= n) return;
        Reallocate(GrownCapacity(n));
    }

    // Moves the elements into a block of exactly n slots. Callers that know
    // the final size use it when the capacity is below n.
    void Reallocate(int n) {
        if (n < m_count) n = m_count;
        if (m_count == 0) {
            std::free(m_items);
            m_items = n > 0 ? Allocate(n) : nullptr;
        } else {
            T* block = Allocate(n);
            RelocateRange(block, m_items, m_count);
            std::free(m_items);
            m_items = block;
        }
        m_capacity = n;
    }

    // Appends a copy. The value may live inside this vector: it is copied into
    // its new slot before the old block is given up.
    T& PushBack(const T& value) {
        if (m_count < m_capacity) {
            new (m_items + m_count) T(value);
        } else {
            const int capacity = GrownCapacity(m_count + 1);
            T* block = Allocate(capacity);
            new (block + m_count) T(value);
            RelocateRange(block, m_items, m_count);
            std::free(m_items);
            m_items = block;
            m_capacity = capacity;
        }
        return m_items[m_count++];
    }

    // Appends a value-initialised element (zero for numbers and pointers) and
    // hands it to the caller to fill.
    T& AppendDefault() {
        Reserve(m_count + 1);
        new (m_items + m_count) T();
        return m_items[m_count++];
    }

    void Resize(int n) {
        if (n < 0) n = 0;
        if (n == m_count) return;
        if (n > m_count) {
            Reserve(n);
            for (int i = m_count; i < n; ++i) new (m_items + i) T();
        } else {
            DestroyRange(m_items + n, m_items + m_count);
        }
        m_count = n;
    }

    // Inserts copies of [first, last) before position; returns the slot just
    // past the last inserted element. When the block cannot grow, the vector
    // is left as it was and position is returned.
    T* Insert(T* position, const T* first, const T* last) {
        const int index = static_cast<int>(position - m_items);
        const int n = static_cast<int>(last - first);
        if (n <= 0) return position;
        if (first < m_items + m_count && m_items < last) {
            // The range lives inside this vector and would move under us.
            KXVector copy;
            copy.Reallocate(n);
            copy.m_count = n;
            CopyConstructRange(copy.m_items, first, n);
            return Insert(m_items + index, copy.m_items, copy.m_items + n);
        }
        if (m_count + n > m_capacity) {
            const int capacity = GrownCapacity(m_count + n);
            T* block = static_cast<T*>(std::malloc(sizeof(T) * static_cast<size_t>(capacity)));
            if (!block) return position;
            RelocateRange(block, m_items, index);
            RelocateRange(block + index + n, m_items + index, m_count - index);
            std::free(m_items);
            m_items = block;
            m_capacity = capacity;
        } else {
            RelocateRange(m_items + index + n, m_items + index, m_count - index);
        }
        CopyConstructRange(m_items + index, first, n);
        m_count += n;
        return m_items + index + n;
    }

    T* Insert(T* position, const T& value) { return Insert(position, &value, &value + 1); }

    // Destroys [first, last) and moves the tail down over the gap.
    T* Erase(T* first, T* last) {
        const int n = static_cast<int>(last - first);
        if (n <= 0) return first;
        const int tail = static_cast<int>(m_items + m_count - last);
        DestroyRange(first, last);
        RelocateRange(first, last, tail);
        m_count -= n;
        return first;
    }

    T* Erase(T* position) { return Erase(position, position + 1); }

    // Removes the first element equal to value; nothing when none is.
    void Remove(const T& value) {
        for (int i = 0; i < m_count; ++i) {
            if (m_items[i] == value) {
                Erase(m_items + i, m_items + i + 1);
                return;
            }
        }
    }

    // Destroys every element; the block is kept.
    void Clear() {
        DestroyRange(m_items, m_items + m_count);
        m_count = 0;
    }

    static void DestroyRange(T* first, T* last) {
        if constexpr (!std::is_trivially_destructible_v<T>) {
            for (T* p = first; p < last; ++p) p->~T();
        } else {
            (void)first;
            (void)last;
        }
    }

private:
    // First 16 slots, then the capacity doubles until it holds n.
    int GrownCapacity(int n) const {
        long long capacity = m_capacity < 16 ? 16 : m_capacity;
        while (capacity < n) capacity *= 2;
        // Near the int limit doubling would overflow the count fields.
        if (capacity > 0x7FFFFFFF) capacity = n;
        return static_cast<int>(capacity);
    }

    static T* Allocate(int n) {
        void* block = std::malloc(sizeof(T) * static_cast<size_t>(n));
        if (!block) OutOfMemory();
        return static_cast<T*>(block);
    }

    [[noreturn]] static void OutOfMemory() {
        std::fputs("KXVector: out of memory\n", stderr);
        std::abort();
    }

    static void CopyConstructRange(T* dst, const T* src, int n) {
        for (int i = 0; i < n; ++i) new (dst + i) T(src[i]);
    }

    // Moves n live elements from src into raw slots at dst; the source slots
    // are raw afterwards. The two ranges may overlap.
    static void RelocateRange(T* dst, T* src, int n) {
        if (n <= 0 || dst == src) return;
        if constexpr (std::is_trivially_copyable_v<T>) {
            std::memmove(static_cast<void*>(dst), static_cast<const void*>(src), sizeof(T) * static_cast<size_t>(n));
        } else if (dst < src) {
            for (int i = 0; i < n; ++i) {
                new (dst + i) T(std::move(src[i]));
                src[i].~T();
            }
        } else {
            for (int i = n - 1; i >= 0; --i) {
                new (dst + i) T(std::move(src[i]));
                src[i].~T();
            }
        }
    }

    T* m_items = nullptr;
    int m_count = 0;
    int m_capacity = 0;
};

}  // namespace KX
