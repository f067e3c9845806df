#include "source/game/hints/HintRequest.h"

#include "engine/math/AnchorPoint.h"
#include "engine/widgets/Dialog.h"
#include "source/dialogs/HintDialogDescription.h"
#include "source/game/hints/Hints.h"

HintDialogDescription HintRequest::Describe() const {
    HintDialogDescription description;
    description.hintId = m_HintId;
    description.subject = m_Target;
    description.flags = HintDialogDescription::BlockInputToLevel | HintDialogDescription::CloseOnClickAnywhere;
    return description;
}

void HintRequest::ShowTrayHint() const {
    HintDialogDescription description = Describe();
    description.pointerType = HintDialogDescription::PointerBottomLeft;
    description.targetAnchor = KX::AnchorPoint::Top;
    Show(description);
}

void HintRequest::ShowTableHint() const {
    HintDialogDescription description = Describe();
    description.pointerType = HintDialogDescription::PointerTopRight;
    description.targetAnchor = KX::AnchorPoint::TopRight;
    description.targetOffset = KX::Pointf(-100.0f, 100.0f);
    Show(description);
}

void HintRequest::ShowSubjectHint() const {
    HintDialogDescription description = Describe();
    description.pointerType = HintDialogDescription::PointerBottomLeft;
    description.targetAnchor = KX::AnchorPoint::TopRight;
    Show(description);
}

void HintRequest::Show(const HintDialogDescription& description) const {
    if (const KX::SmartPtr<KX::Dialog> dialog = Hints::ShowHintDialog(description, KX::utf8string("hint")))
        dialog->Layout();
    Hints::SetNeverShowHint(m_HintId);
}

void HintRequest::ShowBarHint() const {
    HintDialogDescription description;
    description.hintId = m_HintId;
    description.subject = m_Target;
    Show(description);
}
