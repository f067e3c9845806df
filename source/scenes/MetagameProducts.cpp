// The room's product panel: opening a slot, its product buttons with their
// prices, the selection and its highlight, the colour frame on the selected
// product, the colour click and the panel's slide.

#include <string>

#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/framework/Application.h"
#include "engine/io/DataManager.h"
#include "engine/modifiers/Easing.h"
#include "engine/modifiers/ModifierDelay.h"
#include "engine/modifiers/ModifierFunction.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierRoot.h"
#include "engine/modifiers/ModifierScale.h"
#include "engine/script/LuaState.h"
#include "engine/widgets/BorderSprite.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/WidgetServices.h"
#include "source/cm/level/GameWindowSize.h"
#include "source/game/app/MazApp.h"
#include "source/game/profile/Player.h"
#include "source/scenes/MetagameScene.h"

namespace {

// Runs one selection, held in m_SelectedSlot, m_SelectedProductIndex and m_SelectedColour, from
// the opening of a slot until ClearProductSelection resets all three. OpenSlot copies product
// buttons from prototype widgets, takes product and colour from the slot's current look, then
// builds the colour frame under the selected product's button. A product click first shrinks that
// frame, and SelectProduct then moves the selection and builds a new one; a colour click keeps the
// product and changes only the colour. Buttons are found again by name, "product_" plus the
// product's name or the bare colour name, so those names must match the item data. Work that
// follows an animation runs in callbacks with a weak pointer to the scene, which may be gone by
// then.
constexpr const char* kProductsOpenHint = "DIALOG_HINT";
constexpr const char* kProductHighlight = "product_selector_highlight";
constexpr const char* kColourHighlight = "color_selector_highlight";

// Read from the Lua globals on each call. Without an application, a Lua state or a numeric value
// the result is 0, so the animations here get no duration; a fraction is cut off, 250.9 giving
// 250.
int RoomFadeTime() {
    KX::Application* application = GetApp();
    KX::LuaState* state = application ? application->GetLuaState().get() : nullptr;
    const KX::LuaVar fade = state ? state->GetGlobals().Get("dialogFadeTime") : KX::LuaVar();
    return fade.IsNumber() ? static_cast<int>(fade.ToNumber()) : 0;
}

// Without a player the status is 0, the same as for something not bought, so prices are shown.
int ProductStatus(const KX::utf8string& name) {
    Player* player = GetCurrentGamePlayer();
    return player ? player->GetUpgradeStatus(name) : 0;
}

// A visible copy of the prototype, keeping its name; null without one.
template <class T>
KX::SmartPtr<T> VisibleProductCopy(T* prototype) {
    if (!prototype) return KX::SmartPtr<T>();
    KX::SmartPtr<T> copy(new T(*prototype));
    copy->SetVisible(true);
    return copy;
}

// The result is null when there is no data manager, so callers must check it before use.
KX::SmartPtr<KX::GameNode> RoomBlueprint(const char* name) {
    KX::Application* application = GetApp();
    KX::DataManager* data = application ? application->GetDataManager().get() : nullptr;
    return data ? data->CreateBlueprint(KX::utf8string(name)) : KX::SmartPtr<KX::GameNode>();
}

}  // namespace

// Borrowed pointers to the widgets that BuildProductSelector looks up by name. They are valid for
// one build only, and a null one means that part is left out of the buttons.
struct MetagameScene::ProductPrototypes {
    KX::Button* product = nullptr;
    KX::Sprite* circle = nullptr;
    KX::Sprite* highlight = nullptr;
    KX::Sprite* priceTag = nullptr;
    KX::Label* price = nullptr;
};

// The result points into m_RoomItems, so it must not be kept across a change to that map.
const RoomItem* MetagameScene::SelectedItem() const {
    const auto found = m_RoomItems.find(m_SelectedSlot);
    return found != m_RoomItems.end() ? &found->second : nullptr;
}

// The index must lie in 0 to Count() - 1. With three products, -1 (nothing selected) and 3 both
// give null, so callers need only one null check.
const RoomItemProduct* MetagameScene::SelectedProduct() const {
    const RoomItem* item = SelectedItem();
    if (!item || m_SelectedProductIndex < 0 || m_SelectedProductIndex >= item->products.Count()) return nullptr;
    return &item->products[m_SelectedProductIndex];
}

