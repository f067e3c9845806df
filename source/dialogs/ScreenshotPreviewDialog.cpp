/*
 * Takes a picture of the current frame and presents it in a framed dialog. Setup finds the
 * children, ShowScreenshot fills the picture and hands the dialog to the active scene, Layout
 * sizes everything from the window, and RemoveFromScene lets the image data go and sends the scene
 * a close command. ShowScreenshot clears m_RemovalTold and the first removal sets it, so one
 * showing sends at most one command. Children may be null after Setup, so later steps test them
 * before use.
 */
#include "source/dialogs/ScreenshotPreviewDialog.h"

#include "engine/core/Log.h"
#include "engine/framework/Application.h"
#include "engine/framework/Scene.h"
#include "engine/framework/SceneManager.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Renderer.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/BorderSprite.h"
#include "engine/widgets/Button.h"
#include "source/cm/level/GameWindowSize.h"
#include "source/scenes/MetagameScene.h"

namespace {

constexpr const char* kCloseCommand = "closeScreenshotPreview";

// The named child below the dialog when it is a T, noting the name in
// `missing` otherwise.
template <class T>
KX::SmartPtr<T> Child(KX::GameNode& dialog, const char* name, KX::utf8string& missing) {
    KX::SmartPtr<T> child(dialog.FindChild<T>(KX::utf8string(name), true));
    // Each name brings its own leading space, so the list joins straight onto the word "children"
    // in the single log line Setup writes.
    if (!child) missing += KX::utf8string(" ") + name;
    return child;
}

}  // namespace

ScreenshotPreviewDialog::ScreenshotPreviewDialog() { BindLuaClass("ScreenshotPreviewDialog"); }

ScreenshotPreviewDialog::~ScreenshotPreviewDialog() = default;

void ScreenshotPreviewDialog::Setup(const KX::LuaVar& description) {
    MazDialog::Setup(description);
    KX::utf8string missing;
    m_Picture = Child<KX::Sprite>(*this, "screenshot_image", missing);
    m_Background = Child<KX::Sprite>(*this, "background", missing);
    m_Frame = Child<KX::BorderSprite>(*this, "frame", missing);
    m_Back = Child<KX::Button>(*this, "back", missing);
    m_Share = Child<KX::Button>(*this, "button_share", missing);
    m_NativeShare = Child<KX::Button>(*this, "button_native_share", missing);
    if (!missing.IsEmpty())
        KX_LOG_ERROR("The dialog %s lacks the children%s; it shows without them", GetName().c_str(), missing.c_str());
    if (m_Back) {
        // The dialog owns the button that stores this handler, so a strong reference would keep
        // both alive.
        const KX::WeakPtr<ScreenshotPreviewDialog> self(this);
        m_Back->GetClickHandler().BindFunction([self] {
            if (KX::SmartPtr<ScreenshotPreviewDialog> dialog = self.Lock()) dialog->HideAnimated();
        });
    }
    // There is nothing to share with: the buttons stay out of sight.
    for (KX::Button* share : {m_Share.Get(), m_NativeShare.Get()})
        if (share) share->SetVisible(false);
}

