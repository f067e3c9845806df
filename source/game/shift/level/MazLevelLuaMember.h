#pragma once
// One member of the script class "MazLevel": its kind, its script name and
// how it is bound (null while the operation behind it is not built).

#include "source/game/shift/level/MazLevel.h"

namespace KX {
template <class C>
class LuaClassBinder;
}

struct MazLevel::LuaMember {
    enum Kind { Getter, Setter, Method };
    using Bind = void (*)(KX::LuaClassBinder<MazLevel>& binder, Kind kind, const char* name);

    Kind kind;
    const char* name;
    Bind bind;
};
