#pragma once
// The whole Lua binding in one include.

#include "engine/script/LuaDataChunk.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaPush.h"
#include "engine/script/LuaStackGuard.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableIterator.h"
#include "engine/script/LuaTableRef.h"
#include "engine/script/LuaVar.h"
#include "engine/script/LuaWrapper.h"
