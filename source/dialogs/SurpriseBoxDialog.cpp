/*
 * Builds a framed modal window around the children of a description and lets their scripts control
 * a surprise box. Setup adds the frame, close button and title in code, collects the description's
 * own sprites and publishes "setSurpriseBoxState" and "close" in the dialog's Lua table. Layout
 * then fits the size and places the parts around the centre. A script's state change goes through
 * SetSurpriseBoxState to the box, which is looked up on first need and held weakly. Close fades
 * the window out before removing it.
 */
#include "source/dialogs/SurpriseBoxDialog.h"

#include <algorithm>
#include <memory>

#include "engine/framework/Application.h"
#include "engine/framework/GameWindowAbstract.h"
#include "engine/framework/Scene.h"
#include "engine/math/AnchorPoint.h"
#include "engine/modifiers/Easing.h"
#include "engine/modifiers/ModifierAlpha.h"
#include "engine/modifiers/ModifierFunction.h"
#include "engine/modifiers/ModifierRoot.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaTableRef.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/BorderSprite.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Layer.h"
#include "engine/widgets/WidgetServices.h"
#include "source/scenes/SurpriseBoxSprite.h"

namespace {

constexpr const char* kSurpriseBoxClass = "SurpriseBoxDialog";
constexpr const char* kTitleFont = "main_stroke_font:fonts";
constexpr float kTitleTextSize = 50.0f;

}  // namespace

SurpriseBoxDialog::SurpriseBoxDialog() { BindLuaClass(kSurpriseBoxClass); }

SurpriseBoxDialog::~SurpriseBoxDialog() = default;

// Null until SetSurpriseBoxState has found a box, and null again once that box is gone.
SurpriseBoxSprite* SurpriseBoxDialog::GetSurpriseBox() const { return m_SurpriseBox.Lock().Get(); }

void SurpriseBoxDialog::Setup(const KX::LuaVar& description) {
    // The size limits are the layout's (fixed); the description's size
    // stands until then.
    KX::Dialog::Setup(description);

    m_Frame = KX::SmartPtr<KX::BorderSprite>(new KX::BorderSprite());
    // The frame's setup is optional; without a "frameSetup" table the frame keeps its defaults.
    const KX::LuaVar frameSetup = description.IsTable() ? description.Get("frameSetup") : KX::LuaVar();
    if (frameSetup.IsTable()) m_Frame->Setup(frameSetup);
    m_Frame->SetName(KX::utf8string("frame"));

    m_CloseButton = KX::SmartPtr<KX::Button>(new KX::Button());
    m_CloseButton->SetName(KX::utf8string("closebutton"));
    m_CloseButton->SetImage(KX::GetImageResource(KX::utf8string(kCloseImage)));
    KX::WeakPtr<SurpriseBoxDialog> self(this);
    m_CloseButton->GetClickHandler().BindFunction([self]() {
        if (KX::SmartPtr<SurpriseBoxDialog> dialog = self.Lock()) dialog->Close();
    });

    m_Title = KX::SmartPtr<KX::Label>(new KX::Label(KX::utf8string(kTitleFont)));
    m_Title->SetTextSize(kTitleTextSize);
    m_Title->SetLayerColor(KX::Color(1.0f, 1.0f, 1.0f, 1.0f), 0);
    m_Title->SetLayerColor(KX::Color(1.0f, 0.0f, 0.0f, 0.0f), 1);
    m_Title->SetLayerAlpha(1.0f, 0);
    m_Title->SetLayerAlpha(1.0f, 1);
    m_Title->SetText(KX::utf8string(kTitle));
    m_Title->SetName(KX::utf8string("title"));

    // Layout counts on these centre anchors: it places the frame, the title and the dialog by
    // their middles.
    SetAnchorKind(KX::AnchorPoint::Center);
    m_Frame->SetAnchorKind(KX::AnchorPoint::Center);
    m_Title->SetAnchorKind(KX::AnchorPoint::Center);

    // The description's own sprites, and every button of it learns the
    // dialog, so that its script can change the box and close the window.
    m_ContentSprites.Clear();
    const KX::LuaVar table = GetTable();
    const KX::GameNode* layer = GetComponents();
    // This walk comes before the frame, close button and title are added, so they are not taken
    // for content and the close button gets no "dialog" entry. Just the direct children are
    // collected, without the component layer, while buttons are reached at any depth.
    VisitTree(this, [this, &table, layer](KX::GameNode* node) {
        auto* sprite = dynamic_cast<KX::Sprite*>(node);
        if (sprite && node->GetParent() == this && node != layer)
            m_ContentSprites.PushBack(KX::SmartPtr<KX::Sprite>(sprite));
        if (auto* button = dynamic_cast<KX::Button*>(node)) button->GetTable()["dialog"] = table;
        return KX::eTraverseContinue;
    });

    AddComponent(m_Frame.Get(), true);
    AddComponent(m_CloseButton.Get(), true);
    AddComponent(m_Title.Get(), true);
    // The content layer came first: the description's children would be
    // drawn over the frame, the close button and the title.
    if (KX::Layer* content = GetComponents()) KX::GameNode::AppendChild(this, content);

    if (table.IsTable()) {
        // Scripts reach these functions through the "dialog" entry that the buttons were given
        // above. Both hold the dialog weakly, so a call after it is gone does nothing.
        KX::LuaVar functions = table;
        functions["setSurpriseBoxState"].BindFunction([self](const KX::LuaVar& state) {
            if (KX::SmartPtr<SurpriseBoxDialog> dialog = self.Lock()) dialog->SetSurpriseBoxState(state.ToString());
        });
        functions["close"].BindFunction([self]() {
            if (KX::SmartPtr<SurpriseBoxDialog> dialog = self.Lock()) dialog->Close();
        });
    }
    SetModal(true);
}

