// The room's slot list: one slot per item sold, copied from the prototype
// nodes of the scene's description, on a scroller between two arrows; its
// layout and the slot panel's slide.

#include <algorithm>
#include <string>

#include "engine/core/LocalizedText.h"
#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/framework/Application.h"
#include "engine/io/ResourceManager.h"
#include "engine/modifiers/Easing.h"
#include "engine/modifiers/ModifierDelay.h"
#include "engine/modifiers/ModifierFunction.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierLocationLine.h"
#include "engine/modifiers/ModifierRoot.h"
#include "engine/script/LuaState.h"
#include "engine/widgets/BorderSprite.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/WidgetServices.h"
#include "source/cm/level/GameWindowSize.h"
#include "source/game/app/MazApp.h"
#include "source/game/profile/Player.h"
#include "source/scenes/MetagameScene.h"
#include "source/scenes/SwipeSpriteLight.h"

namespace {

constexpr const char* kSlotDayText = "DAY_START_HEADER";
constexpr float kSlotLockedAlpha = 0.5f;

// Gives an empty value when the application or its Lua state is missing, so callers check the type
// before using it.
KX::LuaVar SlotListGlobal(const char* name) {
    KX::Application* application = GetApp();
    KX::LuaState* state = application ? application->GetLuaState().get() : nullptr;
    return state ? state->GetGlobals().Get(name) : KX::LuaVar();
}

}  // namespace

// The copies a slot is made of; a part the description lacks is null and
// left out of every slot.
struct MetagameScene::SlotPrototypes {
    // These are borrowed pointers into the scene's own tree, good only while BuildSlotList runs:
    // it marks the prototypes obsolete once the slots are copied.
    KX::Button* button = nullptr;
    KX::Sprite* body = nullptr;
    KX::Sprite* background = nullptr;
    KX::Sprite* icon = nullptr;
    KX::Sprite* lock = nullptr;
    KX::Sprite* newMarker = nullptr;
    KX::Label* newText = nullptr;
    KX::BorderSprite* edit = nullptr;
    KX::Sprite* editIcon = nullptr;
    KX::BorderSprite* level = nullptr;
    KX::Label* levelLabel = nullptr;
};

namespace {

// A null parent gives null, so one missing node carries down to what is sought under it: without
// "slot_new" its text is null as well, with no check at the call.
template <class T>
T* FindUnder(KX::GameNode* parent, const char* name) {
    return parent ? parent->FindChild<T>(KX::utf8string(name), true) : nullptr;
}

// A copy of the prototype named after it and the item; null without one.
template <class T>
KX::SmartPtr<T> CopySlotPart(T* prototype, const KX::utf8string& item) {
    // Prototype "slotP" and item "s1" give "slotP_s1". The icon refresh, the measuring and the
    // layout find slots by these names, so the pattern must stay the same in all of them. An empty
    // item leaves the copy's name as it is.
    if (!prototype) return KX::SmartPtr<T>();
    KX::SmartPtr<T> copy(new T(*prototype));
    if (!item.IsEmpty()) copy->SetName(prototype->GetName() + "_" + item);
    return copy;
}

// Either side may be null, which lets AddSlot put a slot together without testing each optional
// part.
void AddSlotPart(KX::GameNode* parent, KX::GameNode* child) {
    if (parent && child) parent->AddChild(child);
}

}  // namespace

