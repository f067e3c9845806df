/*
 * Keeps the application pointer without owning it; nothing here deletes it.
 */
#include "source/cm/level/GameApp.h"

namespace {

KX::Application* g_App = nullptr;

}  // namespace

KX::Application* GetApp() { return g_App; }

void SetApp(KX::Application* application) { g_App = application; }
