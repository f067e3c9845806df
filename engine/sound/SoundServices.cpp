/*
 * Keeps one process-wide set of service functions and forwards each query to it. SetSoundServices
 * replaces the whole set, so a function left empty in the new one makes its query return the
 * fallback: null, false or 0.
 */
#include "engine/sound/SoundServices.h"

namespace KX {

namespace {
// Built on first use, so callers do not depend on the initialisation order of other static
// objects.
SoundServices& Services() {
    static SoundServices services;
    return services;
}
}  // namespace

void SetSoundServices(const SoundServices& services) { Services() = services; }
const SoundServices& GetSoundServices() { return Services(); }

SoundManager* GetSoundManagerOf(Application* application) {
    const SoundServices& s = Services();
    return s.getSoundManager ? s.getSoundManager(application) : nullptr;
}

std::shared_ptr<Sound> GetSoundResource(Application* application, const utf8string& name) {
    const SoundServices& s = Services();
    return s.getSound ? s.getSound(application, name) : nullptr;
}

std::shared_ptr<ArchiveFile> OpenSoundDataFile(Application* application, const utf8string& name) {
    const SoundServices& s = Services();
    return s.openDataFile ? s.openDataFile(application, name) : nullptr;
}

bool IsGameWindowActive(Application* application) {
    const SoundServices& s = Services();
    return s.isWindowActive && s.isWindowActive(application);
}

float GetGameWindowUnitWidth(Application* application) {
    const SoundServices& s = Services();
    return s.getUnitWidth ? s.getUnitWidth(application) : 0.0f;
}

}  // namespace KX
