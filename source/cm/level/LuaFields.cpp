/*
 * Sends the typed reads through TableField, which turns a value that is no table into nil, so a
 * missing table and a missing field end in the same default.
 */
#include "source/cm/level/LuaFields.h"

#include "engine/core/NumberFormat.h"

KX::LuaVar TableField(const KX::LuaVar& table, const char* key) {
    return table.IsTable() ? table.Get(key) : KX::LuaVar();
}

bool ReadIntField(const KX::LuaVar& table, const char* key, int32_t& out, int32_t defaultValue) {
    const KX::LuaVar value = TableField(table, key);
    // out is written on both paths; a fraction is cut off, so 2.9 gives 2.
    out = value.IsNumber() ? KX::TruncateToInt(value.ToNumber()) : defaultValue;
    return value.IsNumber();
}

float NumberField(const KX::LuaVar& table, const char* key) {
    return static_cast<float>(TableField(table, key).ToNumberOrZero());
}

KX::utf8string TextField(const KX::LuaVar& table, const char* key, const char* defaultText) {
    const KX::LuaVar value = TableField(table, key);
    return value.IsString() ? value.ToString() : KX::utf8string(defaultText);
}
