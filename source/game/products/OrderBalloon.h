#pragma once
// OrderBalloon: the speech balloon over a customer group (or any object) that
// shows what is wanted as a grid of icons, anchored at its bottom centre. It
// can show a question mark in place of the icons, and a quick-bonus fill: a
// second frame behind the first whose visible part shrinks as the bonus
// runs out.

#include <cstdint>
#include <memory>

#include "engine/core/KXVector.h"
#include "engine/core/RefCount.h"
#include "engine/widgets/BorderSprite.h"
#include "engine/widgets/Sprite.h"
#include "source/cm/objects/SpriteExt.h"

namespace KX {
class Image;
}

class Step;

class OrderBalloon : public SpriteExt {
public:
    static constexpr int kDefaultMargin = 60;
    static constexpr int kDefaultCell = 94;

    // 0 or fewer slots per row: one row of any length. The factory makes
    // balloons of 2 per row and 6 icons.
    explicit OrderBalloon(int32_t maxSlotsPerRow = 2, int32_t maxIcons = 6);
    ~OrderBalloon() override;

    // --- replaced sprite operations ---
    // Hit only inside the balloon's own rectangle.
    bool IsInside(float x, float y) override;
    // Named animations leave the balloon's look alone.
    void ApplyAnimation(const Animation& animation, AnimationLayerList& layers) override;

    // --- the balloon's own operations ---
    virtual void BlinkSlots();

    KX::Sprite* AddSlot(const std::shared_ptr<KX::Image>& image);
    void ClearSlots();
    void SetContents(const std::shared_ptr<KX::Image>& image);
    // The icons of the step's items still to bring, at most maxIcons (but
    // always one when there is an item).
    void SetContentsFromStep(Step* step);
    // Sizes and rebuilds the frame for that many items (below 1: maxIcons);
    // more items than icons hide the last icon behind the truncation sign.
    void UpdateLayout(int32_t itemCount);
    // After part of the step was handed over: the icons of what it still
    // expects, laid out anew, and hidden as the others were while the order
    // is hidden behind its question mark.
    void ShowWhatRemains(Step* step);
    // With a zero width or height the size follows the slots.
    void SetFrameSize(int32_t pointerKind, int32_t width, int32_t height);
    void ArrangeSlots();
    // Cells and margins grow with the largest slot picture.
    void FitCellsToSlots();
    // Icons or the question mark; the question mark of an earlier call always goes.
    void SetOrderShown(bool show);
    // Builds the fill behind the frame; call it once the frame is built.
    void CreateQuickBonusFill(const KX::utf8string& skin);
    // 0 shows the whole fill, 1 only its bottom border; not clamped.
    void SetQuickBonusProgress(float progress);
    void RemoveQuickBonusFill(bool removeFill);
    // The burst of hearts over the icons of a group that earned its quick bonus.
    void ShowDoubleHeart(int32_t quickBonus);

    const KX::KXVector<KX::SmartPtr<KX::Sprite>>& GetSlots() const { return m_Slots; }
    KX::GameNode* GetContents() const { return m_Contents.Get(); }
    KX::Sprite* GetTruncationSign() const { return m_TruncationSign.Get(); }
    KX::BorderSprite* GetQuickBonusFill() const { return m_QuickBonusFill.Get(); }
    int32_t GetMaxSlotsPerRow() const { return m_MaxSlotsPerRow; }
    void SetMaxSlotsPerRow(int32_t count) { m_MaxSlotsPerRow = count; }
    int32_t GetMaxIcons() const { return m_MaxIcons; }
    int32_t GetFrameWidth() const { return m_FrameWidth; }
    int32_t GetFrameHeight() const { return m_FrameHeight; }
    int32_t GetCellWidth() const { return m_CellWidth; }
    int32_t GetCellHeight() const { return m_CellHeight; }
    void SetCellSize(int32_t width, int32_t height) {
        m_CellWidth = width;
        m_CellHeight = height;
    }
    void SetMargins(int32_t x, int32_t y) {
        m_MarginX = x;
        m_MarginY = y;
    }
    int32_t GetMarginX() const { return m_MarginX; }
    int32_t GetMarginY() const { return m_MarginY; }
    int32_t GetBodyHeight() const { return m_BodyHeight; }
    bool IsOrderShown() const { return m_OrderShown; }

    class OrderBalloonFactory;
    // "OrderBalloon" with base "SpriteExt".
    static void RegisterLuaClass(KX::LuaState* state);

private:
    struct Grid {
        int columns = 0;
        int rows = 0;
        int extentW = 0;
        int extentH = 0;
    };
    Grid GridOfSlots() const;
    void BuildFrame();

    KX::SmartPtr<KX::GameNode> m_Contents;
    KX::KXVector<KX::SmartPtr<KX::Sprite>> m_Slots;
    KX::SmartPtr<KX::Sprite> m_TruncationSign;
    int32_t m_MaxSlotsPerRow;
    int32_t m_MaxIcons;
    int32_t m_MarginX = kDefaultMargin;
    int32_t m_MarginY = kDefaultMargin;
    int32_t m_CellWidth = kDefaultCell;
    int32_t m_CellHeight = kDefaultCell;
    int32_t m_FrameWidth = 0;
    int32_t m_FrameHeight = 0;
    int32_t m_PointerKind = 1;
    int32_t m_BodyHeight = 0;
    KX::SmartPtr<KX::BorderSprite> m_QuickBonusFill;
    bool m_OrderShown = true;
};

class OrderBalloon::OrderBalloonFactory : public KX::FactoryFor<OrderBalloon> {};
