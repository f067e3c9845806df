/*
 * Runs a horizontal carousel: a row of items under one parent node, which settles with an active
 * item in the middle. A drag moves the row at once in OnMouseMove, while arrows, indicators, keys
 * and releases choose an item through SetActiveItem and leave the glide to Tick. Positions are x
 * values of the row's parent, worked out by GetItemCentreOffset, so bringing a later item to the
 * middle takes a smaller x. Indices follow m_Items, whatever the order of the child nodes.
 */
#include "source/utils/SwipeSprite.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/framework/KeyboardMessageData.h"
#include "engine/framework/MouseMessageData.h"
#include "engine/graphics/Image.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaTableRef.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/WidgetServices.h"
#include "source/cm/level/GameWindowSize.h"
#include "source/utils/BiggerButton.h"

namespace {

// An item is a wrapper whose first child is what gets measured. No item, no child or a child that
// is no sprite gives null, which the width helper below turns into 0.
KX::Sprite* FirstChildSprite(KX::GameNode* item) {
    return item ? dynamic_cast<KX::Sprite*>(item->GetFirstChild()) : nullptr;
}

float FirstChildWidth(KX::GameNode* item) {
    const KX::Sprite* child = FirstChildSprite(item);
    return child ? child->GetWidth() : 0.0f;
}

// The item's x plus its first child's right edge: where the next item starts.
float RightEdge(KX::GameNode* item) {
    // Unlike the two helpers above, this one reads the item itself, so it must not be null. An
    // item at 300 whose child ends at 180 gives 480.
    const KX::Sprite* child = FirstChildSprite(item);
    return item->GetX() + (child ? child->GetRight() : 0.0f);
}

}  // namespace

// The arrows become children of the widget, but the row's parent does not: it takes the widget's
// own x and y in Setup, which is why GetItemCentreOffset adds GetX().
SwipeSprite::SwipeSprite()
    : KX::Sprite(0.0f, 0.0f, nullptr),
      m_ItemParent(new KX::Sprite(0.0f, 0.0f, nullptr)),
      m_LeftButton(new BiggerButton()),
      m_RightButton(new BiggerButton()) {
    m_LeftButton->SetName(KX::utf8string("left"));
    m_RightButton->SetName(KX::utf8string("right"));
    // Anchored on its right, so its x places its right edge: with a scene width of 1000 and a
    // buttonsX of 20, Setup puts that edge at 980.
    m_RightButton->SetAnchorKind(KX::AnchorPoint::TopRight);
    for (BiggerButton* button : {m_LeftButton.Get(), m_RightButton.Get()}) {
        AddChild(button);
        // Both stay hidden until UpdateLayout finds an enabled item on their side.
        button->SetVisible(false);
    }
    BindLuaClass("SwipeSprite");
}

SwipeSprite::~SwipeSprite() = default;

void SwipeSprite::Reset() {
    KX::Sprite::Reset();
    KX::iInputListener::Reset();
}

void SwipeSprite::Describe(KX::LuaVar& description) {
    KX::Sprite::Describe(description);
    KX::iInputListener::Describe(description);
}

// ---------------------------------------------------------------------------
// Setup

