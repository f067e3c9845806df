// The station shop on the level: the item buttons with their price tags,
// the confirm dialog and the purchase.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/framework/Application.h"
#include "engine/framework/GameWindowAbstract.h"
#include "engine/framework/Scene.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableRef.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundServices.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/WidgetServices.h"
#include "source/cm/level/GameApp.h"
#include "source/cm/level/Level.h"
#include "source/cm/objects/ObjectButton.h"
#include "source/game/metagame/UpgradeBuyDialog.h"
#include "source/game/metagame/UpgradeCatalogue.h"
#include "source/game/metagame/UpgradeMenu.h"
#include "source/game/profile/MazPlayer.h"

namespace {

const char* const kPriceTagName = "priceTag";
const char* const kPriceTagImage = "upgrade_label:shared";
const char* const kDialogName = "buyDialog";
const char* const kBuyOutImage = "button_green_out:ui";
const char* const kBuySound = "buy_an_upgrade";
const char* const kShopHint = "SHOP_FIRST_ENTER";
const char* const kMovedPicture = "reflector_front_upgrade:room6";
constexpr int kAnchorCentre = 4;

// Without a player this is 0, so any positive price counts as too high.
int Money() {
    const MazPlayer* player = GetCurrentMazPlayer();
    return player ? player->GetMoney() : 0;
}

// Frame 1 shows the player cannot afford the price.
int TagFrame(int32_t price) { return Money() < price ? 1 : 0; }

// The scale that fits a picture's larger side into `size` units: never
// above 1 nor at or below 0.1; a picture without a size keeps 1.
float FitScale(int size, float width, float height) {
    const int side = std::max(KX::TruncateToInt(width), KX::TruncateToInt(height));
    // Also keeps the division below from dividing by zero.
    if (side <= 0) return 1.0f;
    // With a size of 150, a 300 by 200 picture gets 0.5, a 100 by 80 one gets 1.5 cut to 1, and a
    // size of 0 ends at the floor of 0.1.
    const float scale = static_cast<float>(size) / static_cast<float>(side);
    return scale <= 0.1f ? 0.1f : std::min(scale, 1.0f);
}

// A missing child is logged and returned as null. FillDialog tests each result, so a dialog
// without one label still gets its other parts.
template <class T>
T* DialogChild(UpgradeBuyDialog& dialog, const char* name) {
    T* child = dialog.FindChild<T>(KX::utf8string(name), true);
    if (!child) KX_LOG_WARNING("The dialog \"%s\" has no \"%s\"; the shop leaves it out", kDialogName, name);
    return child;
}

// Half the window in its own units, or half the standard dialog size while there is no window.
KX::Pointf ScreenCentre() {
    KX::Application* app = KX::Application::GetMain();
    const auto& window = app ? app->GetGameWindow() : nullptr;
    if (window) return KX::Pointf(window->GetUnitWidth() / 2.0f, window->GetUnitHeight() / 2.0f);
    return KX::Pointf(MazDialog::kStandardWidth / 2.0f, MazDialog::kStandardHeight / 2.0f);
}

// Reads the number from the description in the global `dialogs` table rather than from the dialog.
// If any step is missing the result is 0, which FitScale turns into its smallest scale.
int DescribedPicSize() {
    KX::LuaState* state = KX::LuaState::GetMain();
    const KX::LuaVar dialogs = state ? state->GetGlobals().Get("dialogs") : KX::LuaVar();
    const KX::LuaVar description = dialogs.IsTable() ? dialogs.Get(kDialogName) : KX::LuaVar();
    return description.IsTable() ? UpgradeCatalogue::WholeNumber(description.Get("picSize")) : 0;
}

void PlayBuySound() {
    if (std::shared_ptr<KX::Sound> sound = KX::GetSoundResource(GetApp(), KX::utf8string(kBuySound)))
        sound->PlaySample(1.0f, 0.0f, 1.0f, false);
}

}  // namespace

