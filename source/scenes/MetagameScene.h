#pragma once
// MetagameScene: the decoratable room ("metagame"). It reads the room's
// items from the room description "script/rooms/metagameroom.lua" and
// dresses a room level: each item's object shows the look the player has
// chosen (a colour of a product in use, a basic look or a locked look), with
// its shadow and its effect node placed for that look. A story level played
// inside the room is dressed the same way by a short-lived scene
// (DressCurrentLevel).
//
// Along the bottom the room shows its decoration menu: a scrolling list of
// slots, one per item sold (built from the description's prototype nodes),
// whose click slides in the item's products with their prices, the chosen
// product's colours, and an OK that buys with diamonds or applies what the
// player owns; the room previews every choice on the item. The HUD shows
// diamonds and coins, a diamond counter that pulses while the player has
// none, and a back button that works only in the slot list. Created as the
// class "MetagameScene" (base "MazScene").
//
// A node the description lacks is reported once and the steps that need it
// are skipped.

#include <functional>
#include <map>

#include "engine/core/RefCount.h"
#include "engine/core/utf8string.h"
#include "engine/math/Point_t.h"
#include "engine/script/LuaVar.h"
#include "source/scenes/MazScene.h"
#include "source/scenes/RoomItem.h"

namespace KX {
class BorderSprite;
class Button;
class Dialog;
class Label;
class Modifier;
class ModifierGroup;
class Sprite;
class iInputListener;
}  // namespace KX
class SwipeSpriteLight;

class MetagameScene : public MazScene {
public:
    static constexpr const char* kRoomDescriptionFile = "script/rooms/metagameroom.lua";
    static constexpr const char* kRoomLevelFile = "script/levels/story_metagameroom_1.lua";
    static constexpr const char* kRoomAnimationsFile = "script/animations/story_metagameroom_1_animations.lua";
    // The room's images are in this resource section, the menu's icons in
    // the second.
    static constexpr const char* kRoomSection = ":metagame";
    static constexpr const char* kMenuSection = ":metagame_ui";
    // A level whose file name holds this is played inside the room.
    static constexpr const char* kRoomLevelMark = "metagameroom";
    // The class that marks a room item's object in the description's level.
    static constexpr const char* kItemClass = "DiamondUnlockable";
    static constexpr const char* kNoDiamondsDialog = "no_diamonds";
    // The tutorial's own level animation; any other story end is a reaction.
    static constexpr const char* kFirstHintStory = "hint_2_2";
    // The arrows glide the slot list at this speed (units per frame).
    static constexpr float kArrowGlideSpeed = 75.0f;
    static constexpr int kBackFadeInMs = 250;
    static constexpr int kBackFadeOutMs = 500;
    static constexpr int kItemChangeMs = 130;

    // The panels' slides.
    enum eDirection : int { kSlideIn = 0, kSlideOut = 1 };
    // The colour frame's pop.
    enum eColourPop : int { kPopIn = 0, kPopOut = 1 };

    // The colour an item shows, the product it belongs to and its index.
    struct SlotColour {
        KX::utf8string colour;
        KX::utf8string product;
        int productIndex = 0;
    };

    using RoomItems = std::map<KX::utf8string, RoomItem>;

    MetagameScene();
    ~MetagameScene() override;

    // Dresses the current level as the room: a scene made for it reads the
    // room description, dresses the level and goes.
    static void DressCurrentLevel();

    // --- the scene's slots ---
    void OnCreate() override;
    void OnShow() override;
    // The room's story level, whatever level file the player has, dressed.
    void LoadLevel() override;
    void HandleCommand(const KX::utf8string& command, KX::GameNode* sender) override;
    // The tutorial's story ended: its reward and the slot list's hint; a
    // reaction ended: the slot list comes back. In every case the back
    // button takes input again.
    void OnEndStoryTaskStart(const KX::utf8string& storyName) override;
    // Places the counters, the slot panel, the scroller and its slots.
    void Layout() override;

    // --- the room description and the looks ---
    // Reads the items of the room description into both maps (the free ones
    // into m_FreeRoomItems as well). What the level had in `levelDesc` stays.
    void LoadRoomDescription();
    // Binds the items to the objects of the current room level and gives
    // each its look; items with a free product then leave m_RoomItems, since
    // the menu does not sell them.
    void ApplyRoomToLevel();

