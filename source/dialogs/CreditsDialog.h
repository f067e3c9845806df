#pragma once
// CreditsDialog: the game's credits ("credits"), a column of labels that
// scrolls slowly up inside the scroll panel "scroll_Panel" and then closes
// the dialog. Section heads and names are texts under composed ids
// ("CREDITS" + i, "CREDITS" + i + "_" + j, each index 0 to 49, gaps
// allowed); the look of each kind of label is a Lua setup table given to the
// dialog. Two variants: the menu credits beside the map, opened by the side
// menu, and the end credits over the last level, switched on by the level
// with SetEndCreditsMode, which fade in, take no input and wait while a
// memorable moment is open. Once the game is completed the menu credits use
// the "allDone" setups. Created as the class "CreditsDialog" (base
// "MazDialog").

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/RefCount.h"
#include "engine/script/LuaVar.h"
#include "source/dialogs/MazDialog.h"

namespace KX {
class DataManager;
class Label;
class ScrollPanel;
}  // namespace KX

class CreditsDialog : public MazDialog {
public:
    static constexpr int kMaxSections = 50;
    static constexpr int kMaxNames = 50;
    static constexpr float kThanksGap = 600.0f;
    static constexpr float kAreaBottomMargin = 200.0f;
    static constexpr float kCullMargin = 10.0f;
    static constexpr float kEndCreditsAreaX = -31.0f;
    static constexpr int kEndCreditsFadeMs = 3000;
    static constexpr int kBackgroundFadeMs = 300;
    // Heads and names placed in one frame: a column of the largest size
    // (2,550 lines) would stall the frame that shows it, so it is built
    // over a few frames, below the screen, before it starts to scroll.
    static constexpr int kLinesPerFrame = 300;

    CreditsDialog();
    ~CreditsDialog() override;

    void Setup(const KX::LuaVar& description) override;
    void Layout() override;
    // Builds the whole column below the bottom of the screen.
    void OnShow() override;
    // Waits, scrolls, closes at the end, and hides the labels off screen.
    void Tick(int elapsedMs) override;
    // The end credits let presses through to the level; no release closes
    // the credits.
    bool OnMouseLeftDown(const KX::MouseMessageData& mouse) override;
    bool OnMouseLeftUp(const KX::MouseMessageData& mouse) override;

    // The end credits over the last level: set before showing.
    void SetEndCreditsMode();
    bool IsEndCredits() const { return m_EndCredits; }
    // Every line of the column stands.
    bool IsBuilt() const { return m_Built; }
    // The current player has completed the last regular shift of the last
    // episode.
    static bool IsGameCompleted();

    // Stored as the Lua setters store them; a key that was never set reads 0.
    void SetDelays(const KX::LuaVar& table);
    void SetSpacing(const KX::LuaVar& table);
    void SetPositioning(const KX::LuaVar& table);
    float GetDelay(const std::string& key) const { return ValueOf(m_Delays, key); }
    float GetSpacing(const std::string& key) const { return ValueOf(m_Spacing, key); }
    float GetPositioning(const std::string& key) const { return ValueOf(m_Positioning, key); }

    KX::ScrollPanel* GetScrollPanel() const { return m_ScrollPanel.Get(); }
    const std::vector<KX::SmartPtr<KX::Label>>& GetLabels() const { return m_Labels; }

    float scrollSpeed = 0.015f;
    float scrollWidth = 1400.0f;
    KX::LuaVar topHeaderSetup;
    KX::LuaVar headerSetup;
    KX::LuaVar nameSetup;
    KX::LuaVar allDoneTopHeaderSetup;
    KX::LuaVar allDoneHeaderSetup;
    KX::LuaVar allDoneNameSetup;

    class CreditsDialogFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    static float ValueOf(const std::map<std::string, float>& values, const std::string& key);
    // Reads the keys from the table (a missing one as 0); ignores anything
    // but a table.
    static void StoreNumbers(const KX::LuaVar& table, std::initializer_list<const char*> keys,
                             std::map<std::string, float>& into);
    // The x of the panel in the end credits, by the level's interface side.
    float EndCreditsPanelX() const;
    // The panel's place and size in the window.
    void LayoutPanel();
    // A copy of the template with the setup applied.
    static KX::SmartPtr<KX::Label> Styled(const KX::Label& model, const KX::LuaVar& setup);
    // A copy of the styled template with the text, placed at y.
    KX::SmartPtr<KX::Label> PlaceCopy(const KX::Label& styled, const KX::utf8string& text, float y);
    void Place(const KX::SmartPtr<KX::Label>& label, float y);
    // Places up to kLinesPerFrame more heads and names; the thanks and the
    // copyright close the column once every line stands.
    void BuildColumn();
    void FinishColumn();
    void ShowMenuBackdrop();
    void StopInput();
    void Finish();
    void CullLabels();
    KX::GameNode* FindOwnChild(const char* name) const;

    KX::SmartPtr<KX::ScrollPanel> m_ScrollPanel;
    KX::SmartPtr<KX::Label> m_VersionLabel;
    KX::SmartPtr<KX::Label> m_SectionHead;
    KX::SmartPtr<KX::Label> m_SectionCredit;
    KX::SmartPtr<KX::Label> m_ThanksTo;
    KX::SmartPtr<KX::Label> m_Copyright;
    std::vector<KX::SmartPtr<KX::Label>> m_Labels;
    std::map<std::string, float> m_Delays;
    std::map<std::string, float> m_Spacing;
    std::map<std::string, float> m_Positioning;
    bool m_EndCredits = false;
    bool m_Built = false;
    // The column while it is built: where the next line goes and the looks.
    struct Column {
        const KX::DataManager* texts = nullptr;
        KX::SmartPtr<KX::Label> topHead;
        KX::SmartPtr<KX::Label> head;
        KX::SmartPtr<KX::Label> name;
        KX::LuaVar nameSetup;
        int section = 0;
        int line = -1;  // -1: the section's head comes next
        bool named = false;
        float y = 0.0f;
    };
    std::unique_ptr<Column> m_Column;
};

// Registered under "CreditsDialog".
class CreditsDialog::CreditsDialogFactory : public KX::FactoryFor<CreditsDialog> {};
