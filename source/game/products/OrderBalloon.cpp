/*
 * Shows the items of an order step as a grid of icons inside a speech balloon. The icons are slots
 * under one contents node, and the frame around them is built by BalloonDialog from the size of
 * the grid. The usual path is to clear the slots, add one per item and then call UpdateLayout,
 * which sizes the frame, decides on the truncation sign and places the slots. Adding slots alone
 * places them but leaves the frame as it was. The quick bonus fill is a second frame behind the
 * first, made with the size the balloon has at that moment.
 */
#include "source/game/products/OrderBalloon.h"

#include <algorithm>

#include "engine/math/AnchorPoint.h"
#include "engine/modifiers/ModifierAlpha.h"
#include "engine/modifiers/ModifierBlink.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableIterator.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/WidgetServices.h"
#include "source/cm/feedback/BalloonDialog.h"
#include "source/cm/feedback/Effects.h"
#include "source/cm/level/Level.h"
#include "source/game/products/ProductAnimations.h"
#include "source/game/products/Step.h"
#include "source/game/shift/level/MazLevel.h"

namespace {

constexpr int kFadeMs = 500;
// The frame gives the icon grid this much room besides its margins.
constexpr int kFrameExtra = 20;
// The fill's top and bottom borders stay out of its progress.
constexpr float kFillTopBorder = 7.0f;
constexpr float kFillBottomBorder = 12.0f;

using ProductAnimations::On;
using ProductAnimations::RunOnLevel;

void FadeTo(KX::Sprite* sprite, float alpha) {
    RunOnLevel(On<KX::ModifierAlpha>(sprite, alpha, kFadeMs, false, KX::Easing()));
}

void MarkObsoleteByName(KX::GameNode* parent, const KX::utf8string& name) {
    for (KX::GameNode* child = parent->GetFirstChild(); child; child = child->GetNextSibling()) {
        // Children are only marked here, not unlinked, so the walk over the siblings stays valid.
        if (child->GetName() == name) child->SetObsolete(true);
        MarkObsoleteByName(child, name);
    }
}

// The first value of a script argument given alone or as element 1 of a table.
KX::LuaVar FirstArgument(const KX::LuaVar& value) { return value.IsTable() ? value.Get(1) : value; }

}  // namespace

OrderBalloon::OrderBalloon(int32_t maxSlotsPerRow, int32_t maxIcons)
    : m_Contents(new KX::GameNode()), m_MaxSlotsPerRow(maxSlotsPerRow), m_MaxIcons(maxIcons) {
    SetAnchorKind(KX::AnchorPoint::Bottom);
    BindLuaClass("OrderBalloon");
    // Added before the contents node, so the icons are drawn over the pointer.
    KX::SmartPtr<KX::Sprite> tip(
        new KX::Sprite(0.0f, 0.0f, KX::GetImageResource(KX::utf8string("balloon_pointer1:gamescene"))));
    tip->SetName(KX::utf8string("tip"));
    AddChild(tip.Get());
    AddChild(m_Contents.Get());
}

OrderBalloon::~OrderBalloon() = default;

// Names KX::Sprite directly, so an override in a class between the two is bypassed.
bool OrderBalloon::IsInside(float x, float y) { return KX::Sprite::IsInside(x, y); }

// Deliberately empty: an animation adds no layers to the balloon, whose look comes from its frame
// and slots.
void OrderBalloon::ApplyAnimation(const Animation&, AnimationLayerList&) {}

KX::Sprite* OrderBalloon::AddSlot(const std::shared_ptr<KX::Image>& image) {
    KX::SmartPtr<KX::Sprite> slot(new KX::Sprite(120.0f, 120.0f, image));
    slot->SetFrame(0);
    m_Slots.PushBack(slot);
    slot->SetAnchorKind(KX::AnchorPoint::Center);
    m_Contents->AddChild(slot.Get());
    // Each new slot can change the number of columns and rows, so all slots are placed again. The
    // limit m_MaxIcons is not checked here.
    ArrangeSlots();
    return slot.Get();
}

void OrderBalloon::ClearSlots() {
    // The sprites are still children of the contents node, so they are marked obsolete before the
    // list lets go of them. Once off the list they no longer count in the grid.
    for (const KX::SmartPtr<KX::Sprite>& slot : m_Slots) slot->SetObsolete(true);
    m_Slots.Clear();
}

