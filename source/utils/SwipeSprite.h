#pragma once
// SwipeSprite: a sideways carousel. Its items stand in a row on an item
// parent, and the active one is centred in the widget's scene width. The
// player drags the row (it stretches like a rubber band past the first and
// the last item), throws it to the next or previous item, clicks the arrows
// "left" and "right" (or presses the arrow keys) or a page dot named "dot"
// (its tag is its item); the row then glides to the chosen item in 600 ms.
// A filter can leave items out; each item may have a page indicator, and
// dividers stand between neighbouring items. Created as the class
// "SwipeSprite" (base "Sprite").
//
// The item parent is not attached by the widget: its owner adds it where the
// row is to be drawn, beside the widget (setup gives it the widget's own
// place). The lists are filled by AddItem, AddIndicator and AddDivider;
// setting the active item afterwards lays them out. The arrows reach the
// widget once it is set up.

#include <functional>
#include <vector>

#include "engine/core/Factory.h"
#include "engine/core/RefCount.h"
#include "engine/framework/iInputListener.h"
#include "engine/widgets/Sprite.h"

class BiggerButton;

class SwipeSprite : public KX::Sprite, public KX::iInputListener {
public:
    static constexpr int kGlideMs = 600;
    // Mouse units the pressed mouse must move before the row follows it.
    static constexpr float kDragThreshold = 10.0f;
    // Releases faster than this (units per millisecond) throw the row on.
    static constexpr float kFlickSpeed = 0.8f;
    // The children take input only while the row is this close to an item;
    // a throw counts as leaving the active item from this far.
    static constexpr float kRestDistance = 20.0f;
    static constexpr int kLeftArrowKey = 0x25;
    static constexpr int kRightArrowKey = 0x27;

    using ItemFilter = std::function<bool(int index)>;
    using ActiveItemChanged = std::function<void(int previous, bool animated)>;

    SwipeSprite();
    ~SwipeSprite() override;

    // --- GameNode and Sprite (also the listener's slots) ---
    void Reset() override;
    void Describe(KX::LuaVar& description) override;
    void Setup(const KX::LuaVar& description) override;
    void Tick(int elapsedMs) override;
    void HandleCommand(const KX::utf8string& command, KX::GameNode* sender) override;
    bool IsInputListener() const override { return true; }
    // Back to idle; the glide starts again from where the row stands.
    void ResetInputState() override;

    // --- iInputListener ---
    bool OnMouseMove(const KX::MouseMessageData& mouse) override;
    bool OnMouseLeftDown(const KX::MouseMessageData& mouse) override;
    bool OnMouseLeftUp(const KX::MouseMessageData& mouse) override;
    // The arrow keys click the arrow that is shown.
    bool OnKeyDown(const KX::KeyboardMessageData& key) override;

    // --- the lists ---
    // The node joins the item parent (leaving its former parent) and the end
    // of the row.
    void AddItem(KX::GameNode* item);
    // The indicator of the next item index: its tag becomes that index, and a
    // click on it, when it has no handler of its own, reaches the widget.
    void AddIndicator(KX::Sprite* indicator);
    void AddDivider(KX::Sprite* divider);
    // Each item's enabled flag follows the new filter at once; the row is
    // laid out again when the active item is next set.
    void SetItemFilter(ItemFilter filter);
    void SetActiveItemChanged(ActiveItemChanged callback) { m_OnActiveItemChanged = std::move(callback); }

    // --- selecting and moving ---
    void SetActiveItem(int index, bool animated);
    int GetActiveItem() const { return m_ActiveItem; }
    // The item parent's x that centres item `index` (clamped to the items).
    // With a spacing, the item stands where the layout packs it: after the
    // enabled items before it.
    float GetItemCentreOffset(int index);
    // The enabled item whose centre offset is nearest to x; -1 without one.
    int GetNearestItem(float x);
    int GetLastEnabledItem() const;
    void SetContentX(float x);
    void UpdateLayout();
    void SortItemsByDistance();
    float ApplyRubberBand(float x);

    // --- state ---
    KX::Sprite* GetItemParent() const { return m_ItemParent.Get(); }
    BiggerButton* GetLeftButton() const { return m_LeftButton.Get(); }
    BiggerButton* GetRightButton() const { return m_RightButton.Get(); }
    int GetItemCount() const { return static_cast<int>(m_Items.size()); }
    KX::GameNode* GetItem(int index) const;
    bool IsItemEnabled(int index) const;
    bool IsItemInVisibleRange(int index) const;
    float GetSceneWidth() const { return m_SceneWidth; }
    void SetSceneWidth(float width);
    void SetItemSpacing(float spacing) { m_ItemSpacing = spacing; }
    float GetItemSpacing() const { return m_ItemSpacing; }
    void SetVisibleRange(float left, float right) {
        m_VisibleLeftX = left;
        m_VisibleRightX = right;
    }
    void SetButtonsY(float y);
    void SetRubberBand(float factor) { m_RubberBand = factor; }
    float GetRubberBand() const { return m_RubberBand; }
    void SetGlideDurationOverride(int ms) { m_GlideDurationOverride = ms; }
    float GetDragSpeed() const { return m_DragSpeed; }
    bool IsDragging() const { return m_Dragging; }
    bool IsGlideFinished() const;
    bool IsEaseOut() const { return m_EaseOut; }

    class SwipeSpriteFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    struct Item {
        KX::SmartPtr<KX::GameNode> node;
        bool enabled = true;
        bool inVisibleRange = true;
    };

    int GlideDuration() const;
    // The inverse of the rubber band, for a drag that starts on a stretched row.
    float UndoRubberBand(float x);
    void StartGlide(int index);
    void OnDragEnded();

    KX::SmartPtr<KX::Sprite> m_ItemParent;
    std::vector<Item> m_Items;
    std::vector<KX::SmartPtr<KX::Sprite>> m_Indicators;
    std::vector<KX::SmartPtr<KX::Sprite>> m_Dividers;
    KX::SmartPtr<BiggerButton> m_LeftButton;
    KX::SmartPtr<BiggerButton> m_RightButton;
    float m_AnimationStartX = 0.0f;
    int m_ActiveItem = 0;
    float m_SceneWidth = 0.0f;
    float m_ButtonsX = 20.0f;
    float m_VisibleLeftX = 0.0f;
    float m_VisibleRightX = 0.0f;
    float m_ItemSpacing = 0.0f;
    float m_ChildWidth = 0.0f;
    bool m_MouseDown = false;
    bool m_Dragging = false;
    bool m_EaseOut = false;
    float m_DragStartX = 0.0f;
    float m_DragContentX = 0.0f;
    float m_MouseDownX = 0.0f;
    int m_GlideElapsed = 0;
    int m_GlideDuration = kGlideMs;
    int m_GlideDurationOverride = -1;
    float m_DragSpeed = 0.0f;
    float m_LastMouseX = 0.0f;
    // The pointer as the last mouse message reported it; the drag speed is
    // measured from it every frame.
    float m_MouseX = 0.0f;
    bool m_MaySwipe = true;
    float m_RubberBand = 0.5f;
    ActiveItemChanged m_OnActiveItemChanged;
    ItemFilter m_ItemFilter;
};

// Registered under "SwipeSprite".
class SwipeSprite::SwipeSpriteFactory : public KX::FactoryFor<SwipeSprite> {};