void MetagameScene::SetOkButtonInputActive(bool active) {
    if (!m_OkButton) return;
    m_OkButton->SetSelfInputActive(active);
    m_OkButton->SetChildrenInputActive(active);
}

// The order matters: the old selection is cleared while its slot name is still known, the new name
// is set before the buttons are built, and the icons are refreshed before the highlight and the
// colour frame, because that refresh sets the product index and colour they read.
void MetagameScene::OpenSlot(const KX::utf8string& itemName) {
    const auto found = m_RoomItems.find(itemName);
    // The selection rules need a product with a colour.
    if (found == m_RoomItems.end() || found->second.products.IsEmpty() || found->second.products[0].colors.IsEmpty()) {
        KX_LOG_ERROR("The room item %s has no product with a colour; its slot does not open", itemName.c_str());
        return;
    }
    // OK stays deaf while the panels move; SlideProductPanel turns its input on again once the
    // product panel has come in.
    SetOkButtonInputActive(false);
    ClearProductSelection();
    if (const KX::SmartPtr<KX::Dialog> hint = FindDialog(KX::utf8string(kProductsOpenHint))) hint->Close();
    m_SelectedSlot = itemName;
    BuildProductSelector();
    RefreshProductIcons(KX::utf8string(), true);
    ShowProductHighlight();
    BuildColourSelector();
    UpdateColourHighlights();
    SlideSlotPanel(kSlideOut);
    ShowItemPreview(KX::utf8string(), true);
    FadeBackButton(false);
    if (Player* player = GetCurrentGamePlayer()) player->SetUpgradeStatus(KX::utf8string("SEEN_") + itemName, 1);
}

// Needs m_SelectedSlot but not yet the product index. The prototypes stay in the scene, hidden,
// and serve again for the next slot.
void MetagameScene::BuildProductSelector() {
    const RoomItem* item = SelectedItem();
    auto* frame = FindRequiredChild<KX::BorderSprite>("product_selector");
    ProductPrototypes prototypes;
    prototypes.product = FindRequiredChild<KX::Button>("product");
    prototypes.circle = FindRequiredChild<KX::Sprite>("product_selector_circle");
    prototypes.highlight = FindRequiredChild<KX::Sprite>(kProductHighlight);
    prototypes.priceTag = FindRequiredChild<KX::Sprite>("product_selector_price");
    prototypes.price = FindRequiredChild<KX::Label>("product_price");
    KX::WeakPtr<MetagameScene> self(this);
    // The button is kept between openings, so its click handler is bound just once.
    if (!m_OkButton) {
        m_OkButton = KX::SmartPtr<KX::Button>(FindRequiredChild<KX::Button>("button_ok"));
        if (m_OkButton)
            m_OkButton->GetClickHandler().BindFunction([self]() {
                if (KX::SmartPtr<MetagameScene> room = self.Lock()) room->OnOkClicked();
            });
    }
    if (!m_CloseButton) {
        m_CloseButton = KX::SmartPtr<KX::Button>(FindRequiredChild<KX::Button>("button_close"));
        if (m_CloseButton)
            m_CloseButton->GetClickHandler().BindFunction([self]() {
                if (KX::SmartPtr<MetagameScene> room = self.Lock()) room->OnCloseClicked();
            });
    }
    // Placed after the OK and close buttons are bound, so those two work even when there is
    // nothing to build.
    if (!item || !frame || !prototypes.product) return;

    KX::Button* previous = nullptr;
    KX::Button* first = nullptr;
    for (int i = 0; i < item->products.Count(); ++i) {
        // The call moves previous on to the new button, so after the first round it is the first
        // button and after the loop the last one.
        AddProductButton(i, item->products[i], prototypes, *frame, previous);
        if (!first) first = previous;
    }
    m_FirstProductButton = first;

    const int n = item->products.Count();
    if (first && previous) {
        // The gap is measured before the frame is resized, so that OK keeps its distance from the
        // frame's new right edge.
        const float gap = m_OkButton ? m_OkButton->GetX() - frame->GetRight() : 0.0f;
        // The first button's X serves as the margin on both sides. With X 20, three buttons 100
        // wide and a spacing of 10, the width is 40 + 300 + 20 = 360.
        frame->SetWidth(2.0f * first->GetX() + static_cast<float>(n) * previous->GetWidth() +
                        static_cast<float>(n - 1) * static_cast<float>(m_ProductsSpacing));
        if (m_OkButton) m_OkButton->SetX(frame->GetRight() + gap);
    }
    for (KX::GameNode* prototype : std::initializer_list<KX::GameNode*>{
             prototypes.product, prototypes.circle, prototypes.highlight, prototypes.priceTag, prototypes.price})
        if (prototype) prototype->SetVisible(false);

    if (KX::SmartPtr<KX::GameNode> panel = m_ProductPanel.Lock()) {
        // Centres the panel by the frame's final width, so it must follow the resize: in a window
        // 1000 units wide, a 360 wide frame puts the panel at 500 - 180 = 320.
        const KX::BoundingBox box = frame->GetBoundingRectRelativeTo(true, true, frame->GetParent());
        const float width = box.IsEmpty() ? 0.0f : box.maxX - box.minX;
        panel->SetX(GameWindowUnitSize().x * 0.5f - width * 0.5f);
    }
    Layout();
}