void SwipeSprite::Setup(const KX::LuaVar& description) {
    KX::Sprite::Setup(description);
    KX::iInputListener::Setup(description);
    // The arrows (and children from the description) send their clicks to
    // the widget. Not in the constructor: a handler made there would hold a
    // weak link to a widget nothing owns yet, which reads as gone.
    ConnectChildCommands(this);
    if (!description.IsTable()) return;
    description.TryGetFloat(KX::utf8string("childWidth"), m_ChildWidth);
    description.TryGetBool(KX::utf8string("maySwipe"), m_MaySwipe);
    description.TryGetFloat(KX::utf8string("buttonsX"), m_ButtonsX);
    m_LeftButton->SetX(m_ButtonsX);
    m_RightButton->SetX(m_SceneWidth - m_ButtonsX);
    float downScale = 0.0f;
    // Passed on only when the description has the key; otherwise the arrows keep their own value.
    // The sound and the highlight below follow the same rule.
    if (description.TryGetFloat(KX::utf8string("downScale"), downScale)) {
        m_LeftButton->SetDownScale(downScale);
        m_RightButton->SetDownScale(downScale);
    }
    KX::utf8string sound;
    if (description.TryGetString(KX::utf8string("clickSound"), sound)) {
        m_LeftButton->SetSound(KX::utf8string("click"), sound);
        m_RightButton->SetSound(KX::utf8string("click"), sound);
    }
    float highlightAlpha = 0.0f;
    if (description.TryGetFloat(KX::utf8string("highlightAlpha"), highlightAlpha)) {
        m_LeftButton->SetHighlightOverAlpha(highlightAlpha);
        m_RightButton->SetHighlightOverAlpha(highlightAlpha);
    }
    m_ItemParent->SetX(GetX());
    m_ItemParent->SetY(GetY());
    // Without a contentY the row keeps the y just taken from the widget; with one it can stand
    // higher or lower than the widget.
    const KX::LuaVar contentY = description.Get("contentY");
    if (contentY.ToBoolean()) m_ItemParent->SetY(static_cast<float>(contentY.ToNumber()));
    const std::pair<const char*, BiggerButton*> images[] = {{"leftImage", m_LeftButton.Get()},
                                                            {"rightImage", m_RightButton.Get()}};
    for (const auto& [key, button] : images) {
        const KX::LuaVar name = description.Get(key);
        if (!name.ToBoolean()) continue;
        std::shared_ptr<KX::Image> image = KX::GetImageResource(name.ToString());
        // A missing picture is reported but does not end the loop, so the other arrow still gets
        // its own.
        if (!image)
            KX_LOG_ERROR("The carousel \"%s\" has no picture \"%s\" for its %s arrow", GetName().c_str(),
                         name.ToString().c_str(), button->GetName().c_str());
        button->SetImage(image);
    }
}

// ---------------------------------------------------------------------------
// The lists

void SwipeSprite::AddItem(KX::GameNode* item) {
    if (!item) return;
    // Held before the move, since leaving its old parent could drop the last reference to the
    // item.
    KX::SmartPtr<KX::GameNode> hold(item);
    if (item->GetParent() != m_ItemParent.Get()) KX::GameNode::AppendChild(m_ItemParent.Get(), item);
    // The count before the push is the index this item is about to get: the third item is asked
    // about as 2. Its x is set only by the next UpdateLayout.
    const bool enabled = !m_ItemFilter || m_ItemFilter(GetItemCount());
    m_Items.push_back(Item{hold, enabled, true});
}

// Refreshes the enabled flags at once but moves no item; places, arrows and dividers follow at the
// next UpdateLayout. An empty filter enables every item.
void SwipeSprite::SetItemFilter(ItemFilter filter) {
    m_ItemFilter = std::move(filter);
    for (int i = 0; i < GetItemCount(); ++i) m_Items[static_cast<size_t>(i)].enabled = !m_ItemFilter || m_ItemFilter(i);
}

void SwipeSprite::AddIndicator(KX::Sprite* indicator) {
    if (!indicator) return;
    // The tag is the indicator's place in the list, so indicators must be added in the order of
    // the items: HandleCommand reads the tag back as an item index.
    indicator->SetTag(static_cast<int>(m_Indicators.size()));
    m_Indicators.emplace_back(indicator);
    ConnectChildCommands(indicator);
}

// Only stored here; SortItemsByDistance links it under the row's parent and UpdateLayout places
// it.
void SwipeSprite::AddDivider(KX::Sprite* divider) {
    if (divider) m_Dividers.emplace_back(divider);
}

KX::GameNode* SwipeSprite::GetItem(int index) const {
    return index >= 0 && index < GetItemCount() ? m_Items[static_cast<size_t>(index)].node.Get() : nullptr;
}

bool SwipeSprite::IsItemEnabled(int index) const {
    return index >= 0 && index < GetItemCount() && m_Items[static_cast<size_t>(index)].enabled;
}

// Answers as of the last SetContentX, which measures the items whenever the row moves.
bool SwipeSprite::IsItemInVisibleRange(int index) const {
    return index >= 0 && index < GetItemCount() && m_Items[static_cast<size_t>(index)].inVisibleRange;
}

