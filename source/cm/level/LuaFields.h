#pragma once
// Reading one field of a script table with a default: descriptions and
// settings come from content, so a missing table or a mistyped field falls
// back quietly to the default.

#include <cstdint>

#include "engine/core/utf8string.h"
#include "engine/script/LuaVar.h"

// The field of a table; nil when the value is no table.
KX::LuaVar TableField(const KX::LuaVar& table, const char* key);
// out = the field truncated when it is a number, else the default; true for a number.
bool ReadIntField(const KX::LuaVar& table, const char* key, int32_t& out, int32_t defaultValue);
// The field as a number; 0 when the table is none or the field no number.
float NumberField(const KX::LuaVar& table, const char* key);
// The field when it holds text; the default otherwise.
KX::utf8string TextField(const KX::LuaVar& table, const char* key, const char* defaultText = "");
