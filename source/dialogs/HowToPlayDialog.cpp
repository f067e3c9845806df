/*
 * Builds a scrolling column of help items from numbered texts, pictures and one blueprint. Setup
 * collects the widgets and the text prefix that OnShow works with, so it has to run first. OnShow
 * sizes the panel from numbers in the widgets' own tables, then stacks the items with a running
 * height `y`, which in the end becomes the height of the scroll area.
 */
#include "source/dialogs/HowToPlayDialog.h"

#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/io/DataManager.h"
#include "engine/script/LuaObject.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/ScrollPanel.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/WidgetServices.h"

namespace {

// A number of the node's description; 0 when it is missing or no number.
float NumberKey(KX::GameNode* node, const char* key) {
    if (!node || !node->GetTable().IsTable()) return 0.0f;
    return static_cast<float>(node->GetTable().Get(key).AsNumber());
}

}  // namespace

HowToPlayDialog::HowToPlayDialog() { BindLuaClass("HowToPlayDialog"); }

HowToPlayDialog::~HowToPlayDialog() = default;

void HowToPlayDialog::Setup(const KX::LuaVar& description) {
    MazDialog::Setup(description);
    m_TitleLabel = FindChild<KX::Label>(KX::utf8string("title"), true);
    m_ScrollPanel = FindChild<KX::ScrollPanel>(KX::utf8string("scroll"), true);
    // Looked for inside the panel, so a slider standing elsewhere in the dialog is not found.
    if (m_ScrollPanel) m_Slider = m_ScrollPanel->FindChild<KX::Slider>(KX::utf8string("slider"), true);
    if (!m_ScrollPanel)
        KX_LOG_ERROR("The help pages have no scroll panel \"scroll\"; they show no items");
    else if (!m_Slider)
        KX_LOG_ERROR("The help pages' scroll panel has no slider \"slider\"; it goes without");
    const KX::LuaVar prefix = description.IsTable() ? description.Get("textIdPrefix") : KX::LuaVar();
    // Without the key the prefix is empty, and the text ids are the bare numbers "1", "2" and so
    // on.
    textIdPrefix = prefix.IsNil() ? KX::utf8string() : prefix.AsString();
}

void HowToPlayDialog::Layout() {}

void HowToPlayDialog::OnShow() {
    MazDialog::OnShow();
    if (!m_ScrollPanel) return;
    KX::ScrollPanel* panel = m_ScrollPanel.Get();
    const float scrollWidth = NumberKey(panel, "scrollWidth");
    panel->SetVisibleWidth(scrollWidth);
    panel->SetScrollAreaHeight(NumberKey(panel, "scrollAreaHeight"));
    panel->SetContentClippingTopBottom(true);
    // Has to be set before the items are made, as they are placed at half the scroll area's width.
    panel->SetScrollAreaWidth(scrollWidth);
    if (m_Slider) m_Slider->SetX(NumberKey(m_Slider.Get(), "forceX"));

    KX::DataManager* data = KX::GetWidgetServices().dataManager;
    const int count = GetTable().IsTable() ? KX::TruncateToInt(GetTable().Get("itemsCount").AsNumber()) : 0;
    float y = 0.0f;
    for (int i = 1; i <= count; ++i) {
        const KX::utf8string textId = textIdPrefix + KX::utf8string::Format("%d", i);
        // A number without a text is skipped rather than taken as the end, so it adds no height
        // and later items still appear.
        if (!data || !data->HasText(textId)) continue;
        KX::SmartPtr<KX::GameNode> item = data->CreateBlueprint(KX::utf8string(kItemBlueprint));
        if (!item) {
            KX_LOG_ERROR("The help pages cannot make the blueprint \"%s\"; they show no more items", kItemBlueprint);
            break;
        }
        // Names count from 0 while texts and pictures count from 1: image "1:help" belongs to
        // "item0".
        item->SetName(KX::utf8string::Format("item%d", i - 1));
        panel->AddContent(item);
        item->SetLocation(panel->GetScrollArea()->GetWidth() / 2.0f, y);

        float imageWidth = 0.0f;
        float imageHeight = 0.0f;
        if (auto* image = item->FindChild<KX::Sprite>(KX::utf8string("image"), true)) {
            image->SetImage(KX::GetImageResource(KX::utf8string::Format("%d:help", i)));
            if (image->GetImage()) {
                imageWidth = static_cast<float>(image->GetImageFrameWidth());
                imageHeight = static_cast<float>(image->GetImageFrameHeight());
            }
        } else {
            KX_LOG_ERROR("The help item \"%s\" has no sprite \"image\"; it goes without", kItemBlueprint);
        }
        y += imageHeight + kItemGap;
        auto* text = item->FindChild<KX::Label>(KX::utf8string("text"), true);
        if (!text) {
            KX_LOG_ERROR("The help item \"%s\" has no label \"text\"; it goes without", kItemBlueprint);
        } else {
            // `y` runs over the whole list but the label's place is relative to its item, hence
            // the subtraction. With pictures 200 high and texts 50 high, the first label stands at
            // 230 and its item ends at 280; the second item starts at 310, and its label is at 540
            // - 310 = 230 again.
            text->SetY(y - item->GetY());
            text->SetText(data->GetText(textId));
            text->SetMaxWidth(imageWidth - kTextInset);
            text->SetX(0.0f);
            // Read after the text and its width limit are set, since the wrapped height depends on
            // both.
            y += text->GetHeight();
        }
        if (i < count) y += kItemGap;
    }
    // Replaces the height taken from the panel's table with the one the items came to.
    panel->SetScrollAreaHeight(y);
    panel->CreateScrollNode(false);
}

void HowToPlayDialog::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::DefineLuaClass<MazDialog>(state, "HowToPlayDialog", "MazDialog");
}
