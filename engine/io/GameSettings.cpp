/*
 * Keeps three holders of the settings in step: the settings table, KX.registry in the Lua state,
 * and the file. Load brings the file into the registry, lays the registry over the defaults and
 * takes a snapshot. Save compares against that snapshot to see which side changed a value, rereads
 * the file, lays the registry and then the settings over it, and writes the result. Before the
 * first Load or Save there is no snapshot, and changes made in the registry are not adopted.
 */
#include "engine/io/GameSettings.h"

#include "engine/core/Log.h"
#include "engine/framework/Message.h"
#include "engine/framework/MessageTypes.h"
#include "engine/framework/TemplateMessageData.h"
#include "engine/io/SaveDataFile.h"
#include "engine/io/SaveFolder.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableIterator.h"

namespace KX {

namespace {

// Only the value member that kind selects is read; the other two are fillers.
struct DefaultSetting {
    const char* key;
    enum Kind { Boolean, Number, String } kind;
    bool boolean;
    double number;
    const char* text;
    bool isVolatile;  // belongs to this run only
};

// The settings as the constructor makes them, in order.
const DefaultSetting kDefaults[] = {
    {"fullscreen", DefaultSetting::Boolean, true, 0.0, nullptr, false},
    {"usehints", DefaultSetting::Boolean, true, 0.0, nullptr, false},
    {"customcursors", DefaultSetting::Boolean, true, 0.0, nullptr, false},
    {"soundvolume", DefaultSetting::Number, false, 1.0, nullptr, false},
    {"musicvolume", DefaultSetting::Number, false, 1.0, nullptr, false},
    {"onlinescores", DefaultSetting::Boolean, true, 0.0, nullptr, false},
    {"showmoregames", DefaultSetting::Boolean, true, 0.0, nullptr, true},
    {"showpromos", DefaultSetting::Boolean, true, 0.0, nullptr, true},
    {"moregamesurl", DefaultSetting::String, false, 0.0, "", true},
    {"shutdowncorrect", DefaultSetting::Boolean, true, 0.0, nullptr, false},
    {"language", DefaultSetting::String, false, 0.0, "", false},
};

// Copies with depth -1: nested tables are copied, never shared.
constexpr int kDeepCopy = -1;

// Gives the live KX.registry, replacing an entry that is not a table by a new one. Without an
// engine table the result is no table either, so callers test it. The state must not be null.
LuaVar RegistryOf(LuaState* state) {
    LuaVar engine = state->GetEngineTable();
    if (!engine.IsTable()) return LuaVar(state);
    if (!engine.Get("registry").IsTable()) engine["registry"].AssignNewTable();
    return engine.Get("registry");
}

}  // namespace

GameSettings::GameSettings(LuaState* state) : m_Settings(LuaVar::NewTableOn(state)) {
    if (!m_Settings.IsTable()) return;
    // One mark per setting, stored inside the settings table under "volatile". That makes the
    // marks a key of the table too, hence their own mark below.
    LuaVar marks = m_Settings.NewTable();
    for (const DefaultSetting& setting : kDefaults) {
        switch (setting.kind) {
            case DefaultSetting::Boolean: m_Settings[setting.key] = setting.boolean; break;
            case DefaultSetting::Number: m_Settings[setting.key] = setting.number; break;
            case DefaultSetting::String: m_Settings[setting.key] = setting.text; break;
        }
        marks[setting.key] = setting.isVolatile;
    }
    marks["volatile"] = true;
    m_Settings["volatile"] = marks;
}

GameSettings::~GameSettings() = default;

void GameSettings::LoadRegistryFile(LuaState* state) {
    if (!state) return;
    LuaVar engine = state->GetEngineTable();
    if (!engine.IsTable()) return;
    // Called for its side effect: KX.registry is a table from here on, even when there is no file
    // to load.
    RegistryOf(state);
    const utf8string path = SaveFolder::PathOf(utf8string(kFileName));
    if (path.IsEmpty()) return;
    LuaVar registry;
    // Puts a different table in place instead of filling the old one. A LuaVar taken earlier keeps
    // the old content, which Save relies on.
    if (SaveDataFile::ReadOrMoveAside(state, path, utf8string("KX.registry"), registry) == SaveDataFile::Status::Loaded)
        engine["registry"] = registry;
}

bool GameSettings::WriteRegistryFile(LuaState* state) {
    if (!state) return false;
    const utf8string path = SaveFolder::PathOf(utf8string(kFileName));
    if (path.IsEmpty()) {
        KX_LOG_WARNING("There is no save folder: the settings are not saved");
        return false;
    }
    return SaveDataFile::Write(state, RegistryOf(state), utf8string("KX.registry"), path, true);
}

void GameSettings::Load() {
    LuaState* state = m_Settings.GetState();
    if (!state || !m_Settings.IsTable()) return;
    LoadRegistryFile(state);
    const LuaVar registry = state->GetEngineTable().Get("registry");
    // Settings the file lacks keep their defaults. Keys that others store in the registry are
    // copied into the settings as well.
    for (LuaTableIterator it(registry), end; registry.IsTable() && it != end; it.Next())
        LuaTableRef(m_Settings, it.Key()).AssignCopy(it.Value(), kDeepCopy, false, false);

    // Must come before the crash guard. Save then finds `shutdowncorrect` true in both registry
    // and snapshot and leaves the new false alone; a snapshot taken afterwards would hold false,
    // make the registry's true look like a script's change, and undo the guard.
    m_Saved = m_Settings.Copy(kDeepCopy);

    // The default is true, so a first start without a file passes as a normal one. The other
    // branch writes nothing: windowed mode reaches the file with the next Save.
    if (m_Settings.Get("shutdowncorrect").AsBool()) {
        m_Settings["shutdowncorrect"] = false;
        Save();
    } else {
        m_Settings["fullscreen"] = false;
    }
}

void GameSettings::AdoptRegistryChanges(const LuaVar& registry) {
    if (!registry.IsTable() || !m_Saved.IsTable()) return;
    for (LuaTableIterator it(m_Settings), end; it != end; it.Next()) {
        const LuaVar key = it.Key();
        const LuaVar written = LuaTableRef(registry, key).Value();
        const LuaVar saved = LuaTableRef(m_Saved, key).Value();
        // Tables are copies on every side, so they never compare equal.
        if (written.IsNil() || written.IsTable() || written == saved) continue;
        // With 1.0 saved and 0.5 written to the registry, a settings value still at 1.0 becomes
        // 0.5; one already moved to 0.8 stays. Lua allows this assignment during the traversal
        // because the key already exists.
        if (it.Value() == saved) LuaTableRef(m_Settings, key).AssignCopy(written, kDeepCopy, false, false);
    }
}

void GameSettings::Save() {
    LuaState* state = m_Settings.GetState();
    if (!state || !m_Settings.IsTable()) return;
    // What this run wrote into KX.registry is newer than the file.
    const LuaVar inMemory = RegistryOf(state);
    AdoptRegistryChanges(inMemory);
    LoadRegistryFile(state);
    LuaVar registry = RegistryOf(state);
    if (!registry.IsTable()) return;
    // Both are the same table when no file was loaded, and there is nothing to merge. Otherwise
    // later copies win: file first, then this run's registry, then the settings.
    if (inMemory.IsTable() && !(registry == inMemory))
        for (LuaTableIterator it(inMemory), end; it != end; it.Next())
            LuaTableRef(registry, it.Key()).AssignCopy(it.Value(), kDeepCopy, false, false);
    for (LuaTableIterator it(m_Settings), end; it != end; it.Next())
        LuaTableRef(registry, it.Key()).AssignCopy(it.Value(), kDeepCopy, false, false);
    WriteRegistryFile(state);
    // The registry now agrees with the settings, so this is the right baseline for the next Save
    // whether or not the file could be written.
    m_Saved = m_Settings.Copy(kDeepCopy);
}

void GameSettings::SetFullscreen(bool fullscreen) {
    if (m_Settings.IsTable()) m_Settings["fullscreen"] = fullscreen;
}

void GameSettings::OnMessage(const Message& message) {
    if (message.type != eMsgFullscreenChanged) return;
    const std::shared_ptr<TemplateMessageData<bool>> payload = message.GetData<TemplateMessageData<bool>>();
    // Without a bool payload the new mode is unknown, so nothing is stored.
    if (!payload) return;
    SetFullscreen(payload->value);
    Save();
}

double GameSettings::GetMusicVolume() const { return m_Settings.Get("musicvolume").AsNumber(); }
double GameSettings::GetSoundVolume() const { return m_Settings.Get("soundvolume").AsNumber(); }

utf8string GameSettings::GetLanguage() const {
    utf8string language;
    m_Settings.Get("language").TryToString(language);
    return language;
}

}  // namespace KX
