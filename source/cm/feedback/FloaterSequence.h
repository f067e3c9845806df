#pragma once
// FloaterSequence: one batch of bonus floaters (all floaters of a checkout,
// of one delivery, ...). The floaters are its children and take their turns
// one after another; the floater layer moves the batch once it has started.
// Whatever happens, a sequence goes 20 seconds after it was started.

#include <memory>

#include "engine/core/KXVector.h"
#include "engine/core/RefCount.h"
#include "source/cm/objects/SpriteExt.h"

namespace KX {
class Modifier;
}

class BonusFloater;

class FloaterSequence : public SpriteExt {
public:
    FloaterSequence();
    ~FloaterSequence() override;

    // Appends the floater as the last child, tagged: floaters of one tag
    // stack on each other.
    void AddFloater(const KX::SmartPtr<BonusFloater>& floater, int tag);
    // Called once, right after the sequence is made: it counts as started
    // when the chain ends, and is removed 20 s later.
    void Start(const std::shared_ptr<KX::Modifier>& chain);

    void MarkStarted() { m_Started = true; }
    bool IsStarted() const { return m_Started; }
    const KX::KXVector<KX::WeakPtr<BonusFloater>>& GetFloaters() const { return m_Floaters; }

private:
    KX::KXVector<KX::WeakPtr<BonusFloater>> m_Floaters;
    bool m_Started = false;
};

// Flags the node "readyForRemove" in its script table, hides it and marks it
// obsolete: floaters, sequences and coins end this way.
void MarkReadyForRemove(KX::GameNode* node);
