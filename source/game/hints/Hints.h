#pragma once
// Hints: the level's hint engine.

#include <functional>

#include "engine/core/RefCount.h"
#include "engine/core/utf8string.h"
#include "engine/framework/GameNode.h"

namespace KX {
class Dialog;
class Sprite;
}

struct HintDialogDescription;

class Hints : public KX::GameNode {
public:
    Hints() = default;
    ~Hints() override = default;

    // The current player will not be shown the hint again.
    static void SetNeverShowHint(const KX::utf8string& hintId);
    // Runs `show` when the current player may still be shown the hint;
    // `otherwise` is kept for the callers' sake and not run. Whether `show` ran.
    static bool TryShowHint(const KX::utf8string& hintId, const std::function<void()>& show,
                            const std::function<bool()>& otherwise);
    // Opens a dialog of the kind in the active scene as the open hint dialog;
    // null (logged) when the scene cannot make one.
    // Tells the player, once, that products can melt, pointing at one that
    // has just landed with its melt time running.
    static void RequestMeltingProductsHint(KX::Sprite* product);
    static KX::SmartPtr<KX::Dialog> ShowHintDialog(const HintDialogDescription& description,
                                                   const KX::utf8string& kind);
    // Opens the "hint" dialog pointing at the subject, blocking the level
    // until a click anywhere, when the current player may still be shown the
    // hint; once shown it is never shown again. `adjust` may change the
    // description before the dialog opens. Whether it was shown.
    static bool OfferHint(const KX::utf8string& hintId, KX::GameNode* subject,
                          const std::function<void(HintDialogDescription&)>& adjust,
                          const std::function<bool()>& otherwise = nullptr);
};
