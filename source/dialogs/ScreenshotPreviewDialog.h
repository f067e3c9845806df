#pragma once
// ScreenshotPreviewDialog: a picture of the screen just taken, shown in its
// "screenshot_image" sprite over the darkened scene ("screenshot_preview").
// Sprites that skip screenshots (hints, timer bars, the moment's furniture)
// are left out of the picture. Its "back" button hides it. Created as the
// class "ScreenshotPreviewDialog" (base "MazDialog").
//
// A missing "screenshot_image" is reported; the dialog then shows without a
// picture.

#include <memory>

#include "engine/core/Factory.h"
#include "engine/core/utf8string.h"
#include "source/dialogs/MazDialog.h"

namespace KX {
class ImageData;
}

class ScreenshotPreviewDialog : public MazDialog {
public:
    ScreenshotPreviewDialog();
    ~ScreenshotPreviewDialog() override;

    void Setup(const KX::LuaVar& description) override;

    // Keeps the texts, takes the picture of the current frame, shows it and
    // shows the dialog in the active scene.
    void ShowScreenshot(const KX::utf8string& kind, const KX::utf8string& name, const KX::utf8string& message,
                        const KX::utf8string& link);

    const KX::utf8string& GetKind() const { return m_Kind; }
    const KX::utf8string& GetPictureName() const { return m_PictureName; }
    const KX::utf8string& GetShareMessage() const { return m_ShareMessage; }
    const KX::utf8string& GetShareLink() const { return m_ShareLink; }
    const std::shared_ptr<KX::ImageData>& GetScreenshotData() const { return m_ScreenshotData; }
    KX::Sprite* GetPicture() const { return m_Picture.Get(); }

    class ScreenshotPreviewDialogFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    std::shared_ptr<KX::ImageData> m_ScreenshotData;
    KX::SmartPtr<KX::Sprite> m_Picture;
    KX::utf8string m_Kind;
    KX::utf8string m_PictureName;
    KX::utf8string m_ShareMessage;
    KX::utf8string m_ShareLink;
};

// Registered under "ScreenshotPreviewDialog".
class ScreenshotPreviewDialog::ScreenshotPreviewDialogFactory : public KX::FactoryFor<ScreenshotPreviewDialog> {};
