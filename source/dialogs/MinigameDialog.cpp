#include "source/dialogs/MinigameDialog.h"

MinigameDialog::MinigameDialog() {}

bool MinigameDialog::IsMinigameId(const KX::utf8string&) { return false; }

void MinigameDialog::DoneCloseMinigame(int) {}

KX::SmartPtr<MinigameDialog> OpenMinigameForGroup(const KX::utf8string&, CustomerGroup*, const KX::utf8string&,
                                                  KX::Scene*, const KX::utf8string&, const KX::utf8string&) {
    return KX::SmartPtr<MinigameDialog>();
}