void MetagameScene::BuildSlotList() {
    SlotPrototypes prototypes;
    prototypes.button = FindRequiredChild<KX::Button>("slotP");
    prototypes.body = FindUnder<KX::Sprite>(prototypes.button, "slot");
    if (prototypes.button && !prototypes.body) KX_LOG_ERROR("The room's \"slotP\" has no sprite \"slot\"");
    prototypes.background = FindUnder<KX::Sprite>(prototypes.body, "slot_bg");
    prototypes.icon = FindUnder<KX::Sprite>(prototypes.body, "slot_icon");
    prototypes.lock = FindUnder<KX::Sprite>(prototypes.body, "slot_lock");
    prototypes.newMarker = FindUnder<KX::Sprite>(prototypes.body, "slot_new");
    prototypes.newText = FindUnder<KX::Label>(prototypes.newMarker, "slot_new_text");
    prototypes.edit = FindUnder<KX::BorderSprite>(prototypes.body, "slot_button_edit");
    prototypes.editIcon = FindUnder<KX::Sprite>(prototypes.edit, "slot_button_edit_icon");
    prototypes.level = FindUnder<KX::BorderSprite>(prototypes.body, "slot_button_level");
    prototypes.levelLabel = FindUnder<KX::Label>(prototypes.level, "slot_button_level_label");

    // The scroller must be found before any slot is made, since AddSlot adds its button straight
    // to it.
    m_Scroller = KX::SmartPtr<SwipeSpriteLight>(FindRequiredChild<SwipeSpriteLight>("scroll"));
    if (m_Scroller) {
        KX::WeakPtr<MetagameScene> self(this);
        m_Scroller->SetStopChangedCallback([self](int, bool) {
            if (KX::SmartPtr<MetagameScene> room = self.Lock()) room->UpdateScrollArrows();
        });
    }

    // AddSlot uses the button, the body and the scroller without checking them, so all three must
    // exist here. If one is missing the list stays empty, but the menu buttons are still bound.
    if (prototypes.button && prototypes.body && m_Scroller) {
        for (const auto& [name, item] : m_RoomItems) AddSlot(name, item, prototypes);
    }
    // Only after the last copy can the prototypes go. The background, the edit icon and the level
    // label are not listed, but each sits under a prototype that is.
    for (KX::GameNode* prototype : std::initializer_list<KX::GameNode*>{
             prototypes.button, prototypes.body, prototypes.edit, prototypes.level, prototypes.lock,
             prototypes.newMarker, prototypes.newText, prototypes.icon})
        if (prototype) prototype->SetObsolete(true);
    BindMenuButtons();
}

// Builds one slot in one of two forms: unlocked, with an edit button and perhaps a "new" marker,
// or locked, with a dimmed icon, a lock and the day that opens it. The form is fixed here;
// RefreshSlotIcons later changes only images and visibility.
void MetagameScene::AddSlot(const KX::utf8string& name, const RoomItem& item, const SlotPrototypes& prototypes) {
    KX::SmartPtr<KX::Button> button = CopySlotPart(prototypes.button, name);
    button->SetHighlightImage(prototypes.button->GetHighlightImage());
    KX::SmartPtr<KX::Sprite> body = CopySlotPart(prototypes.body, name);
    KX::SmartPtr<KX::Sprite> icon = CopySlotPart(prototypes.icon, name);

    KX::Application* application = GetApp();
    const auto config = application ? application->GetEpisodesConfig() : nullptr;
    Player* player = GetCurrentGamePlayer();
    // The item's day counts regular shifts only, so it is turned into the real shift first. If the
    // second shift of an episode is a challenge, day 2 means the third shift.
    const int shift = config ? config->FindNthRegularShift(item.visibleAfterRoom, item.visibleAfterDay) : 0;
    // Without a player every slot is built locked.
    const bool unlocked = player && player->IsShiftCompleted(item.visibleAfterRoom, shift);

    if (unlocked) {
        AddSlotPart(body.Get(), icon.Get());
        KX::SmartPtr<KX::BorderSprite> edit = CopySlotPart(prototypes.edit, name);
        AddSlotPart(body.Get(), edit.Get());
        AddSlotPart(edit.Get(), CopySlotPart(prototypes.editIcon, name).Get());
        // For item "s1" the status read is "SEEN_s1"; zero or less means the item has not been
        // seen. The marker is copied without the item's name, because RefreshSlotIcons looks for
        // plain "slot_new" under each button.
        if (player->GetUpgradeStatus(KX::utf8string("SEEN_") + name) <= 0) {
            KX::SmartPtr<KX::Sprite> marker = CopySlotPart(prototypes.newMarker, KX::utf8string());
            AddSlotPart(body.Get(), marker.Get());
            AddSlotPart(marker.Get(), CopySlotPart(prototypes.newText, KX::utf8string()).Get());
        }
    } else {
        AddSlotPart(body.Get(), CopySlotPart(prototypes.background, KX::utf8string()).Get());
        if (icon) {
            icon->SetAlpha(kSlotLockedAlpha);
            body->AddChild(icon.Get());
        }
        AddSlotPart(body.Get(), CopySlotPart(prototypes.lock, name).Get());
        KX::SmartPtr<KX::BorderSprite> plate = CopySlotPart(prototypes.level, name);
        AddSlotPart(body.Get(), plate.Get());
        if (KX::SmartPtr<KX::Label> label = CopySlotPart(prototypes.levelLabel, name)) {
            KX::utf8string text = KX::GetText(KX::utf8string(kSlotDayText));
            // The player is shown the level number, not the shift within the episode. A text such
            // as "Day %d" with level 7 becomes "Day 7"; without the episodes' configuration the
            // number is 0.
            const int day = config ? config->GetLevelNumber(item.visibleAfterRoom, shift) : 0;
            text.Replace(KX::utf8string("%d"), KX::IntToString(day));
            label->SetText(text);
            AddSlotPart(plate.Get(), label.Get());
        }
        // The click handler below is bound for locked slots too, so this flag is what sets them
        // apart.
        button->SetStateFlag(KX::Button::kDisabled, true);
    }

    KX::WeakPtr<MetagameScene> self(this);
    // The handler keeps its own copy of the name and does not depend on the entry in m_RoomItems.
    const KX::utf8string item_ = name;
    button->GetClickHandler().BindFunction([self, item_]() {
        if (KX::SmartPtr<MetagameScene> room = self.Lock()) room->OpenSlot(item_);
    });
    button->AddChild(body.Get());
    // Keeps the first slot built, the fallback MeasureSlotWidth uses for the slot width.
    if (!m_FirstSlotButton) m_FirstSlotButton = button;
    m_Scroller->AddChild(button.Get());
}