void SwipeSprite::SetSceneWidth(float width) {
    m_SceneWidth = width;
    m_LeftButton->SetX(m_ButtonsX);
    m_RightButton->SetX(width);
}

void SwipeSprite::SetButtonsY(float y) {
    m_LeftButton->SetY(y);
    m_RightButton->SetY(y);
}

// ---------------------------------------------------------------------------
// Geometry

float SwipeSprite::GetItemCentreOffset(int index) {
    // Gives the x of the row's parent at which this item stands in the middle of the scene width.
    // The index is clamped, so the -1 of GetNearestItem is read as item 0.
    if (m_Items.empty()) return 0.0f;
    const int j = std::clamp(index, 0, GetItemCount() - 1);
    KX::GameNode* item = m_Items[static_cast<size_t>(j)].node.Get();
    const KX::Sprite* child = FirstChildSprite(item);
    const float w = m_ChildWidth != 0.0f ? m_ChildWidth : child ? child->GetWidth() : 0.0f;
    // Counting the index itself would put every item after one left out a
    // step too far, and the active item off the middle.
    int before = 0;
    for (int i = 0; i < j; ++i) before += m_Items[static_cast<size_t>(i)].enabled ? 1 : 0;
    const float p = m_ItemSpacing != 0.0f ? static_cast<float>(before) * m_ItemSpacing
                                          : item->GetX() + (child ? child->GetLeft() : 0.0f);
    // With the widget at 0, a scene width of 1000, a spacing of 300, a child width of 200 and a
    // scale of 1, item 2 gives 500 - (600 + 100) = -200. With item 1 left out it gives 500 - (300
    // + 100) = 100.
    return GetX() + m_SceneWidth * 0.5f - (p + w * 0.5f) * m_ItemParent->GetScaleX();
}

// Compares resting places, not screen positions: for places 400, 100 and -200, an x of 220 is 180,
// 120 and 420 away, so item 1 wins. A tie keeps the earlier item, and -1 means none is enabled.
int SwipeSprite::GetNearestItem(float x) {
    int nearest = -1;
    float best = 0.0f;
    for (int i = 0; i < GetItemCount(); ++i) {
        if (!m_Items[static_cast<size_t>(i)].enabled) continue;
        const float distance = std::fabs(GetItemCentreOffset(i) - x);
        if (nearest < 0 || distance < best) {
            nearest = i;
            best = distance;
        }
    }
    return nearest;
}

// Falls back to 0 when no item is enabled, so callers can use it as the upper end of a clamp.
int SwipeSprite::GetLastEnabledItem() const {
    for (int i = GetItemCount() - 1; i >= 0; --i)
        if (m_Items[static_cast<size_t>(i)].enabled) return i;
    return 0;
}

// Past either end only a share of the way counts: with the first item's place at 400 and a band of
// 0.5, an x of 500 becomes 450. A band of 0 stops the row at the end.
float SwipeSprite::ApplyRubberBand(float x) {
    const float first = GetItemCentreOffset(0);
    const float last = GetItemCentreOffset(GetLastEnabledItem());
    if (x > first) return first + (x - first) * m_RubberBand;
    if (x < last) return last + (x - last) * m_RubberBand;
    return x;
}

// The inverse of ApplyRubberBand: in the same example 450 turns back into 500.
float SwipeSprite::UndoRubberBand(float x) {
    // Without a band the row never left the items: nothing to undo.
    if (m_RubberBand == 0.0f) return x;
    const float first = GetItemCentreOffset(0);
    const float last = GetItemCentreOffset(GetLastEnabledItem());
    if (x > first) return first + (x - first) / m_RubberBand;
    if (x < last) return last + (x - last) / m_RubberBand;
    return x;
}