void OrderBalloon::SetContents(const std::shared_ptr<KX::Image>& image) {
    ClearSlots();
    AddSlot(image);
}

void OrderBalloon::SetContentsFromStep(Step* step) {
    ClearSlots();
    if (!step) return;
    auto* level = MazLevel::GetCurrent();
    for (const OrderItem& item : step->GetItemsToDeliver()) {
        AddSlot(level ? level->GetProductIcon(item.name) : nullptr);
        // Tested after adding, so a step with six items and a limit of four gives four slots, and
        // a limit of 0 still shows one.
        if (m_Slots.Count() >= m_MaxIcons) break;
    }
}

void OrderBalloon::ShowWhatRemains(Step* step) {
    const int32_t remaining = step ? step->GetItemsToDeliver().Count() : 0;
    // With nothing left to bring the balloon keeps its last contents and frame.
    if (remaining < 1) return;
    SetContentsFromStep(step);
    UpdateLayout(remaining);
    // The slots were just rebuilt and have lost the fade that SetOrderShown gave the old ones, so
    // a hidden order must be hidden again.
    if (!m_OrderShown)
        for (const KX::SmartPtr<KX::Sprite>& slot : m_Slots) slot->SetAlpha(0.0f);
}

// Extents run from the centre of the first cell to the centre of the last, so a single column or
// row has extent 0. Five slots with three per row give 3 columns, (5 + 2) / 3 = 2 rows and a width
// of two cells. A limit of 0 or less puts everything in one row, and without slots the division is
// skipped.
OrderBalloon::Grid OrderBalloon::GridOfSlots() const {
    Grid grid;
    const int n = m_Slots.Count();
    grid.columns = m_MaxSlotsPerRow <= 0 || n < m_MaxSlotsPerRow ? n : m_MaxSlotsPerRow;
    grid.rows = grid.columns == 0 ? 0 : (n + grid.columns - 1) / grid.columns;
    grid.extentW = grid.columns < 2 ? 0 : (grid.columns - 1) * m_CellWidth;
    grid.extentH = grid.rows < 2 ? 0 : (grid.rows - 1) * m_CellHeight;
    return grid;
}

void OrderBalloon::ArrangeSlots() {
    const KX::Pointf anchor = GetAnchor().GetPoint();
    // Puts the origin of the contents at the middle of the balloon's top edge. A width of 200 and
    // an anchor of (100, 90) give (0, -90).
    m_Contents->SetLocation(GetWidth() * 0.5f - anchor.x, -anchor.y);
    const Grid grid = GridOfSlots();
    // Centres the grid on that origin. Three columns of width 50 have extent 100 and stand at -50,
    // 0 and 50; two rows of height 50 in a body of 150 stand at 50 and 100. A last row that is not
    // full starts at the left and is not centred.
    const int x0 = -(grid.extentW / 2);
    const int y0 = (m_BodyHeight - grid.extentH) / 2;
    int column = 0;
    int row = 0;
    for (const KX::SmartPtr<KX::Sprite>& slot : m_Slots) {
        slot->SetLocation(static_cast<float>(x0 + column * m_CellWidth), static_cast<float>(y0 + row * m_CellHeight));
        // A row of any length never wraps: the test never holds for 0 or less.
        if (column + 1 == m_MaxSlotsPerRow) {
            column = 0;
            ++row;
        } else {
            ++column;
        }
    }
    if (m_TruncationSign) {
        // The sign takes the bottom right cell of the grid, whether or not the last row is full.
        m_TruncationSign->SetLocation(static_cast<float>(x0 + (grid.columns - 1) * m_CellWidth),
                                      static_cast<float>(y0 + (grid.rows - 1) * m_CellHeight));
    }
}

void OrderBalloon::BuildFrame() {
    BalloonDialog::BuildFrame(this, m_FrameWidth, m_FrameHeight, m_PointerKind, 0, m_BodyHeight, nullptr, 0,
                              KX::utf8string());
}