// Finds the arrows, panels and counters and keeps most of them weakly. OnShow relies on this
// having run before it slides the slot panel or fills the HUD.
void MetagameScene::BindMenuButtons() {
    m_ScrollLeftButton = FindRequiredChild<KX::Button>("scrollLeft");
    m_ScrollRightButton = FindRequiredChild<KX::Button>("scrollRight");
    KX::WeakPtr<MetagameScene> self(this);
    // One handler body serves both arrows: each captures its own value of `next`, false for the
    // left and true for the right.
    for (const bool next : {false, true}) {
        KX::SmartPtr<KX::Button> arrow = (next ? m_ScrollRightButton : m_ScrollLeftButton).Lock();
        if (!arrow) continue;
        arrow->GetClickHandler().BindFunction([self, next]() {
            KX::SmartPtr<MetagameScene> room = self.Lock();
            if (!room || !room->m_Scroller) return;
            if (next)
                room->m_Scroller->ScrollToNextStop(kArrowGlideSpeed);
            else
                room->m_Scroller->ScrollToPreviousStop(kArrowGlideSpeed);
        });
        arrow->SetFrameToInputState(true);
    }

    m_SlotPanel = FindRequiredChild<KX::GameNode>("hud_slot");
    m_ProductPanel = FindRequiredChild<KX::GameNode>("hud_product");
    KX::GameNode* counters = FindRequiredChild<KX::GameNode>("hud_counter_group");
    m_CounterGroup = counters;
    // The diamond counter, its plus button and its icon all share this click. Only a missing
    // counter button is logged; the other two may be absent.
    auto counterClick = [self]() {
        if (KX::SmartPtr<MetagameScene> room = self.Lock()) room->OnDiamondCounterClicked();
    };
    m_DiamondButton = KX::SmartPtr<KX::Button>(FindUnder<KX::Button>(counters, "hud_diamond"));
    if (m_DiamondButton)
        m_DiamondButton->GetClickHandler().BindFunction(counterClick);
    else
        KX_LOG_ERROR("The room's counters have no button \"hud_diamond\"");
    if (counters) {
        m_DiamondPlusButton = KX::SmartPtr<KX::Button>(FindUnder<KX::Button>(counters, "diamond_plus"));
        if (m_DiamondPlusButton) m_DiamondPlusButton->GetClickHandler().BindFunction(counterClick);
        if (auto* icon = FindUnder<KX::Button>(counters, "icon")) icon->GetClickHandler().BindFunction(counterClick);
    }
    KX::SmartPtr<KX::GameNode> ui = m_UiRoot.Lock();
    m_Background = KX::SmartPtr<KX::GameNode>(ui ? ui->FindChild(KX::utf8string("bg"), true) : nullptr);
}

