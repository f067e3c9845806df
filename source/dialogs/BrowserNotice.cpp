/*
 * Opens a web page through the application and, if no browser could be started, tells the player
 * with a message dialog in the given scene.
 */
#include "source/dialogs/BrowserNotice.h"

#include "engine/core/KXVector.h"
#include "engine/framework/Application.h"
#include "engine/framework/Scene.h"
#include "source/dialogs/MapOverlay.h"
#include "source/dialogs/YesNoDialog.h"

void ShowBrowserNotOpened(KX::Scene* scene) {
    if (!scene) return;
    // If ShowMessage returns null, nothing is shown.
    if (KX::SmartPtr<YesNoDialog> message = MapOverlay::ShowMessage(KX::utf8string("BROWSER_NOT_OPENED"), scene))
        scene->ShowDialog(KX::SmartPtr<KX::Dialog>(message.Get()));
}

void OpenSitePage(KX::Scene* scene, const char* addressGlobal, const char* pageKind, const KX::utf8string& itemId) {
    KX::Application* application = KX::Application::GetMain();
    if (!application) return;
    // The scene may be null here, as ShowBrowserNotOpened checks it.
    if (!application->OpenInBrowser(KX::utf8string(addressGlobal), KX::utf8string(pageKind), itemId,
                                    KX::KXVector<KX::utf8string>()))
        ShowBrowserNotOpened(scene);
}
