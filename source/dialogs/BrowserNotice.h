#pragma once
// The player's word that a page of ours could not be shown: no web browser
// was started for it. Every button that opens a page says so, rather than
// look as though it did nothing.

namespace KX {
class Scene;
}  // namespace KX

// Shows the message "BROWSER_NOT_OPENED" in the scene; nothing without one.
void ShowBrowserNotOpened(KX::Scene* scene);
