#pragma once
// The game window's size in units, as the view and overlay code lays out by
// it; (0, 0) without an application or a window.

#include "engine/framework/Application.h"
#include "engine/framework/GameWindowAbstract.h"
#include "engine/math/Point_t.h"
#include "source/cm/level/GameApp.h"

inline KX::Pointf GameWindowUnitSize() {
    KX::Application* app = GetApp();
    const KX::GameWindowAbstract* window = app ? app->GetGameWindow().get() : nullptr;
    if (!window) return KX::Pointf(0.0f, 0.0f);
    return KX::Pointf(window->GetUnitWidth(), window->GetUnitHeight());
}