// Builds one button with its decorations and places it right of the previous one, or at the
// prototype's own spot when it is the first. The caller must have checked that the product
// prototype is not null; the other prototypes may be.
void MetagameScene::AddProductButton(int index, const RoomItemProduct& product, const ProductPrototypes& prototypes,
                                     KX::GameNode& frame, KX::Button*& previous) {
    KX::SmartPtr<KX::Button> button = VisibleProductCopy(prototypes.product);
    button->SetName(KX::utf8string("product_") + product.productName);
    KX::WeakPtr<MetagameScene> self(this);
    const KX::utf8string name = product.productName;
    // The handler holds its own copies of the index and name, since it runs long after this call
    // has returned.
    button->GetClickHandler().BindFunction([self, index, name]() {
        if (KX::SmartPtr<MetagameScene> room = self.Lock()) room->OnProductClicked(index, name);
    });
    if (auto circle = VisibleProductCopy(prototypes.circle)) button->AddChild(circle.Get());
    if (auto highlight = VisibleProductCopy(prototypes.highlight)) button->AddChild(highlight.Get());
    // Only a product with no status yet carries a price. Once bought its status is 2, or 3 while
    // in use, and the next build leaves the price out.
    if (ProductStatus(KX::utf8string("DIAMOND_") + product.productName) <= 0) {
        if (auto tag = VisibleProductCopy(prototypes.priceTag)) button->AddChild(tag.Get());
        if (auto price = VisibleProductCopy(prototypes.price)) {
            price->SetText(KX::IntToString(product.price));
            button->AddChild(price.Get());
        }
    }
    if (previous)
        button->SetLocation(previous->GetRight() + static_cast<float>(m_ProductsSpacing), prototypes.product->GetY());
    else
        button->SetLocation(prototypes.product->GetX(), prototypes.product->GetY());
    frame.AddChild(button.Get());
    previous = button.Get();
}

// With fromSlot, colour and product index both come from what the slot shows now; otherwise the
// caller must have set m_SelectedProductIndex, and only the colour is looked up. Each icon goes
// back to its product's current colour, which undoes a colour that was only tried out. All
// highlights end up off, so ShowProductHighlight has to follow.
KX::utf8string MetagameScene::RefreshProductIcons(const KX::utf8string& /*productName*/, bool fromSlot) {
    if (fromSlot) {
        const SlotColour current = GetSlotCurrentColour(m_SelectedSlot);
        m_SelectedColour = current.colour;
        m_SelectedProductIndex = current.productIndex;
    } else {
        m_SelectedColour = GetProductCurrentColour(m_SelectedSlot, m_SelectedProductIndex);
    }
    const RoomItem* item = SelectedItem();
    for (int i = 0; item && i < item->products.Count(); ++i) {
        auto* button = FindChild<KX::Button>(KX::utf8string("product_") + item->products[i].productName, true);
        if (!button) continue;
        button->SetImage(
            KX::GetImageResource(KX::utf8string("icon_") + GetProductCurrentColour(m_SelectedSlot, i) + kMenuSection));
        if (KX::GameNode* highlight = button->FindChild(KX::utf8string(kProductHighlight), false))
            highlight->SetVisible(false);
    }
    return m_SelectedColour;
}