void SwipeSprite::SetContentX(float x) {
    m_ItemParent->SetX(x);
    const float left = m_VisibleLeftX;
    // Equal limits mean that no range was set, and the window's width then serves as the right
    // one.
    const float right = m_VisibleLeftX == m_VisibleRightX ? GameWindowUnitSize().x : m_VisibleRightX;
    const float scale = m_ItemParent->GetScaleX();
    for (Item& item : m_Items) {
        float sx = item.node->GetScreenX();
        // The child's width and the limits are not scaled, so the row's scale is taken out of the
        // screen x before they are compared. A scale of 0 must skip the division.
        if (scale != 0.0f) sx /= scale;
        const float w = FirstChildWidth(item.node.Get());
        // Touching an edge still counts as visible: with a left limit of 0, an item 200 wide is
        // kept at -200 and hidden at -201.
        item.inVisibleRange = !(sx + w < left || sx > right);
        item.node->SetVisible(item.enabled && item.inVisibleRange);
    }
}

// ---------------------------------------------------------------------------
// Layout

void SwipeSprite::UpdateLayout() {
    // Hidden first, then shown again by the loop when an enabled item lies before or after the
    // active one.
    m_LeftButton->SetVisible(false);
    m_RightButton->SetVisible(false);
    const KX::LuaVar& table = GetTable();
    const KX::LuaVar offset = table.IsTable() ? table.Get("dividerOffset") : KX::LuaVar();
    float dx = 0.0f;
    float dy = 0.0f;
    if (offset.IsTable()) {
        offset.TryGetFloat(KX::utf8string("x"), dx);
        offset.TryGetFloat(KX::utf8string("y"), dy);
    }
    int n = 0;
    size_t divider = 0;
    KX::GameNode* prev = nullptr;
    for (int i = 0; i < GetItemCount(); ++i) {
        Item& item = m_Items[static_cast<size_t>(i)];
        KX::GameNode* node = item.node.Get();
        // The filter is asked afresh for each item at every layout, and mouse moves cause layouts
        // too, so it should be quick to answer.
        item.enabled = !m_ItemFilter || m_ItemFilter(i);
        node->SetVisible(item.enabled && item.inVisibleRange);
        // Items left out take no slot and keep their old x. With a spacing of 300 and item 1 left
        // out, items 0 and 2 land at 0 and 300.
        if (item.enabled) {
            float x = 0.0f;
            if (m_ItemSpacing != 0.0f)
                x = static_cast<float>(n) * m_ItemSpacing;
            else if (prev)
                x = RightEdge(prev);
            node->SetX(x);
            if (i < m_ActiveItem) m_LeftButton->SetVisible(true);
            if (i > m_ActiveItem) m_RightButton->SetVisible(true);
            ++n;
        }
        // Past the first enabled item, each item uses up one divider, even an item left out, whose
        // divider is hidden. A shown one stands midway between the item's x and the right edge of
        // the last enabled item, plus the offset.
        if (prev && divider < m_Dividers.size()) {
            KX::Sprite* line = m_Dividers[divider++].Get();
            line->SetVisible(item.enabled);
            line->SetX((node->GetX() + RightEdge(prev)) * 0.5f + dx);
            line->SetY(dy);
        }
        if (static_cast<size_t>(i) < m_Indicators.size()) {
            KX::Sprite* indicator = m_Indicators[static_cast<size_t>(i)].Get();
            const std::shared_ptr<KX::Image>& image = indicator->GetImage();
            int frame = 0;
            // Frame 1 marks the active item and frame 2 one left out. An indicator whose image has
            // no third frame shows frame 0 for the latter.
            if (i == m_ActiveItem)
                frame = 1;
            else if (!item.enabled && (!image || indicator->GetFrameCount() > 2))
                frame = 2;
            indicator->SetFrame(frame);
        }
        if (item.enabled) prev = node;
    }
}

void SwipeSprite::SortItemsByDistance() {
    // Relinks the nodes from the farthest to the nearest to the middle: distances 300, 100 and 200
    // give the order 300, 200, 100. Only the child order changes, so indices stay valid.
    const float centre = GetScreenX() + m_SceneWidth * 0.5f;
    std::vector<std::pair<float, KX::GameNode*>> order;
    for (const Item& item : m_Items) {
        const float itemCentre = item.node->GetScreenX() + FirstChildWidth(item.node.Get()) * 0.5f;
        order.emplace_back(std::fabs(itemCentre - centre), item.node.Get());
    }
    // Stable, so items equally far away keep their index order.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // The list holds every item, so none goes while it is unlinked.
    for (const auto& entry : order) KX::GameNode::AppendChild(m_ItemParent.Get(), entry.second);
    for (const KX::SmartPtr<KX::Sprite>& line : m_Dividers) KX::GameNode::AppendChild(m_ItemParent.Get(), line.Get());
}

