#include "source/dialogs/BrowserNotice.h"

#include "engine/core/utf8string.h"
#include "engine/framework/Scene.h"
#include "source/dialogs/MapOverlay.h"
#include "source/dialogs/YesNoDialog.h"

void ShowBrowserNotOpened(KX::Scene* scene) {
    if (!scene) return;
    if (KX::SmartPtr<YesNoDialog> message = MapOverlay::ShowMessage(KX::utf8string("BROWSER_NOT_OPENED"), scene))
        scene->ShowDialog(KX::SmartPtr<KX::Dialog>(message.Get()));
}