// Brings existing slots up to date without rebuilding them, on show and after a purchase's story.
// Parts that are not found are passed over.
void MetagameScene::RefreshSlotIcons() {
    KX::SmartPtr<KX::GameNode> panel = m_SlotPanel.Lock();
    for (const auto& [name, item] : m_RoomItems) {
        const SlotColour current = GetSlotCurrentColour(name);
        // The image name is built from the colour's name: "s1_p1_c1" gives "icon_s1_p1_c1",
        // followed by the menu's section.
        if (auto* icon = FindChild<KX::Sprite>(KX::utf8string("slot_icon_") + name, true))
            icon->SetImage(KX::GetImageResource(KX::utf8string("icon_") + current.colour + kMenuSection));
        auto* button = FindUnder<KX::Button>(panel.Get(), (KX::utf8string("slotP_") + name).c_str());
        if (!button) continue;
        if (!item.isFree) button->SetVisible(true);
        KX::GameNode* marker = button->FindChild(KX::utf8string("slot_new"), true);
        Player* player = GetCurrentGamePlayer();
        // The marker was added while the item was unseen, so it has to be hidden here once the
        // status rises above 0. Slots that were locked or already seen when built have none.
        if (marker && player && player->GetUpgradeStatus(KX::utf8string("SEEN_") + name) > 0) marker->SetVisible(false);
    }
}

// Shows the colour being selected, on this one slot only. RefreshSlotIcons puts back the slot's
// current colour, so what is set here lasts until its next call.
void MetagameScene::UpdateSelectedSlotIcon() {
    if (auto* icon = FindChild<KX::Sprite>(KX::utf8string("slot_icon_") + m_SelectedSlot, true))
        icon->SetImage(KX::GetImageResource(KX::utf8string("icon_") + m_SelectedColour + kMenuSection));
}

// ---------------------------------------------------------------------------
// Layout

float MetagameScene::MeasureSlotWidth() const {
    KX::GameNode* slot = m_Scroller ? m_Scroller->FindChild(KX::utf8string("slotP_s1"), true) : nullptr;
    // Without an item s1 the first slot built measures the list.
    if (!slot) slot = m_FirstSlotButton.Get();
    if (!slot) return 0.0f;
    // Measured against the slot's parent, the same space in which Layout sets the slots' x. An
    // empty box counts as width 0.
    const KX::BoundingBox box = slot->GetBoundingRectRelativeTo(true, true, slot->GetParent());
    return box.IsEmpty() ? 0.0f : box.maxX - box.minX;
}

// Can run before the menu exists, in which case only the base class lays itself out.
void MetagameScene::Layout() {
    MazScene::Layout();
    if (!m_MenuReady) return;
    const float w = GameWindowUnitSize().x;
    if (KX::SmartPtr<KX::GameNode> counters = m_CounterGroup.Lock()) counters->SetX(w * 0.5f);
    if (KX::SmartPtr<KX::GameNode> panel = m_SlotPanel.Lock()) panel->SetX(w * 0.5f);
    if (!m_Scroller) return;

    const float slot = MeasureSlotWidth();
    const float n = static_cast<float>(m_NumVisibleSlots);
    // n slots have n - 1 gaps between them: 4 slots of 100 with a spacing of 10 take 30 + 400 =
    // 430. The arrows then go to -215 and 215.
    const float width = (n - 1.0f) * static_cast<float>(m_SlotSpacing) + n * slot;
    m_Scroller->SetWidth(width);
    KX::SmartPtr<KX::Button> left = m_ScrollLeftButton.Lock();
    KX::SmartPtr<KX::Button> right = m_ScrollRightButton.Lock();
    if (left) left->SetX(-width * 0.5f);
    if (right) right->SetX(width * 0.5f);

    // Items with a free product leave the menu, so the numbers of the items
    // sold may reach past their count: the walk goes up to the highest.
    KX::GameNode* previous = nullptr;
    int last = static_cast<int>(m_RoomItems.size());
    for (const auto& [name, item] : m_RoomItems)
        if (name.StartsWith(KX::utf8string("s"))) last = std::max(last, KX::StringToInt(name.Substring(1)));
    for (int i = 1; i <= last; ++i) {
        KX::GameNode* button = m_Scroller->FindChild(KX::utf8string("slotP_s") + KX::IntToString(i), true);
        if (!button) continue;
        if (previous)
            button->SetX(previous->GetX() + static_cast<float>(m_SlotSpacing) + slot);
        else
            button->SetX((left ? left->GetRight() : -width * 0.5f) + slot * 0.5f);
        previous = button;
    }
}