// Treating a hiding dialog as none lets the player click the next item before the old dialog is
// gone, and keeps Close from being called on it again.
UpgradeBuyDialog* UpgradeMenu::GetBuyDialog() const {
    UpgradeBuyDialog* dialog = m_BuyDialog.Lock().Get();
    if (!dialog || dialog->IsObsolete()) return nullptr;
    const int state = dialog->GetState();
    return state == MazDialog::kStateHiding || state == KX::Dialog::kStateClosed ? nullptr : dialog;
}

// Makes one button per item, in item order, so that an index into m_Buttons also fits m_Items,
// m_Prices and the tag vectors.
void UpgradeMenu::ShowItems() {
    // Drops only the menu's weak references; taking earlier buttons out of the level is done by
    // Reset.
    m_Buttons.clear();
    KX::WeakPtr<UpgradeMenu> self(this);
    for (size_t i = 0; i < m_Items.size(); ++i) {
        Object* object = m_Items[i].Lock().Get();
        if (!object) {
            // An object that is gone still gets an empty slot, or the later buttons would no
            // longer match their items.
            m_Buttons.emplace_back();
            continue;
        }
        // m_UpgradeObjects holds the successors of items still on sale. If A leads to B and both
        // are on sale, B's button is made but hidden. This is decided only when the shop is laid
        // out; once A is fully upgraded it is no longer listed, so the next layout shows B.
        const bool hidden = std::any_of(m_UpgradeObjects.begin(), m_UpgradeObjects.end(),
                                        [object](const KX::WeakPtr<Object>& o) { return o.Lock().Get() == object; });
        // m_Buttons is weak, so this local reference keeps the button alive until it has joined
        // its parent.
        KX::SmartPtr<ObjectButton> button(new ObjectButton(object));
        KX::WeakPtr<Object> item(object);
        // The handler captures weak pointers, so a button does not keep the menu or the object
        // alive. Both are locked for the length of the call, so neither can vanish while the click
        // is handled.
        button->GetClickHandler().BindFunction([self, item]() {
            KX::SmartPtr<UpgradeMenu> menu = self.Lock();
            KX::SmartPtr<Object> clicked = item.Lock();
            if (menu && clicked) menu->OnItemClick(clicked.Get());
        });
        // Built from the object's name, not its base animation, so purchases do not change it:
        // "lamp" in section "room1" gives "lamp_focus:room1".
        button->SetImage(KX::GetImageResource(object->GetName() + "_focus:" + object->GetDefaultSection()));
        KX::SmartPtr<SpriteExt> tag(new SpriteExt(0.0f, 0.0f, nullptr));
        tag->SetLocation(m_TagPositions[i].x, m_TagPositions[i].y);
        tag->SetAnchorKind(kAnchorCentre);
        // UpdatePriceTags finds the tag again by this name.
        tag->SetName(KX::utf8string(kPriceTagName));
        button->AddChild(tag.Get());
        tag->SetImage(KX::GetImageResource(KX::utf8string(kPriceTagImage)));
        tag->SetFrame(TagFrame(m_Prices[i]));
        if (m_TagMirrored[i]) tag->SetScaleX(-1.0f);
        m_Buttons.emplace_back(button.Get());
        // The button becomes a sibling of its object, under the same parent.
        if (KX::GameNode* parent = object->GetParent()) parent->AddChild(button.Get());
        if (hidden) button->SetVisible(false);
    }
    if (Player* player = GetCurrentGamePlayer()) player->SetNeverShowHint(KX::utf8string(kShopHint));
    m_BuyDialog = nullptr;
}

// Creates the dialog, prepares the state that FillDialog reads, fills it and only then shows it.
// While a dialog is open further clicks are ignored, so m_SelectedItem keeps pointing at the item
// on display.
void UpgradeMenu::OnItemClick(Object* object) {
    if (!object || GetBuyDialog()) return;
    KX::Scene* scene = KX::Application::GetMainActiveScene();
    KX::SmartPtr<UpgradeBuyDialog> dialog = CreateDialogOf<UpgradeBuyDialog>(scene, KX::utf8string(kDialogName));
    if (!dialog) {
        KX_LOG_WARNING("No \"%s\" dialog of the class UpgradeBuyDialog could be made; the item is not offered",
                       kDialogName);
        return;
    }
    m_BuyDialog = dialog;
    const KX::Pointf centre = ScreenCentre();
    dialog->SetLocation(centre.x, centre.y);
    // Must come before FillDialog, which scales the picture by this size.
    dialog->SetPicSize(DescribedPicSize());
    m_SelectedItem = 0;
    // The handler knows only the object, so its index is searched for; price, texts and the later
    // purchase go by that index.
    for (size_t i = 0; i < m_Items.size(); ++i) {
        if (m_Items[i].Lock().Get() != object) continue;
        m_SelectedItem = static_cast<int32_t>(i);
        break;
    }
    FillDialog(*dialog, *object);
    scene->ShowDialog(dialog);
}

