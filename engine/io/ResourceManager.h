#pragma once
// The one place where content is asked for by name. At start-up it runs the
// compiled resource lists (Lua files that define a global table
// `resourceList`), makes a resource for every usable entry through the object
// factory and files it into named sections; it collects the scripts to run
// automatically and reads the global `sectionsMapping`. Afterwards it answers
// requests such as "dialog_show:default" by finding the resource, loading it
// on first use, and handing out the engine object. It trims memory by
// unloading sections (fonts and masks stay) and can read everything again.
//
// Requests: a name, or a name, ":" and a section; a font request may end in
// "@" and a size ("main_font:fonts@24").

#include <map>
#include <memory>

#include "engine/core/KXVector.h"
#include "engine/core/utf8string.h"
#include "engine/framework/iMessageListener.h"
#include "engine/io/ResourceLoader.h"
#include "engine/io/ResourceServices.h"
#include "engine/script/LuaVar.h"

namespace KX {

class Application;
class Font;
class Image;
class Mask;
class ParticleLibrary;
class ResourceObject;
class ResourceSection;
class Sound;
class SoundStream;
struct DownloadInfo;

class ResourceManager : public iMessageListener {
public:
    // Messages that make the manager trim its memory.
    static constexpr int kTrimMessages[] = {527, 528};
    static constexpr int kDefaultExeOrder = 9999;

    explicit ResourceManager(Application* application, const ResourceServices& services = ResourceServices());
    ~ResourceManager() override;
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    // 527 and 528 trim memory; every other message is ignored.
    void OnMessage(const Message& message) override;
    // Runs every list file in order and files the resources they describe.
    virtual void LoadResourceLists();

    // --- start-up ---
    void AddResourceListFile(const utf8string& fileName);
    void SetSku(const utf8string& sku) { m_Sku = sku; }
    void ReadSectionsMapping();
    // The collected scripts by "exeOrder" (ascending, 9999 when missing).
    void RunAutoRunScripts();

    // --- requests ---
    // Without loading; empty when nothing matches.
    std::shared_ptr<ResourceObject> FindResource(const utf8string& name) const;
    // Found and loaded; empty when missing or when its load failed.
    std::shared_ptr<ResourceObject> GetLoadedResource(const utf8string& name);
    std::shared_ptr<Image> GetImage(const utf8string& name);
    // A size after "@" in the name replaces the given one.
    std::shared_ptr<Font> GetFont(const utf8string& name, float size);
    std::shared_ptr<Mask> GetMask(const utf8string& name);
    std::shared_ptr<ParticleLibrary> GetParticleLibrary(const utf8string& name);
    std::shared_ptr<Sound> GetSound(const utf8string& name);
    std::shared_ptr<SoundStream> GetStream(const utf8string& name);
    // The description's value of the key when it is true in Lua, else nil.
    LuaVar GetResourceProperty(const utf8string& name, const utf8string& key) const;
    // The rest of every name in the section that begins with "product".
    KXVector<utf8string> GetProductNames(const utf8string& sectionName) const;
    std::shared_ptr<ResourceSection> GetSection(const utf8string& name) const;
    bool IsLayerResource(const utf8string& name) const;
    bool ResourceExists(const utf8string& name, const utf8string& section) const;
    bool HasResource(const utf8string& name) const;

    // --- memory ---
    // Every section not kept by an active bundle is unloaded.
    void TrimMemory();
    // Unloads the section's loaded resources except fonts and masks and
    // those being loaded.
    void UnloadSection(ResourceSection& section);
    void UnloadSectionsExcept(const KXVector<utf8string>& names);
    // Unloads the named section's loaded pictures, for a screen that is done
    // with them: a picture still shown stays until its last sprite goes, and
    // one asked for again is loaded again. Nothing for an unknown section.
    void UnloadImages(const utf8string& sectionName);
    // Every resource is thrown away and the lists are read again.
    void Reload();

    // --- downloads (nothing is ever fetched) ---
    std::shared_ptr<DownloadInfo> GetDownloadInfo(const utf8string& bundle) const;
    int NewDownloadId(const std::shared_ptr<DownloadInfo>& info);

    // --- state ---
    Application* GetApplication() const { return m_Application; }
    ResourceServices& GetServices() { return m_Services; }
    const ResourceServices& GetServices() const { return m_Services; }
    ResourceLoader& GetLoader() { return m_Loader; }
    const utf8string& GetSku() const { return m_Sku; }
    const std::map<utf8string, std::shared_ptr<ResourceSection>>& GetSections() const { return m_Sections; }
    const KXVector<utf8string>& GetListFiles() const { return m_ListFiles; }
    const KXVector<LuaVar>& GetAutoRunEntries() const { return m_AutoRunEntries; }
    const std::map<utf8string, KXVector<utf8string>>& GetSectionsMapping() const { return m_SectionsMapping; }
    KXVector<utf8string>& GetActiveBundles() { return m_ActiveBundles; }
    const KXVector<int>& GetDownloadIds() const { return m_DownloadIds; }

private:
    void LoadResourceList(const utf8string& fileName);
    void AddEntry(const LuaVar& key, LuaVar entry);
    void FileResource(const std::shared_ptr<ResourceObject>& resource, const utf8string& sections);
    // Typed getters: the found and loaded resource as the kind T, else empty.
    template <class T>
    std::shared_ptr<T> GetLoaded(const utf8string& name);
    void ReleaseMemory();

    Application* m_Application;
    ResourceServices m_Services;
    std::map<utf8string, std::shared_ptr<ResourceSection>> m_Sections;
    KXVector<utf8string> m_ListFiles;
    KXVector<int> m_DownloadIds;
    std::map<utf8string, KXVector<utf8string>> m_SectionsMapping;
    ResourceLoader m_Loader;
    KXVector<LuaVar> m_AutoRunEntries;
    KXVector<utf8string> m_ActiveBundles;
    utf8string m_Sku;
};

}  // namespace KX
