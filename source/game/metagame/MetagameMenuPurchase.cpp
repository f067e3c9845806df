// The decoration book's windows: the buy dialog of a decoration on sale, the
// purchase it confirms, and the window of a bought decoration.
#include <string>

#include "engine/core/Log.h"
#include "engine/framework/Scene.h"
#include "engine/script/LuaTableRef.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/WidgetServices.h"
#include "source/cm/objects/ObjectButton.h"
#include "source/game/metagame/MetagameBuyDialog.h"
#include "source/game/metagame/MetagameMenu.h"
#include "source/game/metagame/MetagameMenuSupport.h"
#include "source/game/profile/MazPlayer.h"
#include "source/game/profile/MazTrophyManager.h"

using namespace MetagameMenuSupport;

namespace {

KX::utf8string Decimal(int value) { return KX::utf8string(std::to_string(value).c_str()); }

// A missing player counts as holding 0 tokens, so a priced decoration can't be paid for.
int Tokens(const MazPlayer* player) {
    return player ? player->GetCurrency(KX::utf8string(MetagameMenu::kCurrency)) : 0;
}

void SetText(KX::GameNode* window, const char* name, const KX::utf8string& text) {
    if (auto* label = FindRequired<KX::Label>(window, name)) label->SetText(text);
}

// Appends the name at the end of the list under the key.
void AppendUnder(const KX::LuaVar& upgrades, const KX::utf8string& key, const KX::utf8string& name) {
    // Lua lists start at 1, so with two names in the list the new one goes to index 3.
    KX::LuaVar list = upgrades.Get(key);
    if (list.IsTable()) list[list.GetLength() + 1] = name;
}

}  // namespace

// The pointer is for use at once and not for keeping: the book itself owns no reference to the
// window.
MazDialog* MetagameMenu::GetWindow() const {
    KX::SmartPtr<MazDialog> window = m_Window.Lock();
    if (!window || window->IsObsolete() || window->GetState() == KX::Dialog::kStateClosed) return nullptr;
    return window.Get();
}

bool MetagameMenu::MakeWindow(const char* name) {
    KX::Scene* scene = ActiveScene();
    KX::SmartPtr<MazDialog> window = CreateDialogOf<MazDialog>(scene, KX::utf8string(name));
    m_Window = window;
    if (!window) {
        KX_LOG_ERROR("The decoration book has no dialog %s", name);
        return false;
    }
    const KX::Pointf size = UnitSize();
    window->SetLocation(size.x * 0.5f, size.y * 0.5f);
    return true;
}

void MetagameMenu::ShowWindow() {
    KX::Scene* scene = ActiveScene();
    if (MazDialog* window = GetWindow(); window && scene) scene->ShowDialog(KX::SmartPtr<KX::Dialog>(window));
}

// Fills the dialog for one decoration and shows it last, when all its parts are set. An open
// window blocks a second one, and the empty-list check matters because the index from IndexOf is
// used on the price and description lists without a further check.
void MetagameMenu::OpenBuyDialog(Object* object) {
    if (GetWindow() || !object || m_Items.Count() == 0) return;
    if (!MakeWindow(kBuyDialog)) return;
    MazDialog* window = GetWindow();
    auto* buyDialog = dynamic_cast<MetagameBuyDialog*>(window);
    const int picSize = WholeNumber(GlobalTable("dialogs").Get(kBuyDialog).Get("picSize"));
    if (buyDialog) buyDialog->SetPicSize(picSize);
    // Remembered for OnBuyClick, which gets no argument and reads the same index.
    m_SelectedItem = IndexOf(object);
    const KX::utf8string& name = object->GetName();
    if (auto* pic = FindRequired<KX::Sprite>(window, "pic")) {
        // The image has to be set first, since the scale is worked out from the width and height
        // it gives the sprite.
        pic->SetImage(KX::GetImageResource(name + ":" + object->GetDefaultSection()));
        const float scale = MetagameBuyDialog::FitScale(pic->GetWidth(), pic->GetHeight(), picSize);
        pic->SetScaleX(scale);
        pic->SetScaleY(scale);
    }
    const int price = m_Prices[m_SelectedItem];
    // The price follows the text directly: with the text "Price: " and a price of 15 the label
    // reads "Price: 15".
    SetText(window, "price", Text(KX::utf8string("DIAMONDS")) + Decimal(price));
    SetText(window, "description", m_Descriptions[m_SelectedItem]);
    KX::WeakPtr<MetagameMenu> self(this);
    if (auto* cancel = FindRequired<KX::Button>(window, "cancel"))
        cancel->GetClickHandler().BindFunction([self]() {
            if (KX::SmartPtr<MetagameMenu> book = self.Lock()) book->OnCancelClick();
        });
    if (auto* buy = FindRequired<KX::Button>(window, "buy")) {
        buy->GetClickHandler().BindFunction([self]() {
            if (KX::SmartPtr<MetagameMenu> book = self.Lock()) book->OnBuyClick();
        });
        // Exactly enough is enough: 15 tokens pay a price of 15, 14 do not.
        const bool canPay = Tokens(GetCurrentMazPlayer()) >= price;
        buy->SetEnabled(canPay);
        if (!canPay) buy->SetImage(KX::GetImageResource(KX::utf8string("button_green_out:ui")));
    }
    ShowWindow();
}