// Hides the arrow that has nowhere to go; when all slots fit in one stop, both are hidden.
void MetagameScene::UpdateScrollArrows() {
    if (!m_Scroller) return;
    if (KX::SmartPtr<KX::Button> left = m_ScrollLeftButton.Lock()) left->SetVisible(!m_Scroller->IsAtFirstStop());
    if (KX::SmartPtr<KX::Button> right = m_ScrollRightButton.Lock()) right->SetVisible(!m_Scroller->IsAtLastStop());
}

// ---------------------------------------------------------------------------
// The panels' slides

// Moves the panel's y between the window's bottom edge and its own height
// below it, then chains what follows after `last`.
void MetagameScene::MoveSlidingPanel(KX::GameNode* panel, bool in, std::shared_ptr<KX::Modifier>& last) {
    // `last` is both input and result: null starts a new group, otherwise the move is chained
    // after it. It stays untouched when the panel or the root is missing, which is how
    // SlideSlotPanel knows that nothing moves.
    const std::shared_ptr<KX::ModifierRoot>& root = GetAnimRoot();
    if (!panel || !root) return;
    const KX::LuaVar fade = SlotListGlobal("dialogFadeTime");
    const int ms = fade.IsNumber() ? static_cast<int>(fade.ToNumber()) : 0;
    const KX::LuaVar height = panel->GetTable().Get("height");
    const float h = GameWindowUnitSize().y;
    // The height comes from the panel's own table. With a window 768 high and a panel of 150,
    // sliding in goes from 918 to 768. Without a height both ends are equal and the panel stays
    // put.
    const float below = h + (height.IsNumber() ? static_cast<float>(height.ToNumber()) : 0.0f);
    const float x = panel->GetX();
    auto move = std::make_shared<KX::ModifierLocationLine>(x, in ? below : h, x, in ? h : below, ms, KX::Easing());
    // The layout places the panel across; the slide only moves it up and down.
    move->setX = false;
    move->SetClient(panel);
    last = last ? last->AtEnd(move) : root->AddGroup(KX::utf8string())->AtEnd(move);
}

// Sliding in is the whole job; sliding out also brings in the product panel afterwards. Any other
// direction is ignored.
void MetagameScene::SlideSlotPanel(int direction) {
    if (direction != kSlideIn && direction != kSlideOut) return;
    KX::SmartPtr<KX::GameNode> panel = m_SlotPanel.Lock();
    std::shared_ptr<KX::Modifier> last;
    MoveSlidingPanel(panel.Get(), direction == kSlideIn, last);
    // If no slide out could start, the product panel is not brought in either.
    if (direction == kSlideIn || !last) return;
    const KX::LuaVar fade = SlotListGlobal("dialogFadeTime");
    KX::WeakPtr<MetagameScene> self(this);
    // The wait is as long as the slide and begins when the slide ends: with a fade time of 300 the
    // product panel starts after 600 ms.
    last->AtEnd(KX::CreateDelayModifier(fade.IsNumber() ? static_cast<int>(fade.ToNumber()) : 0))
        ->AtEnd(KX::CreateFunctionModifier([self]() {
            if (KX::SmartPtr<MetagameScene> room = self.Lock()) room->SlideProductPanel(kSlideIn, false);
        }));
}
