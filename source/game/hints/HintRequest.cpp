/*
 * Turns a hint id and a weakly held node into an open hint dialog. The tray and table actions take
 * a fresh description, set where the pointer sits and pass it to Show, which has Hints open it,
 * lay it out and record the id as seen. ShowSubjectHint leaves all of that to Hints. None of them
 * asks whether the hint was seen before, so that check belongs before the call.
 */
#include "source/game/hints/HintRequest.h"

#include "engine/framework/Application.h"
#include "engine/framework/GameWindowAbstract.h"
#include "engine/math/AnchorPoint.h"
#include "source/dialogs/HintDialogDescription.h"
#include "source/dialogs/MazDialog.h"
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

bool HintRequest::IsTargetOnScreen() const {
    const KX::SmartPtr<KX::GameNode> target = m_Target.Lock();
    // An expired node locks to null, so that test must come before the calls on it.
    if (!target || target->IsObsolete() || !target->IsVisible()) return false;
    // Without a window the screen is the standard one the dialogs lay out on.
    KX::Application* application = KX::Application::GetMain();
    const KX::GameWindowAbstract* window = application ? application->GetGameWindow().get() : nullptr;
    const float width = window ? window->GetUnitWidth() : MazDialog::kStandardWidth;
    const float height = window ? window->GetUnitHeight() : MazDialog::kStandardHeight;
    const float x = target->GetScreenX();
    const float y = target->GetScreenY();
    // Only the node's position counts, not its size, and a point exactly on an edge is still
    // inside.
    return x >= 0.0f && y >= 0.0f && x <= width && y <= height;
}

void HintRequest::Show(const std::shared_ptr<HintDialogDescription>& description) const {
    Hints::ShowDescribedHint(description);
}