void MetagameScene::ShowProductHighlight() {
    const RoomItemProduct* product = SelectedProduct();
    auto* button = product ? FindChild<KX::Button>(KX::utf8string("product_") + product->productName, true) : nullptr;
    if (KX::GameNode* highlight = button ? button->FindChild(KX::utf8string(kProductHighlight), false) : nullptr)
        highlight->SetVisible(true);
}

void MetagameScene::OnProductClicked(int index, const KX::utf8string& productName) {
    if (const KX::SmartPtr<KX::Dialog> hint = FindDialog(KX::utf8string(kProductsOpenHint))) hint->Close();
    // Must come before the selection changes, because the running preview is found by the old
    // colour's name.
    CancelPreview(m_SelectedColour);
    AnimateColourSelector(kPopOut, index, productName);
}

// Runs once the old colour frame has shrunk, or at once if there was nothing to animate. An index
// of -1 only removes the frame and leaves the product selected, as when the panel closes.
void MetagameScene::SelectProduct(int index, const KX::utf8string& productName) {
    if (KX::SmartPtr<KX::GameNode> frame = m_ColourSelector.Lock()) frame->SetObsolete(true);
    m_ColourSelector = nullptr;
    if (index == -1) return;
    // Set first, because the refresh, the highlight and the colour frame below all work from this
    // index.
    m_SelectedProductIndex = index;
    const KX::utf8string colour = RefreshProductIcons(productName, false);
    ShowProductHighlight();
    BuildColourSelector();
    UpdateColourHighlights();
    AnimateColourSelector(kPopIn, -1, KX::utf8string());
    ShowItemPreview(colour, false);
}

// Does nothing when no slot is selected, so it can be called twice. The product buttons are looked
// up through the selected item, so they must be marked obsolete before the slot name is emptied;
// the colour frame is a child of one of them and needs no separate step.
void MetagameScene::ClearProductSelection() {
    if (m_SelectedSlot.IsEmpty()) return;
    if (const KX::SmartPtr<KX::Dialog> hint = FindDialog(KX::utf8string(kProductsOpenHint))) hint->Close();
    KX::SmartPtr<KX::GameNode> panel = m_ProductPanel.Lock();
    if (const RoomItem* item = SelectedItem(); item && panel) {
        for (const RoomItemProduct& product : item->products)
            if (KX::GameNode* button = panel->FindChild(KX::utf8string("product_") + product.productName, true))
                button->SetObsolete(true);
    }
    m_ColourSelector = nullptr;
    m_SelectedSlot = KX::utf8string();
    m_SelectedColour = KX::utf8string();
    m_SelectedProductIndex = -1;
    RefreshSlotIcons();
    if (m_CloseButton) m_CloseButton->SetVisible(false);
    if (m_OkButton) m_OkButton->SetVisible(false);
}

// Close and OK appear as the slide in starts, but OK takes input only after the slide and the fade
// delay. On the way out the selection lives until the same point, so the buttons stay in the panel
// while it moves.
void MetagameScene::SlideProductPanel(int direction, bool backToSlots) {
    if (direction != kSlideIn && direction != kSlideOut) return;
    KX::SmartPtr<KX::GameNode> panel = m_ProductPanel.Lock();
    if (direction == kSlideIn) {
        if (m_CloseButton) m_CloseButton->SetVisible(true);
        if (m_OkButton) m_OkButton->SetVisible(true);
    }
    std::shared_ptr<KX::Modifier> last;
    MoveSlidingPanel(panel.Get(), direction == kSlideIn, last);
    // Without a movement there is nothing to attach the callback to, so none of the steps below
    // happen.
    if (!last) return;
    KX::WeakPtr<MetagameScene> self(this);
    last = last->AtEnd(KX::CreateDelayModifier(RoomFadeTime()));
    last->AtEnd(KX::CreateFunctionModifier([self, direction, backToSlots]() {
        KX::SmartPtr<MetagameScene> room = self.Lock();
        if (!room) return;
        if (direction == kSlideIn) {
            room->AnimateColourSelector(kPopIn, -1, KX::utf8string());
            room->SetOkButtonInputActive(true);
            return;
        }
        // With backToSlots false the slot list stays away, and the caller has to see to its
        // return, as OnOkClicked does while a reaction plays.
        if (backToSlots) room->SlideSlotPanel(kSlideIn);
        room->ClearProductSelection();
    }));
}