// itemCount is the number of items wanted, which may exceed the number of slots. Below 1 it is set
// to the limit itself, so no truncation sign appears.
void OrderBalloon::UpdateLayout(int32_t itemCount) {
    if (itemCount < 1) itemCount = m_MaxIcons;
    m_PointerKind = 1;
    const Grid grid = GridOfSlots();
    // The margin counts on both sides: an extent of 100 with a margin of 30 gives 100 + 60 + 20 =
    // 180.
    m_FrameWidth = grid.extentW + 2 * m_MarginX + kFrameExtra;
    m_FrameHeight = grid.extentH + 2 * m_MarginY + kFrameExtra;
    BuildFrame();
    if (m_TruncationSign) m_TruncationSign->SetVisible(false);
    if (itemCount > m_MaxIcons) {
        // The last icon makes room for the sign. Six items with a limit of four show three icons
        // and the sign.
        if (!m_Slots.IsEmpty()) m_Slots[m_Slots.Count() - 1]->SetVisible(false);
        if (!m_TruncationSign) {
            m_TruncationSign = new KX::Sprite(0.0f, 0.0f, KX::GetImageResource(KX::utf8string("order_truncate")));
            m_Contents->AddChild(m_TruncationSign.Get());
            m_TruncationSign->SetAnchorKind(KX::AnchorPoint::Center);
        }
        m_TruncationSign->SetVisible(true);
    }
    // Must follow BuildFrame, since the placing depends on the balloon's width and anchor and on
    // m_BodyHeight.
    ArrangeSlots();
}

void OrderBalloon::SetFrameSize(int32_t pointerKind, int32_t width, int32_t height) {
    m_PointerKind = pointerKind;
    // Only 0 for both asks for a size measured from the slots; with one of them set, both are used
    // as given. The slots are not placed again here.
    if (width != 0 || height != 0) {
        m_FrameWidth = width;
        m_FrameHeight = height;
    } else {
        const Grid grid = GridOfSlots();
        m_FrameWidth = grid.extentW + 2 * m_MarginX + kFrameExtra;
        m_FrameHeight = grid.extentH + 2 * m_MarginY + kFrameExtra;
    }
    BuildFrame();
}

void OrderBalloon::FitCellsToSlots() {
    // Starting from the defaults makes repeated calls give the same result and lets a balloon
    // without slots fall back to them. Only the measures change here; UpdateLayout has to follow
    // before frame and slots show it.
    m_MarginX = m_MarginY = kDefaultMargin;
    m_CellWidth = m_CellHeight = kDefaultCell;
    if (m_Slots.IsEmpty()) return;
    int widest = 0;
    int tallest = 0;
    for (const KX::SmartPtr<KX::Sprite>& slot : m_Slots) {
        widest = std::max(widest, static_cast<int>(slot->GetWidth()));
        tallest = std::max(tallest, static_cast<int>(slot->GetHeight()));
    }
    // Cells may be a little smaller than the icons: slots 100 wide stand 96 apart and overlap by
    // 4, while rows may overlap by 12. The default cell is the lower bound.
    m_CellWidth = std::max(kDefaultCell, widest - 4);
    m_CellHeight = std::max(kDefaultCell, tallest - 12);
    // The margins grow by as much as the cells, so a cell 16 above its default adds 16 to the
    // margin on each side.
    m_MarginX = kDefaultMargin + m_CellWidth - kDefaultCell;
    m_MarginY = kDefaultMargin + m_CellHeight - kDefaultCell;
}

void OrderBalloon::SetOrderShown(bool show) {
    const KX::utf8string questionMark("questionmark");
    // Old marks go before a new one is added, so switching back and forth never stacks them, and
    // the new mark is not caught by the search.
    MarkObsoleteByName(this, questionMark);
    if (show == m_OrderShown) return;
    m_OrderShown = show;
    for (const KX::SmartPtr<KX::Sprite>& slot : m_Slots) FadeTo(slot.Get(), show ? 1.0f : 0.0f);
    if (show) return;
    // The balloon is anchored at its bottom, so up is negative: a height of 120 puts the mark at
    // -70, ten above the middle.
    KX::SmartPtr<KX::Sprite> mark(new KX::Sprite(0.0f, -0.5f * GetHeight() - 10.0f,
                                                 KX::GetImageResource(KX::utf8string("questionmark:gamescene"))));
    AddChild(mark.Get());
    mark->SetAnchorKind(KX::AnchorPoint::Center);
    mark->SetName(questionMark);
    mark->SetAlpha(0.0f);
    FadeTo(mark.Get(), 1.0f);
}

