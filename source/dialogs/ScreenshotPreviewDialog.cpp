#include "source/dialogs/ScreenshotPreviewDialog.h"

#include "engine/core/Log.h"
#include "engine/framework/Application.h"
#include "engine/framework/Scene.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Renderer.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/Button.h"

ScreenshotPreviewDialog::ScreenshotPreviewDialog() { BindLuaClass("ScreenshotPreviewDialog"); }

ScreenshotPreviewDialog::~ScreenshotPreviewDialog() = default;

void ScreenshotPreviewDialog::Setup(const KX::LuaVar& description) {
    MazDialog::Setup(description);
    m_Picture = FindChild<KX::Sprite>(KX::utf8string("screenshot_image"), true);
    if (!m_Picture) KX_LOG_ERROR("missing node screenshot_image in dialog %s", GetName().c_str());
    if (auto* back = FindChild<KX::Button>(KX::utf8string("back"), true); back && back->GetTable().IsTable()) {
        const KX::WeakPtr<ScreenshotPreviewDialog> self(this);
        back->GetClickHandler().BindFunction([self] {
            if (KX::SmartPtr<ScreenshotPreviewDialog> dialog = self.Lock()) dialog->HideAnimated();
        });
    }
}

void ScreenshotPreviewDialog::ShowScreenshot(const KX::utf8string& kind, const KX::utf8string& name,
                                             const KX::utf8string& message, const KX::utf8string& link) {
    m_Kind = kind;
    m_PictureName = name;
    m_ShareMessage = message;
    m_ShareLink = link;
    KX::Application* application = KX::Application::GetMain();
    const std::shared_ptr<KX::Renderer> renderer = application ? application->GetRenderer() : nullptr;
    m_ScreenshotData = renderer ? renderer->RenderScreenshot(KX::Sprite::kScreenshotBit) : nullptr;
    if (!m_ScreenshotData) KX_LOG_WARNING("No screenshot could be taken for the dialog %s", GetName().c_str());
    if (m_Picture && m_ScreenshotData) m_Picture->SetImage(std::make_shared<KX::Image>(m_ScreenshotData, 1, 1));
    SetAutoCenter(true);
    if (KX::Scene* scene = KX::Application::GetMainActiveScene()) scene->ShowDialog(KX::SmartPtr<KX::Dialog>(this));
}

void ScreenshotPreviewDialog::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::DefineLuaClass<MazDialog>(state, "ScreenshotPreviewDialog", "MazDialog");
}
