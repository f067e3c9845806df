#pragma once
// Collecting the live nodes of a kind below a node: the searches of the
// level and of the game's own lookups share these.

#include "engine/core/KXVector.h"
#include "engine/framework/GameNode.h"

template <class T, class Accept>
int Collect(KX::GameNode* start, KX::KXVector<T*>& out, bool recursive, const Accept& accept) {
    if (!start) return out.Count();
    for (KX::GameNode::ChildIterator child(start); child; ++child) {
        KX::GameNode* node = *child;
        if (node->IsObsolete()) continue;
        if (T* match = dynamic_cast<T*>(node)) {
            if (accept(match)) out.PushBack(match);
        }
        if (recursive) Collect(node, out, true, accept);
    }
    return out.Count();
}

template <class T>
int CollectAll(KX::GameNode* start, KX::KXVector<T*>& out, bool recursive) {
    return Collect(start, out, recursive, [](T*) { return true; });
}
