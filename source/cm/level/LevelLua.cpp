// The Lua class "Level" (base "Sprite"): the properties and methods scripts
// reach through the global "level".

#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/Sprite.h"
#include "source/cm/actors/Character.h"
#include "source/cm/feedback/FloaterLayer.h"
#include "source/cm/level/Event.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/level/TriggerSystem.h"
#include "source/cm/objects/Object.h"
#include "source/cm/objects/QueueStation.h"
#include "source/cm/objects/Station.h"

// Creates the class table and then has RegisterLuaMethods fill it. A null state registers nothing.
void Level::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    // The base is given twice, as the C++ type and as its Lua name; the two must name the same
    // class for inherited members to resolve.
    KX::LuaVar classTable = KX::DefineLuaClass<KX::Sprite>(state, "Level", "Sprite");
    RegisterLuaMethods(classTable);
}

// Binds each script name to a small lambda whose first parameter is usually the level. Being
// written inside a member function, the lambdas have the class's own access and can read and write
// its fields directly, so a renamed field must be followed here while the script name stays.
void Level::RegisterLuaMethods(KX::LuaVar& classTable) {
    KX::LuaState* state = classTable.GetState();
    if (!state) return;
    using L = Level;
    using Text = const KX::utf8string&;
    // One binder serves the three chains below: properties scripts read, properties they write,
    // and methods they call.
    KX::LuaClassBinder<Level> bind(state, classTable);
    // The object getters state KX::LuaObject* as their return type, so layers, the event and game
    // objects all reach the binder as one type; an empty pointer is passed on as null. Names
    // without a setter in the next chain, such as elapsedTime or mouseOverObject, are given no way
    // to be written here. Note that isPaused reports IsSuspended(), and elapsedTimeFraction is
    // asked of the level at each read instead of being read from a field.
    bind.Getter("gameLayer", [](L* l) -> KX::LuaObject* { return l->m_GameLayer.Get(); })
        .Getter("event", [](L* l) -> KX::LuaObject* { return l->m_Event.get(); })
        .Getter("isGamePlayLevel", [](L* l) { return l->m_IsGamePlayLevel; })
        .Getter("selectedObject", [](L* l) -> KX::LuaObject* { return l->m_SelectedObject.Get(); })
        .Getter("elapsedTime", [](L* l) { return l->m_ElapsedTime; })
        .Getter("levelDuration", [](L* l) { return l->m_LevelDuration; })
        .Getter("elapsedTimeFraction", [](L* l) { return l->GetElapsedTimeFraction(); })
        .Getter("music", [](L* l) { return l->m_Music; })
        .Getter("musicMood", [](L* l) { return l->m_MusicMood; })
        .Getter("quickFade", [](L* l) { return l->m_QuickFade; })
        .Getter("systemLayer", [](L* l) -> KX::LuaObject* { return l->m_SystemLayer.Get(); })
        .Getter("topLayer", [](L* l) -> KX::LuaObject* { return l->m_TopLayer.Get(); })
        .Getter("floaterLayer", [](L* l) -> KX::LuaObject* { return l->m_FloaterLayer.Get(); })
        .Getter("needsToAddLevelTime", [](L* l) { return l->NeedsToAddLevelTime(); })
        .Getter("isPlaying", [](L* l) { return l->IsPlaying(); })
        .Getter("defaultSection", [](L* l) { return l->GetDefaultSection(); })
        .Getter("iconSection", [](L* l) { return l->GetIconSection(); })
        .Getter("mouseOverObject", [](L* l) -> KX::LuaObject* { return l->m_MouseOverObject.Get(); })
        .Getter("triggerSystem", [](L* l) -> KX::LuaObject* { return l->m_TriggerSystem.Get(); })
        .Getter("isPaused", [](L* l) { return l->IsSuspended(); });
    // The setters for timerActive, allowSkipButton and gridPathTuringPenalty have no getter above.
    // Assigning music only stores the text, while musicMood goes through SetMusicMood. Assigning
    // selectedObject goes through SetSelectedObject, so nil clears the selection without touching
    // the controller's selected flag; scripts that want the flag off call resetSelectedObject or
    // cancelSelectedObject. The spelling gridPathTuringPenalty is the key that Level::Setup reads
    // from a description as well, so changing it in one place would split the two.
    bind.Setter("timerActive", [](L* l, bool active) { l->SetTimerActive(active); })
        .Setter("allowSkipButton", [](L* l, bool allow) { l->m_AllowSkipButton = allow; })
        .Setter("isGamePlayLevel", [](L* l, bool gameplay) { l->m_IsGamePlayLevel = gameplay; })
        .Setter("selectedObject", [](L* l, const KX::LuaVar& object) { l->SetSelectedObject(object); })
        .Setter("music", [](L* l, Text music) { l->m_Music = music; })
        .Setter("musicMood", [](L* l, Text mood) { l->SetMusicMood(mood); })
        .Setter("quickFade", [](L* l, bool quick) { l->m_QuickFade = quick; })
        .Setter("gridPathTuringPenalty", [](L* l, int penalty) { l->m_GridPathTurnPenalty = penalty; });
    // onMouseDown, onMouseUp, onClick and handleTrigger are also the hooks that Level::Setup
    // copies from a description, so these names must match its list. For addShowObjectKeyword the
    // index matters only when the keyword contains "story" and the index is not 0: "story_room2"
    // with 4 is stored as "room2_4", with 0 as "story_room2". The lookups return null when the
    // level's own lookup does. Two entries do not use a level: targetToWorldPos takes the target
    // as its first parameter, and fadeMusic ignores the level it receives.
    bind.Method("incPaused", [](L* l) { l->IncPaused(); })
        .Method("decPaused", [](L* l) { l->DecPaused(); })
        .Method("onMouseDown", [](L* l, Object* object) { return l->OnMouseDown(object); })
        .Method("onMouseUp", [](L* l, Object* object) { return l->OnMouseUp(object); })
        .Method("onClick", [](L* l, Object* object) { return l->OnClick(object); })
        .Method("onMessageClick",
                [](L* l, Text first, Text second, Object* object) { return l->OnMessageClick(first, second, object); })
        .Method("handleTrigger",
                [](L* l, Text name, const KX::LuaVar& parameters) { return l->HandleTrigger(name, parameters); })
        .Method("resetSelectedObject", [](L* l) { l->ResetSelectedObject(); })
        .Method("cancelSelectedObject", [](L* l) { l->CancelSelectedObject(); })
        .Method("addShowObjectKeyword", [](L* l, Text keyword, int index) { l->AddShowObjectKeyword(keyword, index); })
        .Method("getObject", [](L* l, Text name) -> KX::LuaObject* { return l->GetObject(name); })
        .Method("getStation", [](L* l, Text name) -> KX::LuaObject* { return l->GetStation(name); })
        .Method("getSpriteExt", [](L* l, Text name) -> KX::LuaObject* { return l->GetSpriteExt(name); })
        .Method("getCharacter", [](L* l, Text name) -> KX::LuaObject* { return l->GetCharacter(name); })
        .Method("getQueueStation", [](L* l, Text name) -> KX::LuaObject* { return l->GetQueueStation(name); })
        .Method("add", [](L* l, const KX::LuaVar& description) -> KX::LuaObject* { return l->Add(description).Get(); })
        .Method("startStory", [](L* l, bool a, bool b, bool c) { l->StartStory(a, b, c); })
        .Method("endStory", [](L* l, bool a, bool b) { l->EndStory(a, b); })
        .Method("endStoryTaskStart", [](L* l, Text name, bool flag) { l->EndStoryTaskStart(name, flag); })
        .Method("addResetElement",
                [](L* l, Text actor, Text field, float value) { l->AddResetElement(actor, field, value); })
        .Method("addResetElementString",
                [](L* l, Text actor, Text field, Text value) { l->AddResetElementString(actor, field, value); })
        .Method("startStoryTaskStart", [](L* l, Text name) { l->StartStoryTaskStart(name); })
        .Method("getPointInMask", [](L* l, Text mask) { return l->GetPointInMask(mask); })
        .Method("getCharacters", [](L* l) { return l->LuaGetCharacters(); })
        .Method("getObjects", [](L* l) { return l->LuaGetObjects(); })
        .Method("getSpriteExts", [](L* l) { return l->LuaGetSpriteExts(); })
        .Method("canWalkFromTo",
                [](L* l, const KX::LuaVar& from, const KX::LuaVar& to) { return l->CanWalkFromTo(from, to); })
        .Method("canWalkTo", [](L* l, const KX::LuaVar& target) { return l->CanWalkTo(target); })
        .Method("calcValue", [](L* l, const KX::LuaVar& argument) { return l->LuaCalcValue(argument); })
        .Method("calcValueI", [](L* l, const KX::LuaVar& argument) { return l->LuaCalcValueI(argument); })
        .Method("targetToWorldPos", [](const KX::LuaVar& target) { return TargetToWorldPos(target); })
        .Method("hasResource", [](L* l, Text name, Text section) { return l->HasResource(name, section); })
        .Method("setMusicAndMood", [](L* l, const KX::LuaVar& value) { l->SetMusicAndMood(value); })
        .Method("pauseMusic", [](L* l, bool paused) { l->PauseMusic(paused); })
        .Method("fadeMusic", [](L*, const KX::LuaVar& value) { FadeMusic(value); });
}