void SurpriseBoxDialog::Layout() {
    // The size is clamped before anything is placed, because all positions below are worked out
    // from the final width and height.
    SetWidth(std::clamp(GetWidth(), kMinSize, kMaxSize));
    SetHeight(std::clamp(GetHeight(), kMinSize, kMaxSize));
    const float w = GetWidth();
    const float h = GetHeight();
    if (m_Frame) m_Frame->SetSize(w + kFrameOutset, h + kFrameOutset);
    // The origin is the middle of the dialog, so at a width of 600 and a height of 400 the right
    // edge is at 300 and the top at -200. The button is placed by its left edge, so its own width
    // is taken off too; the title is placed by its middle and needs half its height added.
    if (m_CloseButton)
        m_CloseButton->SetLocation(w / 2.0f - kCloseInset - m_CloseButton->GetWidth(), kCloseInset - h / 2.0f);
    if (m_Title) m_Title->SetLocation(0.0f, kTitleInset - h / 2.0f + m_Title->GetHeight() / 2.0f);
    // The qualified name calls the LuaObject version directly and passes over any override in the
    // sprite's own class.
    for (const KX::SmartPtr<KX::Sprite>& sprite : m_ContentSprites) sprite->KX::LuaObject::Layout();
    if (KX::GameWindowAbstract* window = GetGameWindow())
        SetLocation(window->GetUnitWidth() / 2.0f, window->GetUnitHeight() / 2.0f);
}

void SurpriseBoxDialog::Close() {
    KX::Scene* scene = KX::Application::GetMainActiveScene();
    const std::shared_ptr<KX::ModifierRoot> root = scene ? scene->GetAnimRoot() : nullptr;
    // With no scene or animation root nothing could run the fade, so the dialog is removed at
    // once.
    if (!root) {
        RemoveFromScene();
        return;
    }
    auto fade = std::make_shared<KX::ModifierAlpha>(0.0f, kCloseFadeMs, false, KX::Easing());
    fade->SetClient(this);
    KX::WeakPtr<SurpriseBoxDialog> self(this);
    // The removal hangs on the end of the fade, so the dialog stays in the scene until it is
    // transparent. The fade starts once it is added to the root below.
    fade->AtEnd(KX::CreateFunctionModifier(static_cast<KX::BaseObject*>(this), [self] {
        if (KX::SmartPtr<SurpriseBoxDialog> dialog = self.Lock()) dialog->RemoveFromScene();
    }));
    root->Also(fade);
}

void SurpriseBoxDialog::SetSurpriseBoxState(const KX::utf8string& state) {
    KX::SmartPtr<SurpriseBoxSprite> box = m_SurpriseBox.Lock();
    // The first call takes the box from "fromSurpriseBox" in the dialog's table and remembers it.
    // Later calls use the remembered box while it lives, even if the table entry has changed
    // since. With no box to be found the state is dropped.
    if (!box) {
        SurpriseBoxSprite* from = nullptr;
        const KX::LuaVar table = GetTable();
        if (table.IsTable() && table.Get("fromSurpriseBox").TryToObject(from) && from) {
            box = KX::SmartPtr<SurpriseBoxSprite>(from);
            m_SurpriseBox = box;
        }
    }
    if (box) box->SetState(state);
}

void SurpriseBoxDialog::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    // The Lua base is "Dialog", matching the base Setup called above, not the "MazDialog" that the
    // other dialogs here register with.
    KX::DefineLuaClass<KX::Dialog>(state, kSurpriseBoxClass, "Dialog");
}
