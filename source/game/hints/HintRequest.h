#pragma once
// HintRequest: a tutorial hint the level wants to show, with the node it
// points at. Its show actions open the hint's dialog, pointing at a tray
// from below left, at a table from above right, at the challenge bar or at
// any object, and mark the hint as shown for good.

#include <memory>

#include "engine/core/RefCount.h"
#include "engine/core/utf8string.h"
#include "engine/framework/GameNode.h"

struct HintDialogDescription;

class HintRequest {
public:
    HintRequest(const KX::utf8string& hintId, KX::GameNode* target) : m_HintId(hintId), m_Target(target) {}

    void ShowTrayHint() const;
    void ShowTableHint() const;
    // Pointing from below left at the top right of any one object.
    void ShowSubjectHint() const;
    // Whether the player can see what the hint points at: its node is still
    // there and visible, at a place inside the game window.
    bool IsTargetOnScreen() const;

    const KX::utf8string& GetHintId() const { return m_HintId; }

private:
    // Opens the dialog, lays it out, and the hint is never shown again.
    void Show(const std::shared_ptr<HintDialogDescription>& description) const;
    // The request's id and subject, closed by a click anywhere, input kept
    // from the level.
    std::shared_ptr<HintDialogDescription> Describe() const;

    KX::utf8string m_HintId;
    KX::WeakPtr<KX::GameNode> m_Target;
};
