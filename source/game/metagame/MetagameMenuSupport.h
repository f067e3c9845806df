#pragma once
// What the decoration book's two halves (its pages and its purchase windows)
// share: the running game's scene, window and data, lenient reads of the
// catalogue, and the look of a bought decoration's button.

#include "engine/core/KXVector.h"
#include "engine/core/RefCount.h"
#include "engine/core/utf8string.h"
#include "engine/framework/GameNode.h"
#include "engine/math/Point_t.h"
#include "engine/script/LuaVar.h"

class Object;

namespace KX {
class Button;
class Scene;
class SceneManager;
}  // namespace KX

namespace MetagameMenuSupport {

KX::SceneManager* Scenes();
KX::Scene* ActiveScene();
// The window's size in units; (0, 0) without a window.
KX::Pointf UnitSize();
// The Lua global of that name; nil without a game.
KX::LuaVar GlobalTable(const char* name);
// The text of the id; the id itself without data.
KX::utf8string Text(const KX::utf8string& id);
// A number truncated toward zero; anything else 0.
int WholeNumber(const KX::LuaVar& value);
void PlaySound(const char* name);
// Whether one of the list's values, as text, is the name.
bool ListHolds(const KX::LuaVar& list, const KX::utf8string& name);
// A disabled button showing the image named like the decoration, unlit.
void ShowAsBought(KX::Button& button, const KX::utf8string& name);

KX::GameNode* FindNode(KX::GameNode* parent, const char* name);

// The descendant of that name and class; a missing one breaks the room,
// so it is logged.
template <class T>
T* FindRequired(KX::GameNode* parent, const char* name) {
    return dynamic_cast<T*>(FindNode(parent, name));
}

template <class T>
bool Contains(const KX::KXVector<KX::SmartPtr<T>>& list, const T* item) {
    for (const KX::SmartPtr<T>& element : list)
        if (element.Get() == item) return true;
    return false;
}

}  // namespace MetagameMenuSupport
