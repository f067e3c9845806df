#pragma once
// The base of every loadable resource: one named piece of content (an image,
// a font, a hit mask, a particle library, a shader, a sound or a music
// stream) made by the object factory from one entry of a compiled resource
// list. It keeps its description, whether it is loading or was loaded, and the
// status of its last load. The resource manager loads a resource when it is
// first asked for and unloads it when memory is trimmed.
//
// A failed load leaves a status other than -1 and is not retried until the
// resource is unloaded.

#include <map>
#include <memory>
#include <tuple>

#include "engine/core/BaseObject.h"
#include "engine/core/KXVector.h"
#include "engine/core/SharedFactory.h"
#include "engine/core/ToStringable.h"
#include "engine/core/utf8string.h"
#include "engine/script/LuaVar.h"

namespace KX {

class LuaState;
class ResourceManager;

class ResourceObject : public BaseObject, public ToStringable {
public:
    enum Status : int {
        kNoError = -1,
        kUnspecified = 0,
        kOutOfMemory = 1,
        kPrerequisitesMissing = 2,
        kFileNotFound = 3,
        kFileNameEmpty = 4,
        kInvalidFormat = 5,
        kSubResourceFailed = 6,
        kTooBig = 7,
    };

    ResourceObject();
    // The file is kept in its normalised relative form.
    explicit ResourceObject(const utf8string& file);
    ~ResourceObject() override;
    ResourceObject(const ResourceObject&) = delete;
    ResourceObject& operator=(const ResourceObject&) = delete;

    // Reads "id" (with the "=layer" marker), "workDir", "class" and "file", and
    // keeps every key of the description among the properties.
    virtual void Setup(const LuaVar& description);
    virtual void PostSetup() {}
    // The kind's loading; the manager (which may be null in tests) gives the
    // application's services. Called by the resource manager only.
    virtual void Load(ResourceManager* manager) = 0;
    // Forgets the load: not loaded, status -1. Kinds then drop their object.
    virtual void Unload();
    virtual bool IsSameFile(const ResourceObject& other) const;
    virtual KXVector<utf8string> GetFileNames() const;
    // Whether the kind holds its object (which says nothing about errors).
    virtual bool IsLoaded() const = 0;
    // "\"file\"", then " Loaded." and " Error: <text> [<code>]" as they apply.
    virtual utf8string GetStatusText() const;
    // Loading is over and was done.
    virtual void ResetLoadState();
    virtual void SetStatus(int code);

    // The text of a status code ("Unknown." for codes outside the table).
    static const char* StatusText(int code);
    // The Lua class "ResourceObject", without a base.
    static void RegisterLuaClass(LuaState* state);

    const utf8string& GetName() const { return m_Name; }
    const utf8string& GetFile() const { return m_File; }
    const utf8string& GetWorkDir() const { return m_WorkDir; }
    const utf8string& GetClassName() const { return m_ClassName; }
    bool IsLoading() const { return m_Loading; }
    void SetLoading(bool loading) { m_Loading = loading; }
    bool WasLoaded() const { return m_Loaded; }
    int GetStatus() const { return m_Status; }
    bool IsLayer() const { return m_Layer; }
    const std::map<utf8string, LuaVar>& GetProperties() const { return m_Properties; }
    // The stored value of a description key; an unbound var when there is none.
    LuaVar GetProperty(const utf8string& key) const;

protected:
    utf8string m_Name;
    utf8string m_File;
    utf8string m_WorkDir;
    bool m_Loading = false;
    bool m_Loaded = false;
    int m_Status = kNoError;
    utf8string m_ClassName;
    bool m_Layer = false;
    std::map<utf8string, LuaVar> m_Properties;
};

// The factory of a resource kind T constructed with the given arguments (the
// renderer, the sound manager or nothing): construct, wrap in a shared
// pointer, Setup with the description, then PostSetup.
template <class T, class... Args>
class ResourceFactoryFor : public SharedFactory {
public:
    explicit ResourceFactoryFor(Args... args) : m_Arguments(args...) {}
    void RegisterLuaClass(LuaState* state) override { T::RegisterLuaClass(state); }
    std::shared_ptr<BaseObject> Create(const LuaVar& description) override {
        std::shared_ptr<T> resource =
            std::apply([](Args... args) { return std::make_shared<T>(args...); }, m_Arguments);
        resource->Setup(description);
        resource->PostSetup();
        return resource;
    }

private:
    std::tuple<Args...> m_Arguments;
};

}  // namespace KX
