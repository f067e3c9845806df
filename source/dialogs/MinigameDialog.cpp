#include "source/dialogs/MinigameDialog.h"

#include "engine/core/Log.h"

namespace {

const char* const kMinigameIds[] = {"sorespot", "bloodpressure", "xray",       "germmatch", "bandaid", "removal",
                                    "serummatch", "ultrasound", "vitamin", "lung",      "yoga",    "laser"};

}  // namespace

MinigameDialog::MinigameDialog() = default;

bool MinigameDialog::IsMinigameId(const KX::utf8string& id) {
    for (const char* known : kMinigameIds) {
        if (id == KX::utf8string(known)) return true;
    }
    return false;
}

KX::SmartPtr<MinigameDialog> MinigameDialog::CreateForMinigame(const KX::utf8string& minigameId,
                                                               const KX::utf8string&, const KX::utf8string&,
                                                               KX::Scene*) {
    // As for groups, no minigame can be played yet: the caller goes on without one.
    KX_LOG_INFO("No minigame can be played yet; \"%s\" is skipped", minigameId.c_str());
    return KX::SmartPtr<MinigameDialog>();
}

void MinigameDialog::DoneCloseMinigame(int score) {
    CloseAtOnce();
    if (m_OnScore) m_OnScore(score);
}

KX::SmartPtr<MinigameDialog> OpenMinigameForGroup(const KX::utf8string&, CustomerGroup*, const KX::utf8string& minigame,
                                                  KX::Scene*, const KX::utf8string&, const KX::utf8string&) {
    // The minigames themselves come later: the step is handed over without one.
    KX_LOG_INFO("No minigame can be played yet; \"%s\" is skipped", minigame.c_str());
    return KX::SmartPtr<MinigameDialog>();
}
