/*
 * Has the renderer create a pixel shader on the first load and holds it until Unload.
 */
#include "engine/io/ResourcePixelShader.h"

#include "engine/graphics/Renderer.h"
#include "engine/script/LuaObject.h"

namespace KX {

ResourcePixelShader::ResourcePixelShader(Renderer* renderer) : m_Renderer(renderer) {}

ResourcePixelShader::~ResourcePixelShader() = default;

void ResourcePixelShader::Setup(const LuaVar& description) {
    ResourceObject::Setup(description);
    description.TryGetString("entry", m_Entry);
    description.TryGetString("profile", m_Profile);
}

void ResourcePixelShader::Load(ResourceManager* /*manager*/) {
    if (!m_Shader) {
        if (m_Renderer) m_Shader = m_Renderer->CreatePixelShader(m_File);
        // A missing renderer and a failed creation end alike, with no shader and the status
        // kUnspecified. ResetLoadState still runs, so WasLoaded is true and the status alone tells
        // of the error.
        if (!m_Shader) SetStatus(kUnspecified);
    }
    ResetLoadState();
}

void ResourcePixelShader::Unload() {
    ResourceObject::Unload();
    m_Shader.reset();
}

bool ResourcePixelShader::IsSameFile(const ResourceObject& other) const {
    // The cast gives null for a resource of another kind, so one that merely shares the path does
    // not match.
    return dynamic_cast<const ResourcePixelShader*>(&other) && ResourceObject::IsSameFile(other);
}

void ResourcePixelShader::RegisterLuaClass(LuaState* state) {
    DefineLuaClass<ResourceObject>(state, "ResourcePixelShader", "ResourceObject");
}

}  // namespace KX
