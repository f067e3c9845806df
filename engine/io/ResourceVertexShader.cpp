/*
 * Asks the renderer for a vertex shader made from the resource's file and keeps the reference
 * until Unload. That reference is also the loaded flag, so a failed creation leaves the resource
 * not loaded.
 */
#include "engine/io/ResourceVertexShader.h"

#include "engine/graphics/Renderer.h"
#include "engine/script/LuaObject.h"

namespace KX {

ResourceVertexShader::ResourceVertexShader(Renderer* renderer) : m_Renderer(renderer) {}

ResourceVertexShader::~ResourceVertexShader() = default;

void ResourceVertexShader::Setup(const LuaVar& description) {
    ResourceObject::Setup(description);
    description.TryGetString("entry", m_Entry);
    description.TryGetString("profile", m_Profile);
}

void ResourceVertexShader::Load(ResourceManager* /*manager*/) {
    // A shader already held is kept, so a second Load creates nothing. A null renderer ends in the
    // same failure status as a file the renderer makes no shader from.
    if (!m_Shader) {
        if (m_Renderer) m_Shader = m_Renderer->CreateVertexShader(m_File);
        if (!m_Shader) SetStatus(kUnspecified);
    }
    ResetLoadState();
}

void ResourceVertexShader::Unload() {
    ResourceObject::Unload();
    m_Shader.reset();
}

bool ResourceVertexShader::IsSameFile(const ResourceObject& other) const {
    // The pointer cast gives null for other resource types, so the file comparison is skipped for
    // them.
    return dynamic_cast<const ResourceVertexShader*>(&other) && ResourceObject::IsSameFile(other);
}

void ResourceVertexShader::RegisterLuaClass(LuaState* state) {
    DefineLuaClass<ResourceObject>(state, "ResourceVertexShader", "ResourceObject");
}

}  // namespace KX