void UpgradeMenu::FillDialog(UpgradeBuyDialog& dialog, Object& object) {
    // Previews the look one purchase ahead. For an object bought once the base is already
    // "lamp_upgrade", so this names "lamp_upgrade_upgrade:room1", the same image ApplyUpgradedLook
    // sets after the purchase.
    const KX::utf8string picture = object.GetBaseAnimation() + "_upgrade:" + object.GetDefaultSection();
    if (auto* pic = DialogChild<KX::Sprite>(dialog, "pic")) {
        pic->SetImage(KX::GetImageResource(picture));
        // Measured after SetImage, so that the scale follows the new picture and not the one from
        // the description.
        const float scale = FitScale(dialog.GetPicSize(), pic->GetWidth(), pic->GetHeight());
        pic->SetScale(KX::Pointf(scale, scale));
        // This one picture is shifted from its described place by 200 units in x and 100 in y.
        if (picture == kMovedPicture) pic->SetLocation(pic->GetX() + 200.0f, pic->GetY() + 100.0f);
    }
    const int32_t price = GetPrice(m_SelectedItem);
    if (auto* label = DialogChild<KX::Label>(dialog, "price")) label->SetText(KX::IntToString(price));
    // GetPrice and GetTitle check the index themselves; the descriptions are read directly, so the
    // bound is tested here.
    if (auto* label = DialogChild<KX::Label>(dialog, "description"))
        label->SetText(m_SelectedItem < GetItemCount() ? m_Descriptions[m_SelectedItem] : KX::utf8string());
    if (auto* label = DialogChild<KX::Label>(dialog, "title")) label->SetText(GetTitle(m_SelectedItem));
    KX::WeakPtr<UpgradeMenu> self(this);
    if (auto* cancel = DialogChild<KX::Button>(dialog, "cancel")) {
        cancel->GetClickHandler().BindFunction([self]() {
            if (KX::SmartPtr<UpgradeMenu> menu = self.Lock()) menu->OnCancelClick();
        });
    }
    if (auto* buy = DialogChild<KX::Button>(dialog, "buy")) {
        buy->GetClickHandler().BindFunction([self]() {
            if (KX::SmartPtr<UpgradeMenu> menu = self.Lock()) menu->OnBuyClick();
        });
        // Having exactly the price is enough, which agrees with the tags: 100 money against a
        // price of 100 gives frame 0 and an enabled button.
        const bool affordable = Money() >= price;
        buy->SetEnabled(affordable);
        if (!affordable) buy->SetImage(KX::GetImageResource(KX::utf8string(kBuyOutImage)));
    }
}

void UpgradeMenu::OnCancelClick() {
    if (UpgradeBuyDialog* dialog = GetBuyDialog()) dialog->Close();
    // Dropping the reference lets the next item click open a new dialog at once.
    m_BuyDialog = nullptr;
}