    // Whether the item's day is completed.
    bool IsItemUnlocked(const KX::utf8string& name) const;
    bool IsFreeItemUnlocked(const KX::utf8string& name) const;
    bool HasBasicImage(const KX::utf8string& name) const;
    // The image of the item's current look ("…:metagame"); empty when there
    // is nothing to show.
    KX::utf8string GetItemImage(const KX::utf8string& name) const;
    // The shadow for a look whose base name is `base`, with `anyProduct` any
    // product counting as in use; empty for none.
    KX::utf8string GetShadowImage(const KX::utf8string& name, const KX::utf8string& base, bool anyProduct,
                                  bool locked) const;
    // Where the effect node stands for the product; (-1, -1) for a locked
    // item or a product it does not have.
    KX::Pointf GetParticleOffset(const KX::utf8string& name, const KX::utf8string& productName) const;
    // The product's colour in use, else its first; empty for a product the
    // item does not have.
    KX::utf8string GetProductCurrentColour(const KX::utf8string& name, int productIndex) const;
    // The item's colour in use, else its first product's first colour.
    SlotColour GetSlotCurrentColour(const KX::utf8string& name) const;
    // Shows a look on the open slot's item, popping in with its bursts, in
    // a group of the look's name in the scene's animations.
    void ShowItemPreview(const KX::utf8string& image, bool useCurrent);

    // --- the slot list ---
    void BuildSlotList();
    void RefreshSlotIcons();
    void UpdateSelectedSlotIcon();
    void UpdateScrollArrows();
    void SlideSlotPanel(int direction);

    // --- the product and colour selectors ---
    void OpenSlot(const KX::utf8string& itemName);
    void BuildProductSelector();
    void OnProductClicked(int index, const KX::utf8string& productName);
    void SelectProduct(int index, const KX::utf8string& productName);
    KX::utf8string RefreshProductIcons(const KX::utf8string& productName, bool fromSlot);
    void ShowProductHighlight();
    void ClearProductSelection();
    void SlideProductPanel(int direction, bool backToSlots);
    void OnCloseClicked();
    void SetOkButtonInputActive(bool active);
    void BuildColourSelector();
    void OnColourClicked(const KX::utf8string& colourName);
    void UpdateColourHighlights();
    void AnimateColourSelector(int mode, int index, const KX::utf8string& productName);

    // --- buying ---
    // Buys the selection when the player does not own it (and can pay),
    // else applies it; saves once.
    void OnOkClicked();
    void DemoteItemsInUse();
    // The open slot's item shows again what is in use.
    void RefreshSlotRoomItem();
    void OnDiamondCounterClicked();
    void OnBackClicked();

    // --- the tutorial's hints ---
    // Shown once the colours pop in: about the colours when the product has
    // two or more, else about OK.
    void ShowColourHint();
    void ShowOkHint();
    // The close of the colour or OK hint: the next hint, then the menu's
    // input and the slot list's window come back.
    void OnMetagameHintClosed(const KX::utf8string& hintId);

    // --- HUD and screenshots ---
    void UpdateHud();
    void FadeBackButton(bool fadeIn);
    // The "link" and "logo" nodes, shown only around a screenshot.
    void SetScreenshotLinksVisible(bool visible);
    // The room with its watermark, previewed for sharing.
    void OnTakeScreenshotClicked();
    // The name of what was bought last, for a screenshot of it; emptied as
    // the screenshot's preview closes.
    const KX::utf8string& GetPendingScreenshotName() const { return m_PendingScreenshotName; }
    void SetPendingScreenshotName(const KX::utf8string& name) { m_PendingScreenshotName = name; }
    // The preview of the last screenshot, held weakly: the dialog's own
    // closing ends it. "closeScreenshotPreview" closes it.
    void SetScreenshotPreview(const KX::SmartPtr<KX::Dialog>& dialog);
    KX::SmartPtr<KX::Dialog> GetScreenshotPreview() const;
    // A test that answers, each time it is called, whether the node still
    // exists, is not obsolete, is visible and stands on the window.
    static std::function<bool()> MakeOnScreenTest(KX::GameNode* node);

    // --- what the tests and the hints read ---
    const RoomItems& GetRoomItems() const { return m_RoomItems; }
    const RoomItems& GetFreeRoomItems() const { return m_FreeRoomItems; }
    const KX::utf8string& GetSelectedSlot() const { return m_SelectedSlot; }
    int GetSelectedProductIndex() const { return m_SelectedProductIndex; }
    const KX::utf8string& GetSelectedColour() const { return m_SelectedColour; }
    bool IsMenuReady() const { return m_MenuReady; }
    SwipeSpriteLight* GetScroller() const { return m_Scroller.Get(); }
    KX::Button* GetFirstSlotButton() const { return m_FirstSlotButton.Get(); }
    KX::Button* GetFirstProductButton() const { return m_FirstProductButton.Get(); }
    KX::Button* GetSecondColourButton() const { return m_SecondColourButton.Get(); }
    KX::GameNode* GetColourSelector() const;
    KX::Button* GetBackButton() const;
    const std::shared_ptr<KX::ModifierGroup>& GetDiamondPulse() const { return m_DiamondPulse; }