// ---------------------------------------------------------------------------
// Selecting

void SwipeSprite::SetActiveItem(int index, bool animated) {
    // A refused index leaves the active item, the layout and the callback alone.
    if (m_ItemFilter && !m_ItemFilter(index)) return;
    const int previous = m_ActiveItem;
    m_ActiveItem = index;
    // A glide starts from where the row stands now. A jump makes start and target the same, so the
    // ticks that follow hold the row still.
    if (animated) {
        m_AnimationStartX = m_ItemParent->GetX();
    } else {
        m_AnimationStartX = GetItemCentreOffset(index);
        SetContentX(m_AnimationStartX);
    }
    m_GlideElapsed = 0;
    SortItemsByDistance();
    UpdateLayout();
    // Called last, when the new index and layout are in place for the callback to read. It also
    // runs when the index is the one already active.
    if (m_OnActiveItemChanged) m_OnActiveItemChanged(previous, animated);
}

void SwipeSprite::StartGlide(int index) {
    m_GlideElapsed = 0;
    m_EaseOut = false;
    // Keeps steps within the ends: an index below 1 becomes 0, and one past the last enabled item
    // becomes that item.
    SetActiveItem(index < 1 ? 0 : std::min(index, GetLastEnabledItem()), true);
}

void SwipeSprite::HandleCommand(const KX::utf8string& command, KX::GameNode* sender) {
    if (command == "left")
        StartGlide(m_ActiveItem - 1);
    else if (command == "right")
        StartGlide(m_ActiveItem + 1);
    else if (command == "dot" && sender)
        StartGlide(sender->GetTag());
}

// ---------------------------------------------------------------------------
// Frames

int SwipeSprite::GlideDuration() const {
    // An override of 1 or more replaces the usual duration until Tick sets it back to -1 at the
    // end of the glide. While it is 0 or more, the mouse handlers ignore the pointer.
    return m_GlideDurationOverride >= 1 ? m_GlideDurationOverride : m_GlideDuration;
}

bool SwipeSprite::IsGlideFinished() const { return m_GlideElapsed >= GlideDuration(); }

void SwipeSprite::Tick(int elapsedMs) {
    KX::Sprite::Tick(elapsedMs);
    const float x = m_ItemParent->GetX();
    // Children take input only while the row is within kRestDistance of an item's place, so
    // buttons do not react in mid-glide. OnKeyDown heeds the same switch.
    SetChildrenInputActive(std::fabs(x - GetItemCentreOffset(GetNearestItem(x))) < kRestDistance);
    const int duration = GlideDuration();
    // The row is left alone during a drag, when OnMouseMove moves it, and under a held press once
    // the glide has run out.
    if (!(m_MouseDown && IsGlideFinished()) && !m_Dragging) {
        if (m_GlideElapsed < duration) {
            m_GlideElapsed += elapsedMs;
            if (m_GlideElapsed >= duration) {
                m_GlideElapsed = duration;
                m_EaseOut = false;
                m_GlideDurationOverride = -1;
                m_AnimationStartX = x;
            }
        }
        if (m_GlideElapsed >= duration) {
            // If another enabled item is nearer once the glide is over, for instance because the
            // filter dropped the active one, that item becomes active and a new glide starts.
            const int nearest = GetNearestItem(x);
            if (nearest != m_ActiveItem) SetActiveItem(nearest, true);
        }
        // A duration of 0 counts as finished, which avoids dividing by it.
        const float f = duration > 0 ? std::clamp(static_cast<float>(m_GlideElapsed) / duration, 0.0f, 1.0f) : 1.0f;
        // A quarter of the way in time, the ease-out curve is at 1 - 0.5625 = 0.4375 and the usual
        // one at 2.5 * 0.0625 = 0.15625. The first starts fast and slows down; the second is slow
        // at both ends.
        const float eased = m_EaseOut ? 1.0f - (f - 1.0f) * (f - 1.0f) : (3.0f - 2.0f * f) * f * f;
        // The target is worked out anew on each tick, so a glide still lands in the right place
        // when the layout changes on the way.
        SetContentX(m_AnimationStartX + (GetItemCentreOffset(m_ActiveItem) - m_AnimationStartX) * eased);
    }
    // A step of no time (a scene's first frame) says nothing of the speed.
    if (m_Dragging && elapsedMs > 0) {
        // Positive when the pointer goes left: from 300 to 268 in 16 ms gives 2. Only the last
        // step counts, so a drag that pauses before its release is no throw.
        m_DragSpeed = (m_LastMouseX - m_MouseX) / static_cast<float>(elapsedMs);
        m_LastMouseX = m_MouseX;
    }
}