void ScreenshotPreviewDialog::Layout() {
    MazDialog::Layout();
    const KX::Pointf window = GameWindowUnitSize();
    SetSize(window.x, window.y);
    if (m_Background) m_Background->SetSize(GetWidth(), GetHeight());
    const float backgroundWidth = m_Background ? m_Background->GetWidth() : GetWidth();
    const float backgroundHeight = m_Background ? m_Background->GetHeight() : GetHeight();
    // The test avoids dividing by a height of zero; the picture then gets a width of 0.
    const float ratio = backgroundHeight > 0.0f ? backgroundWidth / backgroundHeight : 0.0f;
    const float shareHeight = m_NativeShare ? m_NativeShare->GetHeight() : 0.0f;
    // With a background of 1200 by 600 and a native share button 50 high, the picture is 600 - 2 *
    // 50 = 500 high and, at a ratio of 2, 1000 wide. The button counts here although Setup hides
    // it.
    const float pictureHeight = backgroundHeight - 2.0f * shareHeight;
    const float pictureWidth = pictureHeight * ratio;
    if (m_Picture) m_Picture->SetSize(pictureWidth, pictureHeight);
    // Locations count from the window's centre, so in a window of 1200 by 600 this is (-600, 300),
    // a corner.
    if (m_Back) m_Back->SetLocation(-window.x / 2.0f, window.y / 2.0f);
    if (m_Frame) m_Frame->SetSize(pictureWidth + frameBorderSide, pictureHeight + frameBorderTopBottom);
    float shareLeft = window.x / 2.0f;
    if (m_NativeShare) {
        m_NativeShare->SetLocation(window.x / 2.0f - m_NativeShare->GetWidth() / 2.0f,
                                   window.y / 2.0f - shareHeight / 2.0f);
        // The other share button ends where this one begins, or at the window's right edge when
        // this one is missing.
        shareLeft = m_NativeShare->GetLeft();
    }
    if (m_Share)
        m_Share->SetLocation(shareLeft - m_Share->GetWidth() / 2.0f, window.y / 2.0f - m_Share->GetHeight() / 2.0f);
}

void ScreenshotPreviewDialog::ShowScreenshot(const KX::utf8string& kind, const KX::utf8string& name,
                                             const KX::utf8string& message, const KX::utf8string& link) {
    m_Kind = kind;
    m_PictureName = name;
    m_ShareMessage = message;
    m_ShareLink = link;
    KX::Application* application = KX::Application::GetMain();
    const std::shared_ptr<KX::Renderer> renderer = application ? application->GetRenderer() : nullptr;
    // The frame is drawn once more without the sprites that skip screenshots;
    // its rows come top row first.
    m_ScreenshotData = renderer ? renderer->RenderScreenshot(KX::Sprite::kScreenshotBit) : nullptr;
    if (!m_ScreenshotData) KX_LOG_WARNING("No screenshot could be taken for the dialog %s", GetName().c_str());
    // Without image data the sprite keeps the image it had, and the dialog is still shown.
    if (m_Picture && m_ScreenshotData) m_Picture->SetImage(std::make_shared<KX::Image>(m_ScreenshotData, 1, 1));
    m_RemovalTold = false;
    SetAutoCenter(true);
    // Comes after the picture is taken, so a dialog not yet in the scene does not appear in its
    // own screenshot.
    if (KX::Scene* scene = KX::Application::GetMainActiveScene()) scene->ShowDialog(KX::SmartPtr<KX::Dialog>(this));
}

void ScreenshotPreviewDialog::RemoveFromScene() {
    // Held: the scene's list may hold the last reference.
    const KX::SmartPtr<KX::GameNode> hold = KX::HoldIfOwned(this);
    MazDialog::RemoveFromScene();
    m_ScreenshotData.reset();
    if (m_RemovalTold) return;
    // Set before the command goes out, so a removal started by the command's handler returns at
    // the test above and sends no second one.
    m_RemovalTold = true;
    KX::Scene* scene = KX::Application::GetMainActiveScene();
    if (!scene) return;
    // The pending name is cleared first, so the room already has none when it handles the command.
    if (auto* room = dynamic_cast<MetagameScene*>(scene); room && !room->GetPendingScreenshotName().IsEmpty())
        room->SetPendingScreenshotName(KX::utf8string());
    scene->HandleCommand(KX::utf8string(kCloseCommand), this);
}

void ScreenshotPreviewDialog::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::LuaClassBinder<ScreenshotPreviewDialog> bind(
        state, KX::DefineLuaClass<MazDialog>(state, "ScreenshotPreviewDialog", "MazDialog"));
    // Layout reads both values, so a change made from Lua takes effect the next time Layout runs.
    bind.Setter("frameBorderSide", [](ScreenshotPreviewDialog* d, float side) { d->frameBorderSide = side; })
        .Setter("frameBorderTopBottom", [](ScreenshotPreviewDialog* d, float edge) { d->frameBorderTopBottom = edge; });
}
