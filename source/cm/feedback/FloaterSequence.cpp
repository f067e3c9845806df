#include "source/cm/feedback/FloaterSequence.h"

#include "engine/modifiers/ModifierDelay.h"
#include "engine/modifiers/ModifierFunction.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierObsolete.h"
#include "source/cm/feedback/BonusFloater.h"
#include "source/cm/level/Level.h"

namespace {
constexpr int kSequenceLifetimeMs = 20000;
}

FloaterSequence::FloaterSequence() { m_Floaters.Reserve(10); }

FloaterSequence::~FloaterSequence() = default;

void FloaterSequence::AddFloater(const KX::SmartPtr<BonusFloater>& floater, int tag) {
    if (!floater) return;
    m_Floaters.PushBack(KX::WeakPtr<BonusFloater>(floater));
    floater->SetTag(tag);
    AddChild(floater.Get());
}

void FloaterSequence::Start(const std::shared_ptr<KX::Modifier>& chain) {
    KX::WeakPtr<FloaterSequence> self(this);
    if (chain) {
        auto mark = KX::CreateFunctionModifier([self] {
            if (KX::SmartPtr<FloaterSequence> sequence = self.Lock()) sequence->MarkStarted();
        });
        mark->SetClient(this);
        chain->AtEnd(mark);
    }
    // Whatever happens to its floaters, the batch does not outlive this. The
    // wait belongs to the batch too: a batch gone early takes its wait along,
    // where an orphaned wait would stay on the level's tree for the full 20 s
    // and make every frame's walks of that tree longer.
    Level* level = GetCurrentLevel();
    if (const std::shared_ptr<KX::ModifierGroup> root = level ? level->GetAnimationRoot() : nullptr) {
        auto wait = std::make_shared<KX::ModifierDelay>(kSequenceLifetimeMs);
        wait->SetClient(this);
        auto removal = std::make_shared<KX::ModifierObsolete>();
        removal->SetClient(this);
        root->AtEnd(wait)->AtEnd(removal);
    }
}

void MarkReadyForRemove(KX::GameNode* node) {
    if (!node) return;
    node->GetTable()["readyForRemove"] = true;
    node->SetVisible(false);
    node->SetObsolete(true);
}