// Makes all its checks before anything changes, so a refused purchase leaves money, record and
// looks as they were. Buy relies on them and does not test the player or the selected index again.
void UpgradeMenu::OnBuyClick() {
    // Reached through the enabled "buy" only, but the money or the record
    // may have changed since the dialog opened: both are checked again.
    Object* object = GetItem(m_SelectedItem);
    MazPlayer* player = GetCurrentMazPlayer();
    const KX::utf8string group = UpgradeCatalogue::CurrentGroup();
    const KX::LuaVar entries = UpgradeCatalogue::Entries(group);
    if (!object || !player) {
        KX_LOG_WARNING("The upgrade shop's purchase has no item or no profile; nothing is bought");
        return;
    }
    if (!entries.IsTable()) {
        KX_LOG_WARNING("The upgrade shop has no catalogue under \"%s\"; nothing is bought", group.c_str());
        return;
    }
    const KX::LuaVar entry = UpgradeCatalogue::FindEntry(entries, object->GetName());
    const int32_t price = GetPrice(m_SelectedItem);
    if (player->GetMoney() < price) {
        KX_LOG_WARNING("\"%s\" costs %d but the player has %d; nothing is bought", object->GetName().c_str(), price,
                       player->GetMoney());
        return;
    }
    // The depth limit applies only when the catalogue still has an entry for the object.
    if (entry.IsTable() && CountUpgrades(object->GetName(), group) >= UpgradeCatalogue::Depth(entry)) {
        KX_LOG_WARNING("\"%s\" is already fully upgraded; nothing is bought", object->GetName().c_str());
        return;
    }
    Buy(*object, price);
}

// Changes the look, takes the money and records the purchase first, then works out from the
// updated record what the shop offers next. The caller must have made sure of a player, a valid
// m_SelectedItem and enough money.
void UpgradeMenu::Buy(Object& object, int32_t price) {
    MazPlayer* player = GetCurrentMazPlayer();
    const KX::utf8string group = UpgradeCatalogue::CurrentGroup();
    // One suffix only, as the base animation already holds those of earlier purchases.
    ApplyUpgradedLook(&object, 1);
    object.SetVisible(true);
    // The bought object takes the place of the one it was upgraded from.
    if (Object* from = m_UpgradedFrom[m_SelectedItem].Lock().Get()) from->SetVisible(false);
    player->SpendMoney(price);
    KX::LuaVar upgrades = player->EditUnlockedUpgrades();
    if (upgrades.IsTable()) {
        // The first purchase in a group creates its list.
        if (!upgrades.Get(group).IsTable()) upgrades[group] = upgrades.NewTable();
        KX::LuaVar list = upgrades.Get(group);
        // Appends behind the last element: a list of 2 names gets the new one at 3. The same name
        // may occur again, since CountUpgrades counts the repeats.
        list[list.GetLength() + 1] = object.GetName();
    }
    if (UpgradeBuyDialog* dialog = GetBuyDialog()) dialog->Close();
    m_BuyDialog = nullptr;

    const KX::LuaVar entry = UpgradeCatalogue::FindEntry(UpgradeCatalogue::Entries(group), object.GetName());
    if (entry.IsTable()) {
        // The count already includes this purchase. At a depth of 2 the first purchase gives 1 and
        // puts the next upgrade's values on offer; the second gives 2, hides the button and marks
        // the object.
        if (CountUpgrades(object.GetName(), group) >= UpgradeCatalogue::Depth(entry)) {
            if (ObjectButton* button = GetButton(m_SelectedItem)) button->SetVisible(false);
            object.SetUpgradeMark(true);
        } else {
            const auto next = m_NextUpgrades.find(object.GetName());
            // Without a stored next upgrade the item stays on sale at its present price and texts.
            if (next != m_NextUpgrades.end()) {
                m_Prices[m_SelectedItem] = next->second.price;
                m_Descriptions[m_SelectedItem] = next->second.description;
                m_Titles[m_SelectedItem] = next->second.title;
            }
        }
    }
    // Every tag is refreshed, not just this item's, because the money spent may have put other
    // items out of reach.
    UpdatePriceTags();
    ShowMoney();
    PlayBuySound();
}

// GetButton gives null for an empty slot or an obsolete button, and such items are skipped. Hidden
// buttons are still updated.
void UpgradeMenu::UpdatePriceTags() {
    for (int i = 0; i < GetButtonCount(); ++i) {
        ObjectButton* button = GetButton(i);
        auto* tag = button ? button->FindChild<KX::Sprite>(KX::utf8string(kPriceTagName), true) : nullptr;
        if (tag) tag->SetFrame(TagFrame(GetPrice(i)));
    }
}
