#pragma once
// LevelDoneDialog: the result of a finished shift: its score, whether it was
// won and the stars reached. Continuing closes the day in the level (mode 0)
// or goes back to the map (any other mode). Its end sound plays half a
// second after it opens, unless the level switched it off. Created as the
// class "LevelDoneDialog" (base "MazDialog") from the dialog description
// "levelDone"; the nodes it fills are all optional: the label "score_value",
// the label "result_text", the sprites "star1" to "star3" and the button
// "continue".

#include <cstdint>
#include <memory>

#include "source/dialogs/MazDialog.h"

namespace KX {
class ModifierSound;
}

struct EndLevelInfo;

class LevelDoneDialog : public MazDialog {
public:
    // Half a second after the dialog opens.
    static constexpr int kEndSoundDelayMs = 500;

    LevelDoneDialog();
    ~LevelDoneDialog() override;

    void Setup(const KX::LuaVar& description) override;
    // Fills the nodes from the record and queues the end sound.
    void OnShow() override;
    // "continue" from a node without a click handler of its own continues.
    void HandleCommand(const KX::utf8string& command, KX::GameNode* sender) override;

    void SetEndLevelInfo(const std::shared_ptr<EndLevelInfo>& info) { m_Info = info; }
    const std::shared_ptr<EndLevelInfo>& GetEndLevelInfo() const { return m_Info; }
    void SetMode(uint8_t mode) { m_Mode = mode; }
    uint8_t GetMode() const { return m_Mode; }
    // Mode 0: the level's FinishDay; otherwise the game scene's way to the
    // map. Only the first call acts.
    void Continue();
    // The queued end sound; empty when none was queued.
    std::shared_ptr<KX::ModifierSound> GetEndSound() const { return m_EndSound.lock(); }

    class LevelDoneDialogFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    void ShowRecord();
    void QueueEndSound();

    std::shared_ptr<EndLevelInfo> m_Info;
    uint8_t m_Mode = 0;
    bool m_Continued = false;
    std::weak_ptr<KX::ModifierSound> m_EndSound;
};

// Registered under "LevelDoneDialog".
class LevelDoneDialog::LevelDoneDialogFactory : public KX::FactoryFor<LevelDoneDialog> {};
