#pragma once
// The player's word that a page of ours could not be shown: no web browser
// was started for it. Every button that opens a page says so, rather than
// look as though it did nothing.

#include "engine/core/utf8string.h"

namespace KX {
class Scene;
}  // namespace KX

// Shows the message "BROWSER_NOT_OPENED" in the scene; nothing without one.
void ShowBrowserNotOpened(KX::Scene* scene);

// Opens a page of our site (`KX::Application::OpenInBrowser`, no
// replacements) and, when no browser was started for it, says so in the
// scene. Nothing without an application.
void OpenSitePage(KX::Scene* scene, const char* addressGlobal, const char* pageKind,
                  const KX::utf8string& itemId = KX::utf8string());
