#pragma once
// Trigger: one entry of the level's timed schedule. It is due once the level
// clock reaches its time plus its offset; the offset only moves the firing,
// never the schedule.

#include <cstdint>

#include "engine/core/BaseObject.h"
#include "engine/core/utf8string.h"
#include "engine/script/LuaVar.h"

class Trigger : public KX::BaseObject {
public:
    Trigger(const KX::utf8string& name, int32_t time, int32_t offset, const KX::LuaVar& params);
    ~Trigger() override;

    const KX::utf8string& GetName() const { return m_Name; }
    int32_t GetTime() const { return m_Time; }
    int32_t GetOffset() const { return m_Offset; }
    // The whole entry, handed to the level script when the trigger fires.
    const KX::LuaVar& GetParams() const { return m_Params; }
    // Whether a level clock of elapsedMs has reached time plus offset.
    bool IsDue(float elapsedMs) const;

private:
    KX::utf8string m_Name;
    int32_t m_Time = 0;
    int32_t m_Offset = 0;
    KX::LuaVar m_Params;
};
