#pragma once
// Finding and collecting the live nodes of a kind below a node: children in
// sibling order, each before its own children; an obsolete node hides its
// whole subtree; the start node itself is never a candidate. The searches of
// the level and of the game's own lookups share these.

#include "engine/core/KXVector.h"
#include "engine/core/utf8string.h"
#include "engine/framework/GameNode.h"

// The first node of the kind with that name; null for none.
template <class T>
T* FindNamed(KX::GameNode* start, const KX::utf8string& name, bool recursive) {
    if (!start) return nullptr;
    for (KX::GameNode::ChildIterator child(start); child; ++child) {
        KX::GameNode* node = *child;
        if (node->IsObsolete()) continue;
        if (node->GetName() == name) {
            if (T* match = dynamic_cast<T*>(node)) return match;
        }
        if (recursive) {
            if (T* match = FindNamed<T>(node, name, true)) return match;
        }
    }
    return nullptr;
}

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
