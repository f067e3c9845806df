#pragma once
// What the station shop tests share: a shift level of the layout "demo_room"
// with the shop object "UpgradeMenu", a money label and six objects the
// catalogue sells (A plain, B three purchases deep with later values, C that
// is followed by D, E hidden until bought, F that nothing in the level
// holds); the confirm dialog "buyDialog" with its own close button; images
// that exist as names only, a price tag of two frames among them; and the
// player's money and purchase record set by the test.

#include <string>

#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "source/cm/objects/ObjectButton.h"
#include "source/game/metagame/UpgradeBuyDialog.h"
#include "source/game/metagame/UpgradeMenu.h"
#include "source/game/profile/MazPlayer.h"
#include "tests/source/cm/objects/SpriteExtAnimationSupport.h"
#include "tests/source/game/shift/ShiftTestSupport.h"

namespace UpgradeShopTest {

inline const char* const kShopLevel = R"(
    local function item(name, extra)
        local description = { class = "Object", name = name, baseAnimation = string.lower(name),
                              defaultSection = "demo", x = 100, y = 100 }
        for key, value in pairs(extra or {}) do description[key] = value end
        return description
    end
    levelDesc = { class = "MazLevel", layoutId = "demo_room",
        objects = {
            item("A"), item("B"), item("C"), item("D"), item("E"), item("G", { visible = false }),
            { class = "Label", name = "gold_label" },
        } }
    texts = texts or {}
    texts.TITLE_B = "Better dispenser"
    texts.TITLE_B2 = "Best dispenser"
    texts.ABOUT_B2 = "Pours twice as fast"
    ShopUpgrades = { demo_room = {
        { object = "A", price = 100, title = "TITLE_A", description = "ABOUT_A", tagx = 10, tagy = -20 },
        { object = "B", upgrade_depth = 3, price = 200, title = "TITLE_B", mirror = 1,
          upgrade2 = { title = "TITLE_B2", description = "ABOUT_B2", price = 450.9 } },
        { object = "C", price = 50, upgrade = "D" },
        { object = "D", price = 50 },
        { object = "E", price = 700, invisible = true },
        { object = "F", price = 10 },
        { object = "G", price = 10 },
    } }
)";

inline const char* const kShopObject = "{ class = 'UpgradeMenu', name = 'UpgradeMenu', levelName = 'demo' }";

inline const char* const kBuyDialog = R"(
    dialogs.buyDialog = { class = "UpgradeBuyDialog", picSize = 200.7, children = {
        { class = "Sprite", name = "pic" },
        { class = "Label", name = "price" }, { class = "Label", name = "description" },
        { class = "Label", name = "title" },
        { class = "Button", name = "cancel" }, { class = "Button", name = "buy" },
        { class = "Button", name = "close", onClick = function(self) self.parent:close() end },
    } }
)";

class ShopFixture : public ShiftTest::ShiftFixture {
protected:
    void SetUp() override {
        ShiftFixture::SetUp();
        world.Run(kBuyDialog);
        for (const char* base : {"a", "b", "c", "d", "e", "g"}) {
            std::string name = base;
            for (int n = 0; n <= 3; ++n, name += "_upgrade") images.Add(name + ":demo");
        }
        images.Add("upgrade_label:shared", 2);
        maz = dynamic_cast<MazPlayer*>(player);
        ASSERT_NE(maz, nullptr);
    }

    // The shop level as a shift. When `skip`, the shift skips the chooser,
    // which gives the shop's objects their bought looks; otherwise the shop
    // joins the level once the chooser is over, for the test to open.
    MazLevel* ShowShop(bool skip = false) {
        player->SetCurrentLevel(1, 2, 1);
        std::string script = kShopLevel;
        if (skip)
            script +=
                "episodeLevels[1].shifts[2][1].skipChooser = true\n"
                "table.insert(levelDesc.objects, " +
                std::string(kShopObject) + ")\n";
        MazLevel* shown = Open(script);
        if (shown && !skip) world.Run("level.gameLayer:newChild(" + std::string(kShopObject) + ")");
        menu = shown ? dynamic_cast<UpgradeMenu*>(shown->GetObject(KX::utf8string("UpgradeMenu"))) : nullptr;
        return shown;
    }

    void SetMoney(int amount) { maz->AddCurrency(KX::utf8string(), amount - maz->GetMoney()); }
    // The purchase record of "demo_room" as the Lua list text gives it.
    void SetBought(const std::string& list) { maz->EditUnlockedUpgrades()["demo_room"] = world.Run("return " + list); }
    int Bought(const char* name) { return UpgradeMenu::CountUpgrades(KX::utf8string(name), "demo_room"); }

    Object* Item(const char* name) { return level->GetObject(KX::utf8string(name)); }
    // The index of the object among the items on sale; -1 when it is not.
    int IndexOf(const char* name) {
        for (int i = 0; i < menu->GetItemCount(); ++i)
            if (menu->GetItem(i) == Item(name)) return i;
        return -1;
    }
    ObjectButton* ButtonOf(const char* name) { return menu->GetButton(IndexOf(name)); }
    KX::Sprite* TagOf(const char* name) {
        ObjectButton* button = ButtonOf(name);
        return button ? button->FindChild<KX::Sprite>(KX::utf8string("priceTag"), true) : nullptr;
    }
    int TagFrameOf(const char* name) { return TagOf(name) ? TagOf(name)->GetFrame() : -1; }
    float TagScaleXOf(const char* name) { return TagOf(name) ? TagOf(name)->GetScale().x : 0.0f; }
    bool LooksLike(const char* name, const std::string& look) {
        Object* object = Item(name);
        return object && std::string(object->GetBaseAnimation().c_str()) == look &&
               object->GetImage() == images.Image(look + ":demo");
    }
    // Clicks the item's button; the dialog it opened, if any.
    UpgradeBuyDialog* ClickItem(const char* name) {
        if (ObjectButton* button = ButtonOf(name)) button->Click();
        return menu->GetBuyDialog();
    }
    template <class T>
    static T* Child(KX::Dialog* dialog, const char* name) {
        return dialog ? dialog->FindChild<T>(KX::utf8string(name), true) : nullptr;
    }
    static std::string Text(KX::Dialog* dialog, const char* name) {
        auto* label = Child<KX::Label>(dialog, name);
        return label ? label->GetText().c_str() : "<none>";
    }
    // The ObjectButtons anywhere in the level.
    int ButtonsInLevel() {
        int count = 0;
        std::vector<KX::GameNode*> stack{level};
        while (!stack.empty()) {
            KX::GameNode* node = stack.back();
            stack.pop_back();
            if (dynamic_cast<ObjectButton*>(node) && !node->IsObsolete()) ++count;
            for (KX::GameNode* child = node->GetFirstChild(); child; child = child->GetNextSibling())
                stack.push_back(child);
        }
        return count;
    }

    SpriteAnimationTest::FakeResources images;
    MazPlayer* maz = nullptr;
    UpgradeMenu* menu = nullptr;
};

}  // namespace UpgradeShopTest