// Also ends a purchase. The reference is dropped at once, so GetWindow gives null from here on,
// whatever the closing dialog still does.
void MetagameMenu::OnCancelClick() {
    if (MazDialog* window = GetWindow()) window->Close();
    m_Window = KX::WeakPtr<MazDialog>();
}

// Turns the decoration on sale into a bought one: look and button first, then tokens, record and
// trophy, and saving last so that these changes are made before the profiles are written.
void MetagameMenu::OnBuyClick() {
    const int i = m_SelectedItem;
    MazPlayer* player = GetCurrentMazPlayer();
    // m_Buttons is checked as well because Reset empties it while m_Items stays.
    if (i < 0 || i >= m_Items.Count() || i >= m_Buttons.Count() || !player) return;
    // The button was enabled when the dialog opened; what the player holds
    // and owns is checked again before any token is spent.
    if (m_Bought[i] || Tokens(player) < m_Prices[i]) {
        KX_LOG_ERROR("The decoration %s is bought already or not affordable: nothing is spent",
                     m_Items[i]->GetName().c_str());
        OnCancelClick();
        return;
    }
    Object* object = m_Items[i].Get();
    ObjectButton* button = m_Buttons[i].Get();
    const KX::utf8string& name = object->GetName();
    const KX::utf8string look = name + ":" + object->GetDefaultSection();
    // Undoes the focus look from LoadEntry. A later visit to the page leaves a bought object's
    // look alone, so it has to be right from here on.
    object->SetBaseAnimation(look);
    object->GetDefaultAnimation().animation = look;
    object->SetImage(KX::GetImageResource(look));
    object->SetUpgradeMark(true);
    object->SetVisible(true);
    KX::WeakPtr<MetagameMenu> self(this);
    KX::WeakPtr<Object> item(object);
    // The handler from BuildPage copied its bought flag as false and would open the buy dialog
    // again, so a new one is bound.
    button->GetClickHandler().BindFunction([self, item]() {
        KX::SmartPtr<MetagameMenu> book = self.Lock();
        if (KX::SmartPtr<Object> target = item.Lock(); book && target) book->OpenWindowAfterBuying(target.Get());
    });
    m_Bought[i] = true;
    PlaySound("meta_added");
    ShowAsBought(*button, name);
    player->SpendCurrency(KX::utf8string(kCurrency), m_Prices[i]);
    RecordPurchase(i);
    OnCancelClick();
    // Comes after the spending, since the label only shows the balance read at this moment.
    ShowTokens();
    if (MazTrophyManager* trophies = player->GetTrophyManager()) trophies->UpdateTrophy(kDecorationTrophy, true);
    MazPlayer::SaveProfiles();
}

// Writes what IsBought reads at the next load. On page 2 a normal decoration goes under
// "metagame_page2", a global one under "metagame_general".
void MetagameMenu::RecordPurchase(int item) {
    Player* player = GetCurrentGamePlayer();
    if (!player) return;
    KX::LuaVar upgrades = player->EditUnlockedUpgrades();
    if (!upgrades.IsTable()) return;
    const KX::utf8string key = GetPageKey();
    // AppendUnder writes only into an existing table, so a first purchase needs its lists made
    // beforehand.
    if (!upgrades.Get(key).IsTable()) upgrades[key] = upgrades.NewTable();
    if (!upgrades.Get(kGeneralKey).IsTable()) upgrades[kGeneralKey] = upgrades.NewTable();
    const KX::utf8string& name = m_Items[item]->GetName();
    AppendUnder(upgrades, m_IsGlobal[item] ? KX::utf8string(kGeneralKey) : key, name);
}

void MetagameMenu::OpenWindowAfterBuying(Object* object) {
    if (!object) return;
    KX_LOG_INFO("Pressed on the room item %s", object->GetName().c_str());
    if (GetWindow()) return;
    if (!MakeWindow(kAfterBuyDialog)) return;
    MazDialog* window = GetWindow();
    m_SelectedItem = IndexOf(object);
    const KX::utf8string& name = object->GetName();
    if (auto* pic = FindRequired<KX::Sprite>(window, "pic"))
        pic->SetImage(KX::GetImageResource(name + "_full:" + object->GetDefaultSection()));
    // A missing note is passed on as null, and SetText then finds no label and changes nothing.
    if (m_SelectedItem < m_Descriptions.Count())
        SetText(FindRequired<KX::GameNode>(window, "note"), "description", m_Descriptions[m_SelectedItem]);
    KX::WeakPtr<MetagameMenu> self(this);
    if (auto* cancel = FindRequired<KX::Button>(window, "cancel"))
        cancel->GetClickHandler().BindFunction([self]() {
            if (KX::SmartPtr<MetagameMenu> book = self.Lock()) book->OnCancelClick();
        });
    ShowWindow();
}
