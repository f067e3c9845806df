// Loading a level file, and what the level does first with the description
// it was built from: its setup, its show-object keywords and the decision
// which described objects are shown.

#include "source/cm/level/LevelLoad.h"

#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/framework/Application.h"
#include "engine/io/Archive.h"
#include "engine/io/FileSystem.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableIterator.h"
#include "engine/script/LuaTableRef.h"
#include "source/cm/level/GameApp.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LevelHost.h"
#include "source/cm/level/View.h"

namespace {

// What a running level keeps in globals, cleared in this order.
constexpr const char* kLevelGlobals[] = {
    "levelDesc", "level", "animationsList", "taskSystem", "event",       "hints", "challengeBar",
    "hero",      "corra", "empat",          "cleaner",    "entertainer", "tray"};

// The level hooks a description may give as functions or as the names of
// functions.
constexpr const char* kLevelHooks[] = {"onMouseDown", "onMouseUp", "onClick", "handleTrigger"};

bool IsInsideContent(const KX::utf8string& name) {
    if (KX::Archive::IsNameInside(name)) return true;
    KX_LOG_ERROR("The level file '%s' lies outside the game's content; no level is loaded", name.c_str());
    return false;
}

}  // namespace

void LoadLevelScript(const KX::utf8string& levelFile, const KX::utf8string& animationsFile) {
    KX::Application* app = GetApp();
    KX::LuaState* state = app ? app->GetLuaState().get() : nullptr;
    if (!state) return;
    KX::LuaVar globals = state->GetGlobals();
    for (const char* name : kLevelGlobals) globals[name].AssignNil();
    state->ReloadFiles();

    const bool inside = IsInsideContent(levelFile) && IsInsideContent(animationsFile);
    if (inside) state->DoFile(levelFile, -1.0f);

    KX::LuaVar list = state->NewTable();
    globals["animationsList"] = list;
    if (inside && app->FileExists(animationsFile)) {
        globals["animationsDesc"].AssignNil();
        state->DoFile(animationsFile, -1.0f);
        const KX::LuaVar descriptions = globals.Get("animationsDesc");
        for (KX::LuaTableIterator it(descriptions), end; descriptions.IsTable() && it != end; it.Next())
            list[list.GetLength() + 1] = it.Value();
    }

    KX::LuaVar levelDesc = globals.Get("levelDesc");
    if (levelDesc.IsTable()) levelDesc["levelFileName"] = KX::LuaVar::FromString(state, KX::GetFileBaseName(levelFile));
}

void Level::Setup(const KX::LuaVar& description) {
    const LevelHost::Place place = GetLevelHost().GetPlace();
    if (place.hasProfile) {
        const int index = place.hasEpisodes ? place.levelInShift : -1;
        const KX::utf8string keyword = KX::GetFileBaseName(place.levelFile);
        if (!keyword.IsEmpty()) AddShowObjectKeyword(keyword, index);
    }

    KX::Sprite::Setup(description);
    KX::iInputListener::Setup(description);
    // Only the level's own description gets here: a hook named by a string is
    // compiled from the game's level scripts, never from a profile.
    KX::LuaVar table = GetTable();
    for (const char* hook : kLevelHooks) table.CopyFunctionField(description, KX::utf8string(hook));
    description.TryGetString("layoutId", m_LayoutId);
    int penalty = m_GridPathTurnPenalty;
    if (description.TryGetInt("gridPathTuringPenalty", penalty)) m_GridPathTurnPenalty = penalty;

    if (m_View) m_View->SetPosition(KX::Pointf(0.0f, 0.0f));
    if (!m_Hints) {
        m_Hints = GetLevelHost().CreateHints();
        if (!m_Hints) return;
        AddChild(m_Hints.Get());
        if (KX::LuaState* state = table.GetState()) state->GetGlobals()["hints"] = m_Hints->GetTable();
    }
}

void Level::AddShowObjectKeyword(const KX::utf8string& keyword, int index) {
    if (keyword.Find(KX::utf8string("story"), 0) < 0 || index == 0) {
        m_ShowObjectKeywords.PushBack(keyword);
        return;
    }
    // A story part's objects are told apart by room and part: "room2" and 4
    // give "room2_4". Rooms past 9 lose their second digit; level data
    // relies on the five characters.
    const int room = keyword.Find(KX::utf8string("room"), 0);
    const KX::utf8string prefix = room >= 0 ? keyword.Substring(room, 5) : keyword.Substring(keyword.Length() - 1, 1);
    m_ShowObjectKeywords.PushBack(prefix + "_" + KX::IntToString(index));
}

bool Level::ShouldShowObject(const KX::LuaVar& description) const {
    const bool shown = !(description.Get("defaultShow") == KX::LuaVar::FromBool(description.GetState(), false));
    const KX::LuaVar exceptions = description.Get("showExceptions");
    if (!exceptions.IsTable()) return shown;
    for (KX::LuaTableIterator it(exceptions), end; it != end; it.Next()) {
        const KX::LuaVar value = it.Value();
        const KX::utf8string text = value.IsString() || value.IsNumber() ? value.AsString() : KX::utf8string();
        for (const KX::utf8string& keyword : m_ShowObjectKeywords) {
            if (keyword == text) return !shown;
        }
    }
    return shown;
}