void MetagameScene::OnCloseClicked() {
    // Puts the item in use back in the room. It reads the selected slot and colour, so it must run
    // before the end of the slide clears them.
    RefreshSlotRoomItem();
    AnimateColourSelector(kPopOut, -1, KX::utf8string());
    SlideProductPanel(kSlideOut, true);
    FadeBackButton(true);
}

// ---------------------------------------------------------------------------
// The colour frame

void MetagameScene::BuildColourSelector() {
    const RoomItemProduct* product = SelectedProduct();
    if (!product) return;
    const KX::SmartPtr<KX::Button> templateButton = KX::SmartPtrCast<KX::Button>(RoomBlueprint("metagame_color"));
    const KX::SmartPtr<KX::BorderSprite> frame =
        KX::SmartPtrCast<KX::BorderSprite>(RoomBlueprint("metagame_color_selector"));
    auto* productButton = FindChild<KX::Button>(KX::utf8string("product_") + product->productName, true);
    if (!templateButton || !frame || !productButton) {
        KX_LOG_ERROR(
            "The room cannot show the colours of %s: the blueprint \"metagame_color\" (a button), "
            "\"metagame_color_selector\" (a border sprite) or its button is missing",
            product->productName.c_str());
        return;
    }
    frame->SetName(frame->GetName() + "_" + product->productName);
    const int n = product->colors.Count();
    // Three colours 40 wide with a spacing of 5 and a margin of 10 give 120 + 10 + 20 = 150. The
    // template button is used only for this measure.
    frame->SetWidth(static_cast<float>(n) * templateButton->GetWidth() + static_cast<float>(n - 1) * m_ColorSpacing +
                    2.0f * m_ColorMargin);

    KX::Button* previous = nullptr;
    for (int j = 0; j < n; ++j) {
        const KX::utf8string& colour = product->colors[j];
        const KX::SmartPtr<KX::Button> button = KX::SmartPtrCast<KX::Button>(RoomBlueprint("metagame_color"));
        if (!button) break;
        button->SetVisible(true);
        button->SetName(colour);
        const KX::SmartPtr<KX::GameNode> ring(button->FindChild(KX::utf8string(kColourHighlight), false));
        if (ring) ring->SetVisible(true);
        KX::WeakPtr<MetagameScene> self(this);
        button->GetClickHandler().BindFunction([self, colour]() {
            if (KX::SmartPtr<MetagameScene> room = self.Lock()) room->OnColourClicked(colour);
        });
        // The icon is named by what follows the product's name: for product "sofa_modern", the
        // colour "sofa_modern_red" leaves "_red" and so "icon_red" plus the menu section.
        const KX::utf8string suffix =
            colour.StartsWith(product->productName) ? colour.Substring(product->productName.Length()) : colour;
        button->SetImage(KX::GetImageResource(KX::utf8string("icon") + suffix + kMenuSection));
        if (previous)
            button->SetX(previous->GetRight() + m_ColorSpacing);
        else
            button->SetX(frame->GetLeft() - frame->GetX() + m_ColorMargin);
        if (m_SelectedProductIndex == 0 && j == 1) m_SecondColourButton = button;
        if (ring) {
            // On top of the button's own children.
            button->AddChild(ring.Get());
            ring->SetX(button->GetWidth() * 0.5f);
        }
        frame->AddChild(button.Get());
        previous = button.Get();
    }
    if (m_SelectedProductIndex == 0) m_FirstProductButton = productButton;
    // The frame needs this parent: m_ColourSelector is a weak pointer and does not keep it alive
    // once the local pointer is gone.
    productButton->AddChild(frame.Get());
    m_ColourSelector = frame.Get();
}

