#pragma once
// KX::GameSettings: the user's settings in one Lua table (the scripts'
// global `settings`), kept in "registry.lua" in the save folder as
// KX.registry = { ... } together with keys others store there (the device
// id). The file is read as data, never run, and written crash-safe.
//
// Crash guard: loading turns `shutdowncorrect` off in the file at once; only
// a normal shutdown turns it on again. A start that finds it off knows the
// last run did not end normally and leaves full-screen mode.

#include "engine/core/utf8string.h"
#include "engine/framework/iMessageListener.h"
#include "engine/script/LuaVar.h"

namespace KX {

class LuaState;

class GameSettings : public iMessageListener {
public:
    static constexpr const char* kFileName = "registry.lua";

    // The settings table with its defaults and their `volatile` marks.
    explicit GameSettings(LuaState* state);
    ~GameSettings() override;

    GameSettings(const GameSettings&) = delete;
    GameSettings& operator=(const GameSettings&) = delete;

    // Reads "registry.lua" into the settings, then runs the crash guard.
    void Load();
    // Writes every setting into "registry.lua", keeping the other keys there.
    // A setting that a script changed in KX.registry (and not in the
    // settings table) since the last load or save is taken over first, so
    // either way of changing a setting reaches the file.
    void Save();
    // Does not save.
    void SetFullscreen(bool fullscreen);
    // The window's full-screen change (514) is stored and saved at once.
    void OnMessage(const Message& message) override;

    double GetMusicVolume() const;
    double GetSoundVolume() const;
    // Empty when `language` is not a string.
    utf8string GetLanguage() const;

    // The table scripts see as `settings`.
    const LuaVar& GetTable() const { return m_Settings; }

    // Makes sure KX.registry is a table, then replaces it by the table that
    // "registry.lua" holds, when it holds one. A file that cannot be read is
    // moved aside, so the next write does not replace it.
    static void LoadRegistryFile(LuaState* state);
    // Writes KX.registry to "registry.lua" (scrambled, crash-safe).
    static bool WriteRegistryFile(LuaState* state);

private:
    // Settings whose value in KX.registry differs from the last load or
    // save, while the settings table still holds that value, take the
    // registry's value.
    void AdoptRegistryChanges(const LuaVar& registry);

    LuaVar m_Settings;
    // The settings as last loaded or saved.
    LuaVar m_Saved;
};

}  // namespace KX