// ---------------------------------------------------------------------------
// Input

void SwipeSprite::ResetInputState() {
    // Drops the press and the drag without choosing an item, which frees Tick to glide to the one
    // still active.
    m_MouseDown = false;
    m_Dragging = false;
    m_GlideElapsed = 0;
}

bool SwipeSprite::OnMouseLeftDown(const KX::MouseMessageData& mouse) {
    if (!m_MaySwipe || m_GlideDurationOverride >= 0) return false;
    m_MouseDown = true;
    m_Dragging = false;
    m_MouseDownX = mouse.x;
    m_MouseX = mouse.x;
    // A finished glide is started over, while one under way keeps its time. Either way Tick goes
    // on moving the row under the press until the time is up or a drag begins.
    if (IsGlideFinished()) {
        m_GlideElapsed = 0;
        m_EaseOut = false;
    }
    return false;
}

bool SwipeSprite::OnMouseMove(const KX::MouseMessageData& mouse) {
    if (!m_MaySwipe || m_GlideDurationOverride >= 0) return false;
    m_MouseX = mouse.x;
    // Up to the threshold the gesture is still a press, so a slight tremble does not cost a button
    // its click.
    if (m_MouseDown && !m_Dragging && std::fabs(mouse.x - m_MouseDownX) > kDragThreshold) {
        m_Dragging = true;
        // Measured from here and not from the press, so the row does not jump by the threshold as
        // the drag begins.
        m_DragStartX = mouse.x;
        // The row may be caught beyond an end, where its x is already banded. ApplyRubberBand
        // below bands it again, so the raw x has to be stored or the row would jump.
        m_DragContentX = UndoRubberBand(m_ItemParent->GetX());
        m_LastMouseX = mouse.x;
        m_DragSpeed = 0.0f;
        // A press on an item's button must not become its click.
        KX::iInputListener::ResetInputStateOfChildren(m_ItemParent.Get());
    }
    if (m_Dragging) SetContentX(ApplyRubberBand(mouse.x - m_DragStartX + m_DragContentX));
    UpdateLayout();
    return false;
}

bool SwipeSprite::OnMouseLeftUp(const KX::MouseMessageData& mouse) {
    if (!m_MaySwipe || m_GlideDurationOverride >= 0) return false;
    m_MouseX = mouse.x;
    m_MouseDown = false;
    // Only a release that ends a drag answers true; that of a plain click answers false.
    if (!m_Dragging) return false;
    m_Dragging = false;
    // Cleared once more, so that the release does not click an item's button either.
    KX::iInputListener::ResetInputStateOfChildren(m_ItemParent.Get());
    OnDragEnded();
    return true;
}

void SwipeSprite::OnDragEnded() {
    m_GlideElapsed = 0;
    m_EaseOut = false;
    const float v = m_DragSpeed;
    const float x = m_ItemParent->GetX();
    // A slow release settles on whatever item is nearest, which may be several away from the
    // active one.
    if (std::fabs(v) <= kFlickSpeed) {
        SetActiveItem(GetNearestItem(x), true);
        return;
    }
    // Thrown left, the row heads for later items.
    const int dir = v > 0.0f ? 1 : -1;
    // Negative when the row has been pulled left of the active item's place, towards later items.
    const float d = x - GetItemCentreOffset(m_ActiveItem);
    const bool onThrowSide = dir > 0 ? d < 0.0f : d >= 0.0f;
    int target = m_ActiveItem;
    // A throw moves on by one item if the row is at rest or already pulled that way. With the
    // active place at 400 and the row at 300, a throw left picks the next item, while a throw
    // right only brings the active one back.
    if (std::fabs(d) < kRestDistance || onThrowSide) target = std::clamp(m_ActiveItem + dir, 0, GetLastEnabledItem());
    SetActiveItem(target, true);
    // The fast start carries on the motion of the throw; Tick clears the flag when the glide ends.
    m_EaseOut = true;
}