    class MetagameSceneFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    // Runs the room description and answers the `levelDesc` it sets; the
    // level's own `levelDesc` is put back, since the level reads it while it
    // runs.
    static KX::LuaVar RunRoomDescription();
    bool IsUnlocked(const RoomItems& items, const KX::utf8string& name) const;
    // Dresses one item's object; false when the level has no such object.
    bool DressItem(const KX::utf8string& name, RoomItem& item);
    SpriteExt* FindItemObject(const KX::utf8string& name) const;
    const RoomItem* SelectedItem() const;
    const RoomItemProduct* SelectedProduct() const;

    struct SlotPrototypes;
    struct ProductPrototypes;
    void AddSlot(const KX::utf8string& name, const RoomItem& item, const SlotPrototypes& prototypes);
    void BindMenuButtons();
    float MeasureSlotWidth() const;
    void AddProductButton(int index, const RoomItemProduct& product, const ProductPrototypes& prototypes,
                          KX::GameNode& frame, KX::Button*& previous);
    void StartDiamondPulse();
    void MoveSlidingPanel(KX::GameNode* panel, bool in, std::shared_ptr<KX::Modifier>& last);
    void SetBackButtonInput(bool active);
    void OpenNoDiamondsDialog();
    // Stops a preview whose animations carry the name.
    void CancelPreview(const KX::utf8string& name);

    // --- the tutorial ---
    static void SetNodeInput(KX::iInputListener* listener, bool active);
    // The arrows, back, screenshot and the list's swiping.
    void SetTutorialInput(bool active);
    // On a first visit the menu waits while the room plays its story.
    void StartFirstHint();
    // One diamond, and the whole slot list shown for its hint.
    void OnFirstHintStoryEnd();

    RoomItems m_RoomItems;
    RoomItems m_FreeRoomItems;

    KX::utf8string m_SelectedSlot;
    int m_SelectedProductIndex = -1;
    KX::utf8string m_SelectedColour;
    bool m_MenuReady = false;
    KX::utf8string m_PendingScreenshotName;
    KX::WeakPtr<KX::Dialog> m_PreviewDialog;

    KX::SmartPtr<SwipeSpriteLight> m_Scroller;
    // Plain links into the scene's own tree: weak, so that a node the tree
    // lets go of is never reached.
    KX::WeakPtr<KX::GameNode> m_UiRoot;
    KX::WeakPtr<KX::GameNode> m_SlotPanel;
    KX::WeakPtr<KX::GameNode> m_ProductPanel;
    KX::WeakPtr<KX::GameNode> m_ColourSelector;
    KX::WeakPtr<KX::GameNode> m_CounterGroup;
    KX::SmartPtr<KX::Button> m_DiamondButton;
    KX::SmartPtr<KX::Button> m_DiamondPlusButton;
    KX::SmartPtr<KX::GameNode> m_Background;
    KX::SmartPtr<KX::Label> m_DiamondLabel;
    KX::SmartPtr<KX::Label> m_CoinsLabel;
    KX::WeakPtr<KX::Button> m_ScrollLeftButton;
    KX::WeakPtr<KX::Button> m_ScrollRightButton;
    KX::WeakPtr<KX::Button> m_BackButton;
    KX::SmartPtr<KX::Button> m_OkButton;
    KX::SmartPtr<KX::Button> m_CloseButton;
    KX::SmartPtr<KX::Button> m_ScreenshotButton;
    KX::SmartPtr<KX::Button> m_FirstSlotButton;
    KX::SmartPtr<KX::Button> m_FirstProductButton;
    KX::SmartPtr<KX::Button> m_SecondColourButton;
    KX::SmartPtr<KX::Label> m_LinkLabel;
    KX::SmartPtr<KX::Sprite> m_LogoSprite;
    std::shared_ptr<KX::ModifierGroup> m_DiamondPulse;
    std::shared_ptr<KX::Modifier> m_BackFade;

    // Layout properties, written from the description.
    int m_SlotSpacing = 0;
    int m_NumVisibleSlots = 0;
    int m_ProductsSpacing = 0;
    float m_ColorSpacing = 0.0f;
    float m_ColorMargin = 0.0f;
};

// Registered under "MetagameScene".
class MetagameScene::MetagameSceneFactory : public KX::FactoryFor<MetagameScene> {};
