#pragma once
// A vertex shader resource ("VertexShader"): a shader the renderer makes from
// the resource's file. "entry" and "profile" are kept for shader compilers.
// The OpenGL renderer makes no shader from a file, so these never load there.

#include "engine/graphics/RenderState.h"
#include "engine/io/ResourceObject.h"

namespace KX {

class Renderer;

class ResourceVertexShader : public ResourceObject {
public:
    explicit ResourceVertexShader(Renderer* renderer);
    ~ResourceVertexShader() override;

    void Setup(const LuaVar& description) override;
    void Load(ResourceManager* manager) override;
    void Unload() override;
    bool IsLoaded() const override { return m_Shader != nullptr; }
    // Only another vertex shader resource can name the same file.
    bool IsSameFile(const ResourceObject& other) const override;

    const ShaderRef& GetShader() const { return m_Shader; }
    const utf8string& GetEntry() const { return m_Entry; }
    const utf8string& GetProfile() const { return m_Profile; }

    static void RegisterLuaClass(LuaState* state);

    class ResourceVertexShaderFactory;

private:
    Renderer* m_Renderer;
    ShaderRef m_Shader;
    utf8string m_Entry{"main"};
    utf8string m_Profile{"ps_2_0"};
};

class ResourceVertexShader::ResourceVertexShaderFactory : public ResourceFactoryFor<ResourceVertexShader, Renderer*> {
public:
    using ResourceFactoryFor::ResourceFactoryFor;
};

}  // namespace KX
