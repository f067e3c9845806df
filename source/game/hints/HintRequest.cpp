#include "source/game/hints/HintRequest.h"

#include "engine/math/AnchorPoint.h"
#include "source/dialogs/HintDialogDescription.h"
#include "source/game/hints/Hints.h"

std::shared_ptr<HintDialogDescription> HintRequest::Describe() const {
    return Hints::DescribeInstantHint(m_HintId, m_Target.Lock().Get());
}

void HintRequest::ShowTrayHint() const {
    const std::shared_ptr<HintDialogDescription> description = Describe();
    description->pointerType = HintDialogDescription::PointerBottomLeft;
    description->targetAnchor = KX::AnchorPoint(KX::AnchorPoint::Top);
    Show(description);
}

void HintRequest::ShowTableHint() const {
    const std::shared_ptr<HintDialogDescription> description = Describe();
    description->pointerType = HintDialogDescription::PointerTopRight;
    description->targetAnchor = KX::AnchorPoint(KX::AnchorPoint::TopRight);
    description->targetOffset = KX::Pointf(-100.0f, 100.0f);
    Show(description);
}

void HintRequest::ShowSubjectHint() const { Hints::ShowSubjectHint(m_HintId, m_Target.Lock().Get()); }

void HintRequest::Show(const std::shared_ptr<HintDialogDescription>& description) const {
    Hints::ShowDescribedHint(description);
}