bool SwipeSprite::OnKeyDown(const KX::KeyboardMessageData& key) {
    BiggerButton* button = key.keyCode == kLeftArrowKey    ? m_LeftButton.Get()
                           : key.keyCode == kRightArrowKey ? m_RightButton.Get()
                                                           : nullptr;
    // Other keys leave the button null, so that test comes first. A hidden arrow means no enabled
    // item on that side.
    if (!button || !button->IsVisible() || !IsChildrenInputActive() || !button->IsEnabled()) return false;
    // The key clicks the middle of the arrow instead of starting a glide itself, so it takes the
    // same way as the mouse.
    const KX::Pointf centre = button->LocalToGlobal(button->GetWidth() * 0.5f, button->GetHeight() * 0.5f, true);
    return button->FireClick(centre.x, centre.y);
}

// ---------------------------------------------------------------------------
// Lua

void SwipeSprite::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    using S = SwipeSprite;
    KX::LuaClassBinder<SwipeSprite> bind(state, KX::DefineLuaClass<KX::Sprite>(state, "SwipeSprite", "Sprite"));
    // Setting activeItem from Lua jumps there without a glide. It also lays the row out, which
    // addItem does not do.
    bind.Property(
            "activeItem", [](S* s) { return s->m_ActiveItem; }, [](S* s, int index) { s->SetActiveItem(index, false); })
        .Property(
            "sceneWidth", [](S* s) { return s->m_SceneWidth; }, [](S* s, float width) { s->SetSceneWidth(width); })
        .Property(
            "itemSpacing", [](S* s) { return s->m_ItemSpacing; },
            [](S* s, float spacing) { s->m_ItemSpacing = spacing; })
        .Setter("visibleLeftX", [](S* s, float x) { s->m_VisibleLeftX = x; })
        .Setter("visibleRightX", [](S* s, float x) { s->m_VisibleRightX = x; })
        .Setter("buttonsY", [](S* s, float y) { s->SetButtonsY(y); })
        .Setter("rubberBand", [](S* s, float factor) { s->m_RubberBand = factor; })
        .Getter("itemParent", [](S* s) { return static_cast<KX::GameNode*>(s->m_ItemParent.Get()); })
        .Getter("itemCount", [](S* s) { return s->GetItemCount(); })
        .Method("addItem", [](S* s, KX::GameNode* item) { s->AddItem(item); })
        .Method("addIndicator", [](S* s, KX::GameNode* node) { s->AddIndicator(dynamic_cast<KX::Sprite*>(node)); })
        .Method("addDivider", [](S* s, KX::GameNode* node) { s->AddDivider(dynamic_cast<KX::Sprite*>(node)); })
        // A function of the index (from 0) that answers whether the item shows; nil lets every item show.
        .Method("setItemFilter",
                [](S* s, const KX::LuaVar& filter) {
                    if (!filter.IsCallable()) return s->SetItemFilter(nullptr);
                    // The Lua function is captured by value, so it stays with the filter after
                    // this call returns.
                    s->SetItemFilter([filter](int index) {
                        return filter.Call(KX::LuaVar::FromNumber(filter.GetState(), index)).ToBoolean();
                    });
                })
        // A function of the previous index and whether the row glides there.
        .Method("setOnActiveItemChanged", [](S* s, const KX::LuaVar& callback) {
            if (!callback.IsCallable()) return s->SetActiveItemChanged(nullptr);
            // The new index is not passed on; the callback can read it from activeItem, which is
            // already set.
            s->SetActiveItemChanged([callback](int previous, bool animated) {
                callback.Call(KX::LuaVar::FromNumber(callback.GetState(), previous),
                              KX::LuaVar::FromBool(callback.GetState(), animated));
            });
        });
}
