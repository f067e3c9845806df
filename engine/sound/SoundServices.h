#pragma once
// What the sound classes ask of the rest of the engine, in one place: the
// application's sound manager, its sound resources, its data files and the
// state of its game window. The application fills these when its
// "SoundManager" command runs; tests fill them with their own. An empty
// service answers as if there were no application: no manager, no sound, no
// file, and a window that is not active.

#include <functional>
#include <memory>

#include "engine/core/utf8string.h"

namespace KX {

class Application;
class ArchiveFile;
class Sound;
class SoundManager;

struct SoundServices {
    std::function<SoundManager*(Application*)> getSoundManager;
    // KX::ResourceManager::GetSound: a name joined with its section.
    std::function<std::shared_ptr<Sound>(Application*, const utf8string&)> getSound;
    // KX::OpenDataFile: packs and folders of the application.
    std::function<std::shared_ptr<ArchiveFile>(Application*, const utf8string&)> openDataFile;
    // True when the application has a game window that is active and not
    // minimised.
    std::function<bool(Application*)> isWindowActive;
    // KX::GameWindowAbstract::GetUnitWidth; 0 without a window.
    std::function<float(Application*)> getUnitWidth;
};

void SetSoundServices(const SoundServices& services);
const SoundServices& GetSoundServices();

SoundManager* GetSoundManagerOf(Application* application);
std::shared_ptr<Sound> GetSoundResource(Application* application, const utf8string& name);
std::shared_ptr<ArchiveFile> OpenSoundDataFile(Application* application, const utf8string& name);
bool IsGameWindowActive(Application* application);
float GetGameWindowUnitWidth(Application* application);

}  // namespace KX
