#pragma once

// Images and image frames as scripts see them: light userdata. Those handed
// to scripts are remembered (weakly), so a light userdata that comes back is
// turned into an image or frame only when it is one that was handed out and
// is still alive; any other pointer is never followed.

#include <memory>

#include "engine/core/utf8string.h"
#include "engine/script/LuaVar.h"

namespace KX {

class Image;
class ImageFrame;
class LuaState;

namespace SpriteLua {

// What a Lua value holds where an engine object is expected.
enum class ObjectValue {
    kNone,   // not a light userdata, nor a table whose "__cpp" is one
    kNull,   // the null pointer
    kFound,  // an object of the asked type
    kOther,  // a pointer, but not to a live object of the asked type
};

// The object as a light userdata on the state (nil for none).
LuaVar ImageToLua(LuaState* state, const std::shared_ptr<Image>& image);
LuaVar FrameToLua(LuaState* state, const std::shared_ptr<ImageFrame>& frame);

ObjectValue ImageFromLua(const LuaVar& value, std::shared_ptr<Image>& out);
ObjectValue FrameFromLua(const LuaVar& value, std::shared_ptr<ImageFrame>& out);

// The image resource of a "name" or "name:section"; empty when there is none.
std::shared_ptr<Image> FindImageResource(const utf8string& name);

}  // namespace SpriteLua
}  // namespace KX
