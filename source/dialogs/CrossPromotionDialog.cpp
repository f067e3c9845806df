/*
 * Fills a promotion dialog from script tables and rewards the player for following it. OnShow
 * reads the name and key for m_GameIndex, sets title and picture, binds the two buttons and resets
 * the player's record. A click on play goes to OnPlay with the name captured at that time, while
 * the record is written under the index current at the click, so the index should be set before
 * showing and then left alone.
 */
#include "source/dialogs/CrossPromotionDialog.h"

#include "engine/core/KXVector.h"
#include "engine/core/NumberFormat.h"
#include "engine/framework/Application.h"
#include "engine/io/DataManager.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaTableRef.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/WidgetServices.h"
#include "source/dialogs/BrowserNotice.h"
#include "source/dialogs/DialogChildren.h"
#include "source/game/profile/MazPlayer.h"

namespace {

constexpr const char* kCrossPromotionClass = "CrossPromotionDialog";

// Entry index + 1 of the Lua table of that name: a text as it is, a number
// written as text; empty when there is none.
KX::utf8string EntryText(const char* tableName, int index) {
    KX::Application* application = KX::Application::GetMain();
    if (!application) return KX::utf8string();
    const KX::LuaVar table(application->GetLuaGlobal(KX::utf8string(tableName)));
    if (!table.IsTable()) return KX::utf8string();
    const KX::LuaVar entry = table.Get(index + 1);
    // Numbers are tested first so that a numeric entry in the table still gives a usable name or
    // key.
    if (entry.IsNumber()) return KX::DoubleToString(entry.ToNumber());
    return entry.IsString() ? entry.ToString() : KX::utf8string();
}

}  // namespace

CrossPromotionDialog::CrossPromotionDialog() { BindLuaClass(kCrossPromotionClass); }

CrossPromotionDialog::~CrossPromotionDialog() = default;

void CrossPromotionDialog::OnShow() {
    MazDialog::OnShow();
    const KX::utf8string name = EntryText("gameToShow", m_GameIndex);
    const KX::utf8string key = EntryText("gameMapping", m_GameIndex);

    m_Title = FindDialogChild<KX::Label>(*this, kCrossPromotionClass, "dialogTitle");
    KX::Scene* scene = GetScene();
    KX::DataManager* texts = scene ? scene->GetDataManager() : nullptr;
    if (m_Title && texts) {
        // The first id that has a text wins: key "3" tries FAMILY_TREE_EXPANDED_HEADER_3, then
        // FAMILY_TREE_HEADER_3. If neither exists the title keeps the text it had.
        for (const char* prefix : {"FAMILY_TREE_EXPANDED_HEADER_", "FAMILY_TREE_HEADER_"}) {
            const KX::utf8string id = KX::utf8string(prefix) + key;
            if (!texts->HasText(id)) continue;
            m_Title->SetText(texts->GetText(id));
            break;
        }
    }

    m_GameImage = FindDialogChild<KX::Sprite>(*this, kCrossPromotionClass, "gameImage");
    if (m_GameImage) {
        // The layout's size wins over the picture's.
        const float width = m_GameImage->GetWidth();
        const float height = m_GameImage->GetHeight();
        m_GameImage->SetImage(KX::GetImageResource(name + ":cross_promotion"));
        m_GameImage->SetSize(width, height);
    }

    // The handlers live in buttons that this dialog holds, so a strong reference in them would
    // form a cycle and keep the dialog alive. Locking also makes a click do nothing once the
    // dialog is gone.
    KX::WeakPtr<CrossPromotionDialog> self(this);
    m_PlayButton = FindDialogChild<KX::Button>(*this, kCrossPromotionClass, "play");
    if (m_PlayButton) {
        m_PlayButton->GetClickHandler().BindFunction([self, name]() {
            if (KX::SmartPtr<CrossPromotionDialog> dialog = self.Lock()) dialog->OnPlay(name);
        });
    }
    m_CloseButton = FindDialogChild<KX::Button>(*this, kCrossPromotionClass, "close");
    if (m_CloseButton) {
        m_CloseButton->GetClickHandler().BindFunction([self]() {
            if (KX::SmartPtr<CrossPromotionDialog> dialog = self.Lock()) dialog->MazDialog::Close();
        });
    }

    // Showing the entry again sets a record of 1 back to 0.
    if (MazPlayer* player = GetCurrentMazPlayer()) player->SetStatValue(m_GameIndex, 0);
    StartShowAnimation();
}

void CrossPromotionDialog::OnPlay(const KX::utf8string& gameName) {
    // Keeps the dialog alive until the method returns, since Close may release it.
    const KX::SmartPtr<KX::GameNode> hold = KX::HoldIfOwned(this);
    // The page is our site's: the name only ever becomes a query value, and
    // the opener takes http and https addresses only.
    OpenSitePage(KX::Application::GetMainActiveScene(), kAddressGlobal, kPageKind, gameName);
    // Without a player only the record and the diamond are skipped; the page is still requested
    // and the dialog still closes.
    if (MazPlayer* player = GetCurrentMazPlayer()) {
        player->SetStatValue(m_GameIndex, 1);
        player->AddCurrency(KX::utf8string(MazPlayer::kDiamonds), 1);
    }
    MazDialog::Close();
}

void CrossPromotionDialog::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    // Binds no properties of its own; the index comes from C++ through SetGameIndex.
    KX::DefineLuaClass<MazDialog>(state, kCrossPromotionClass, "MazDialog");
}