void MetagameScene::UpdateColourHighlights() {
    // OK shows for a colour not bought (0) or owned (2) and hides for the one in use (3), where
    // there is nothing to apply.
    if (m_OkButton) m_OkButton->SetVisible(ProductStatus(KX::utf8string("DIAMOND_") + m_SelectedColour) <= 2);
    const RoomItemProduct* product = SelectedProduct();
    if (!product) return;
    for (const KX::utf8string& colour : product->colors) {
        auto* button = FindChild<KX::Button>(colour, true);
        if (KX::GameNode* ring = button ? button->FindChild(KX::utf8string(kColourHighlight), false) : nullptr)
            ring->SetVisible(colour == m_SelectedColour);
    }
}

// Tries a colour on without saving it; the player's status changes only when OK is clicked.
void MetagameScene::OnColourClicked(const KX::utf8string& colourName) {
    KX::KXVector<KX::utf8string> parts;
    colourName.Split(parts, KX::utf8string("_"));
    if (parts.Count() >= 2) {
        // The first two parts name the product: "sofa_modern_red" leads to the button
        // "product_sofa_modern".
        if (auto* button = FindChild<KX::Button>(KX::utf8string("product_") + parts[0] + "_" + parts[1], true))
            button->SetImage(KX::GetImageResource(KX::utf8string("icon_") + colourName + kMenuSection));
    } else {
        KX_LOG_ERROR("The colour %s is not named item_product_colour; its product shows no change", colourName.c_str());
    }
    // The old preview is cancelled under the old colour's name, so this must precede the
    // assignment below.
    CancelPreview(m_SelectedColour);
    m_SelectedColour = colourName;
    UpdateColourHighlights();
    ShowItemPreview(m_SelectedColour, false);
    UpdateSelectedSlotIcon();
}

// Scales the colour frame in or out. The index and product name matter only for kPopOut, which
// passes them to SelectProduct, while the number of colours comes from the product selected before
// that switch.
void MetagameScene::AnimateColourSelector(int mode, int index, const KX::utf8string& productName) {
    if (mode != kPopIn && mode != kPopOut) return;
    const RoomItemProduct* product = SelectedProduct();
    const int n = product ? product->colors.Count() : 0;
    const int fade = RoomFadeTime();
    const std::shared_ptr<KX::ModifierRoot>& root = GetAnimRoot();
    KX::SmartPtr<KX::GameNode> frame = m_ColourSelector.Lock();
    auto* settings = dynamic_cast<KX::GraphicsSettings*>(frame.Get());
    KX::WeakPtr<MetagameScene> self(this);
    if (mode == kPopIn) {
        if (n < 2 || !root || !settings) {
            // A single colour leaves nothing to choose, so the hint goes straight to OK instead of
            // the colours.
            if (n < 2) ShowOkHint();
            return;
        }
        // The group has no name, so CancelPreview, which searches by name and ignores an empty
        // one, does not stop it.
        root->AddGroup(KX::utf8string())
            ->AtEnd(KX::CreateScaleModifier(settings, 1.0f, fade, false, KX::Easing()))
            ->AtEnd(KX::CreateDelayModifier(fade))
            ->AtEnd(KX::CreateFunctionModifier([self]() {
                if (KX::SmartPtr<MetagameScene> room = self.Lock()) room->ShowColourHint();
            }));
        return;
    }
    // With nothing to shrink the switch happens at once; returning without it would lose the
    // product click.
    if (n <= 1 || !root || !settings) {
        SelectProduct(index, productName);
        return;
    }
    root->AddGroup(KX::utf8string())
        ->AtEnd(KX::CreateScaleModifier(settings, 0.0f, fade, false, KX::Easing()))
        ->AtEnd(KX::CreateDelayModifier(fade))
        ->AtEnd(KX::CreateFunctionModifier([self, index, productName]() {
            if (KX::SmartPtr<MetagameScene> room = self.Lock()) room->SelectProduct(index, productName);
        }));
}
