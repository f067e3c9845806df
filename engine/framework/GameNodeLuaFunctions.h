#pragma once

#include "engine/math/Point_t.h"
#include "engine/script/LuaVar.h"

namespace KX {

class GameNode;
class Modifier;

// The native functions behind the node methods that navigate and rearrange
// the tree, convert points and build animation sequences. Each takes the node
// the method was called on first; a call without a usable self or required
// argument changes nothing and returns nil.
namespace NodeLua {

GameNode* NewChild(GameNode* self, const LuaVar& description);
GameNode* AddChild(GameNode* self, const LuaVar& nodeOrDescription);
void BecomeChildOf(GameNode* self, GameNode* parent);
void BringToFront(GameNode* self);
void SendToBack(GameNode* self);
void MoveBehind(GameNode* self, GameNode* sibling);
void MoveInFrontOf(GameNode* self, GameNode* sibling);
void Remove(GameNode* self);
GameNode* FirstChild(GameNode* self);
GameNode* GetChild(GameNode* self, const LuaVar& key);
Pointf GetLocation(GameNode* self);
void SetLocation(GameNode* self, const LuaVar& point);
Pointf GetScreenLocation(GameNode* self);
Pointf ToGlobal(GameNode* self, float x, float y);
Pointf ToLocal(GameNode* self, float x, float y);
Pointf ToNodeGlobal(GameNode* self, float x, float y);
Pointf ToNodeLocal(GameNode* self, float x, float y);

// Animation blocks on the global animation tree.
Modifier* BeginAnimation(GameNode* self, const LuaVar& description);
void BeginSimultaneousAnimation(GameNode* self);
void EndSimultaneousAnimation(GameNode* self);
void AddSequentialAnimation(GameNode* self, int position, const LuaVar& description);
void CancelAnimations(GameNode* self, const LuaVar& which);
void RemoveAllModifiers(GameNode* self);

}  // namespace NodeLua
}  // namespace KX
