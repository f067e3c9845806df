#pragma once
// ScreenshotPreviewDialog: a picture of the screen just taken, framed, over
// the darkened scene ("screenshot_preview"). Sprites that skip screenshots
// (hints, timer bars, the moment's furniture) are left out of the picture.
// Its "back" button hides it; once it leaves its scene it tells the active
// scene "closeScreenshotPreview". The layout's two share buttons stay hidden:
// the game shares nowhere, it only keeps the texts a share would say.
// Created as the class "ScreenshotPreviewDialog" (base "MazDialog").
//
// The picture fills the window's height but for twice the share buttons'
// height, at the background's proportions; the frame is the picture grown by
// `frameBorderSide` and `frameBorderTopBottom`. A missing child is logged
// once and left out of the layout.

#include <memory>

#include "engine/core/Factory.h"
#include "engine/core/utf8string.h"
#include "source/dialogs/MazDialog.h"

namespace KX {
class BorderSprite;
class Button;
class ImageData;
}  // namespace KX

class ScreenshotPreviewDialog : public MazDialog {
public:
    ScreenshotPreviewDialog();
    ~ScreenshotPreviewDialog() override;

    // --- KX::Dialog ---
    // Leaves the scene, lets the picture go and tells the active scene,
    // once for each picture shown.
    void RemoveFromScene() override;

    // --- KX::LuaObject ---
    void Setup(const KX::LuaVar& description) override;
    void Layout() override;

    // Keeps the texts, takes the picture of the current frame, shows it and
    // shows the dialog in the active scene.
    void ShowScreenshot(const KX::utf8string& kind, const KX::utf8string& name, const KX::utf8string& message,
                        const KX::utf8string& link);
    // The room's diamonds changed: sharing pays nothing here, so nothing
    // shown changes.
    void UpdateShareReward() {}

    const KX::utf8string& GetKind() const { return m_Kind; }
    const KX::utf8string& GetPictureName() const { return m_PictureName; }
    const KX::utf8string& GetShareMessage() const { return m_ShareMessage; }
    const KX::utf8string& GetShareLink() const { return m_ShareLink; }
    const std::shared_ptr<KX::ImageData>& GetScreenshotData() const { return m_ScreenshotData; }
    KX::Sprite* GetPicture() const { return m_Picture.Get(); }
    KX::Sprite* GetBackground() const { return m_Background.Get(); }
    KX::BorderSprite* GetFrame() const { return m_Frame.Get(); }
    KX::Button* GetShareButton() const { return m_Share.Get(); }
    KX::Button* GetNativeShareButton() const { return m_NativeShare.Get(); }

    float frameBorderSide = 0.0f;
    float frameBorderTopBottom = 0.0f;

    class ScreenshotPreviewDialogFactory;
    // Registers "MazDialog" first when the state lacks it.
    static void RegisterLuaClass(KX::LuaState* state);

private:
    std::shared_ptr<KX::ImageData> m_ScreenshotData;
    KX::SmartPtr<KX::Sprite> m_Background;
    KX::SmartPtr<KX::BorderSprite> m_Frame;
    KX::SmartPtr<KX::Sprite> m_Picture;
    KX::SmartPtr<KX::Button> m_Back;
    KX::SmartPtr<KX::Button> m_Share;
    KX::SmartPtr<KX::Button> m_NativeShare;
    KX::utf8string m_Kind;
    KX::utf8string m_PictureName;
    KX::utf8string m_ShareMessage;
    KX::utf8string m_ShareLink;
    // The scene hears of the removal once, however many ways lead out.
    bool m_RemovalTold = false;
};

// Registered under "ScreenshotPreviewDialog".
class ScreenshotPreviewDialog::ScreenshotPreviewDialogFactory : public KX::FactoryFor<ScreenshotPreviewDialog> {};