void OrderBalloon::CreateQuickBonusFill(const KX::utf8string& skin) {
    RemoveQuickBonusFill(true);
    m_QuickBonusFill = new KX::BorderSprite();
    // Sharing the balloon's anchor and frame size makes the fill lie exactly behind the frame.
    // UpdateLayout does not resize it, so the fill should be created after the layout.
    m_QuickBonusFill->SetAnchor(GetAnchor());
    KX::SmartPtr<KX::Sprite> tip(
        new KX::Sprite(0.0f, 0.0f, KX::GetImageResource(KX::utf8string("balloon_pointer_") + skin + ":gamescene")));
    tip->SetName(KX::utf8string("tip"));
    m_QuickBonusFill->AddChild(tip.Get());
    // A separate variable, so that m_BodyHeight, which ArrangeSlots reads, stays out of this call.
    int fillHeight = 0;
    BalloonDialog::BuildFrame(m_QuickBonusFill.Get(), m_FrameWidth, m_FrameHeight, m_PointerKind, 0, fillHeight,
                              nullptr, 0, skin);
    // First child: drawn behind the frame and the icons.
    KX::GameNode::PrependChild(this, m_QuickBonusFill.Get());
}

void OrderBalloon::SetQuickBonusProgress(float progress) {
    if (!m_QuickBonusFill) return;
    const KX::Pointf topLeft = m_QuickBonusFill->GetLocalTopLeft();
    const float width = m_QuickBonusFill->GetWidth();
    const float height = m_QuickBonusFill->GetHeight();
    // The visible part starts lower as progress grows, so the fill drains from the top. With a
    // height of 119 the inner part is 119 - 7 - 12 = 100, and progress 0.25 puts the edge 7 + 25 =
    // 32 below the top. At 1 only the bottom border is left. Progress is expected from 0 to 1 and
    // is not clamped.
    const float top = topLeft.y + kFillTopBorder + (height - kFillTopBorder - kFillBottomBorder) * progress;
    m_QuickBonusFill->SetClipRect(KX::Rectf(topLeft.x, top, width, height));
}

void OrderBalloon::RemoveQuickBonusFill(bool removeFill) {
    if (!removeFill || !m_QuickBonusFill) return;
    m_QuickBonusFill->SetObsolete(true);
    // With the pointer gone, later calls to SetQuickBonusProgress do nothing until a new fill is
    // created.
    m_QuickBonusFill = nullptr;
}

void OrderBalloon::ShowDoubleHeart(int32_t) {
    // The burst starts at the origin of the contents, the middle of the top edge; the argument is
    // not used.
    Effects::Burst(this, KX::utf8string("double_heart"), m_Contents->GetLocation(), 1.0f);
}

void OrderBalloon::BlinkSlots() {
    for (const KX::SmartPtr<KX::Sprite>& slot : m_Slots) {
        RunOnLevel(On<KX::ModifierBlink>(slot.Get(), 1.0f, 0.0f, 200, 200, 0, 0, 4, true, KX::Easing()));
    }
}

void OrderBalloon::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    using B = OrderBalloon;
    KX::LuaClassBinder<OrderBalloon> binder(state, KX::DefineLuaClass<SpriteExt>(state, "OrderBalloon", "SpriteExt"));
    // Despite its script name this is the limit per row; the number of icons is limited by
    // m_MaxIcons.
    binder.Property("maxSlotCount", &B::GetMaxSlotsPerRow, &B::SetMaxSlotsPerRow)
        .Setter("slots",
                [](B* b, const KX::LuaVar& names) {
                    // Assigning adds to the slots already there instead of replacing them. The
                    // names are image resources, not products, and the frame fits them only after
                    // "update".
                    if (!names.IsTable()) return;
                    for (KX::LuaTableIterator it(names); !it.AtEnd(); it.Next()) {
                        if (it.Value().IsString()) b->AddSlot(KX::GetImageResource(it.Value().ToString()));
                    }
                })
        .Method("autoSize", &B::FitCellsToSlots)
        .Method("update", &B::UpdateLayout)
        .Method("createQuickBonusFill", &B::CreateQuickBonusFill)
        .Method("setQuickBonusProgress",
                [](B* b, const KX::LuaVar& value) {
                    const KX::LuaVar progress = FirstArgument(value);
                    b->SetQuickBonusProgress(progress.IsNumber() ? static_cast<float>(progress.ToNumber()) : 0.0f);
                })
        .Method("removeQuickBonusFill", [](B* b, const KX::LuaVar& value) {
            const KX::LuaVar flag = FirstArgument(value);
            // Only the boolean false keeps the fill; a call without an argument removes it.
            b->RemoveQuickBonusFill(!flag.IsBoolean() || flag.ToBoolean());
        });
}
