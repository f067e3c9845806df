#pragma once
// What the resource manager and its resources reach of the application: its
// archives, its Lua state, its object factory, its renderer, sound and particle
// managers, the folder where its content was found, and where the size the art
// was made for is recorded. The application fills these as it creates its
// managers; tests fill them with their own. A missing service makes the
// resources that need it fail with a status.

#include <functional>
#include <memory>

#include "engine/core/utf8string.h"

namespace KX {

class ArchiveManager;
class LuaState;
class ObjectFactory;
class ParticleManager;
class Renderer;
class SoundManager;

struct ResourceServices {
    ArchiveManager* archives = nullptr;
    LuaState* luaState = nullptr;
    ObjectFactory* objectFactory = nullptr;
    Renderer* renderer = nullptr;
    SoundManager* soundManager = nullptr;
    std::weak_ptr<ParticleManager> particleManager;
    // Made current while a resource without a working folder of its own loads;
    // empty leaves the current directory alone.
    utf8string workingDirectory;
    // KX::Application::SetBuiltForSize (width, height).
    std::function<void(int, int)> setBuiltForSize;
};

}  // namespace KX
