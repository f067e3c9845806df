/*
 * Reads resource lists written in Lua, files the resources they describe under named sections, and
 * hands out loaded objects by name. Each list entry passes through AddEntry, which either stores a
 * script to run later or has the object factory build a resource for FileResource. Creating a
 * resource does not load it: the typed getters find it by name, have m_Loader load it on first use
 * and cast it to the wanted class. Trimming walks the same sections and unloads what is not kept,
 * after which a getter loads it again. The lists must be loaded before names can be found or the
 * collected scripts run.
 */
#include "engine/io/ResourceManager.h"

#include <algorithm>
#include <set>

#include "engine/core/NumberFormat.h"
#include "engine/core/ObjectFactory.h"
#include "engine/framework/Message.h"
#include "engine/graphics/Renderer.h"
#include "engine/io/DownloadInfo.h"
#include "engine/io/ResourceFont.h"
#include "engine/io/ResourceImage.h"
#include "engine/io/ResourceMask.h"
#include "engine/io/ResourceObject.h"
#include "engine/io/ResourceParticle.h"
#include "engine/io/ResourceSection.h"
#include "engine/io/ResourceSound.h"
#include "engine/io/ResourceStream.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableIterator.h"

namespace KX {

namespace {

// Entries of these classes belong to other tools.
const char* const kSkippedClasses[] = {"ResourceFolder", "ResourceFile", "Video"};
// Fonts and masks stay loaded for the life of their resource objects.
const char* const kKeptClasses[] = {"Font", "Mask"};

// The array's length is deduced from the argument, so the name lists need no end marker.
template <size_t N>
bool IsOneOf(const utf8string& name, const char* const (&names)[N]) {
    return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return name == n; });
}

// The part of a request before its "@size".
utf8string WithoutSize(const utf8string& name) {
    // "title@32" gives "title"; a name without "@" comes back unchanged.
    const int at = name.FindChar('@');
    return at < 0 ? name : name.Substring(0, at);
}

}  // namespace

// The loader only stores this pointer during construction and reads the services through it later.
ResourceManager::ResourceManager(Application* application, const ResourceServices& services)
    : m_Application(application), m_Services(services), m_Loader(this) {}

ResourceManager::~ResourceManager() = default;

void ResourceManager::OnMessage(const Message& message) {
    if (std::find(std::begin(kTrimMessages), std::end(kTrimMessages), message.type) != std::end(kTrimMessages))
        TrimMemory();
}

// A file is listed once, and the order of first adding is the order of loading.
void ResourceManager::AddResourceListFile(const utf8string& fileName) {
    if (std::find(m_ListFiles.begin(), m_ListFiles.end(), fileName) == m_ListFiles.end())
        m_ListFiles.PushBack(fileName);
}

void ResourceManager::LoadResourceLists() {
    LuaState* lua = m_Services.luaState;
    if (!lua) return;
    // The loop runs over a copy, so a list file added while a script runs does not disturb the
    // iteration and is not loaded in this pass.
    for (const utf8string& file : KXVector<utf8string>(m_ListFiles)) LoadResourceList(file);
    lua->GetGlobals()["resourceList"].AssignNil();
}

void ResourceManager::LoadResourceList(const utf8string& fileName) {
    LuaState* lua = m_Services.luaState;
    LuaVar globals = lua->GetGlobals();
    // Cleared first, so a script that fails or sets no list leaves nil here and not the list of
    // the file before it.
    globals["resourceList"].AssignNil();
    lua->DoFile(fileName);
    const LuaVar list = globals.Get("resourceList");
    if (!list.IsTable()) return;

    float width = 0.0f, height = 0.0f;
    list.TryGetFloat("builtForWidth", width);
    list.TryGetFloat("builtForHeight", height);
    // One positive side is enough: 1024 and 0 are passed on as they are, while 0 and 0 leave the
    // earlier size in force.
    if ((int(width) > 0 || int(height) > 0) && m_Services.setBuiltForSize)
        m_Services.setBuiltForSize(int(width), int(height));

    for (LuaTableIterator it(list), end; it != end; it.Next()) AddEntry(it.Key(), it.Value());
}

// Takes one entry of a list through the filters and turns it into a stored script or a filed
// resource. An entry that is turned down leaves no trace and does not stop the rest of the list.
void ResourceManager::AddEntry(const LuaVar& key, LuaVar entry) {
    if (!entry.IsTable() || entry["ignored"].IsTrue()) return;
    utf8string className;
    if (!entry.TryGetString("class", className) || IsOneOf(className, kSkippedClasses) || entry["onlyCopy"].IsTrue())
        return;
    // With no SKU set, "skipSkus" has no effect. Otherwise one string in it equal to m_Sku drops
    // the entry; values that are not strings are ignored.
    if (!m_Sku.IsEmpty()) {
        const LuaVar skus = entry.Get("skipSkus");
        if (skus.IsTable()) {
            for (LuaTableIterator it(skus), end; it != end; it.Next())
                if (it.Value().IsString() && it.Value().ToString() == m_Sku) return;
        }
    }
    // The list key serves as the file name when none is given. This must come before the branches
    // below, since both the stored scripts and the factory work from the entry. Lua tables are
    // references, so the list's own table is changed.
    if (entry.Get("file").IsNil()) entry["file"] = key;

    if (className == "Lua") {
        // Only the boolean true counts; a number or string in "autoRun" leaves the script out. Lua
        // entries never become resources.
        const LuaVar autoRun = entry.Get("autoRun");
        if (autoRun.IsBoolean() && autoRun.ToBoolean()) m_AutoRunEntries.PushBack(entry);
        return;
    }
    ObjectFactory* factory = m_Services.objectFactory;
    if (!factory) return;
    // The cast gives null when the factory makes nothing or makes an object that is not a
    // resource.
    auto resource = std::dynamic_pointer_cast<ResourceObject>(factory->CreateSharedObjectFromDescription(entry));
    if (!resource) return;
    utf8string sections;
    // A resource without a "sections" string is filed nowhere, so FindResource cannot reach it.
    if (entry.TryGetString("sections", sections)) FileResource(resource, sections);
}

// Files one shared object under each section named, so loading or unloading it through one section
// shows in the others. "menu|game|menu" files it once under "game" and once under "menu".
void ResourceManager::FileResource(const std::shared_ptr<ResourceObject>& resource, const utf8string& sections) {
    KXVector<utf8string> pieces;
    sections.Split(pieces, "|", false);
    // Each named section once, in byte order.
    const std::set<utf8string> names(pieces.begin(), pieces.end());
    for (const utf8string& name : names) {
        // The lookup inserts an empty pointer for a new name, which the next line fills;
        // FindResource relies on no section pointer being null.
        std::shared_ptr<ResourceSection>& section = m_Sections[name];
        if (!section) section = std::make_shared<ResourceSection>(name);
        section->AddResource(resource);
    }
}

void ResourceManager::ReadSectionsMapping() {
    if (!m_Services.luaState) return;
    const LuaVar mapping = m_Services.luaState->GetGlobals().Get("sectionsMapping");
    if (!mapping.IsTable()) return;
    for (LuaTableIterator it(mapping), end; it != end; it.Next()) {
        if (!it.Value().IsTable()) continue;
        KXVector<utf8string> names;
        for (LuaTableIterator section(it.Value()), last; section != last; section.Next())
            names.PushBack(section.Value().AsString());
        // Replaces the names stored for this bundle. Bundles stored earlier but absent from the
        // table now keep their names.
        m_SectionsMapping[it.Key().AsString()] = names;
    }
}

// Runs the scripts that AddEntry collected, lowest "exeOrder" first. They are copied and sorted
// before the first one runs, so a script cannot change the order of this pass. The entries stay
// collected, and a second call runs them again.
void ResourceManager::RunAutoRunScripts() {
    if (!m_Services.luaState) return;
    struct Script {
        int order;
        utf8string file;
    };
    std::vector<Script> scripts;
    for (const LuaVar& entry : m_AutoRunEntries) {
        const LuaVar order = entry.Get("exeOrder");
        // A fraction is cut off, so 2.9 and 2 count as equal and stay in collected order. An order
        // that is not a number becomes kDefaultExeOrder.
        Script script{order.IsNumber() ? int(order.ToNumber()) : kDefaultExeOrder, utf8string()};
        entry.TryGetString("file", script.file);
        scripts.push_back(script);
    }
    // Entries of equal order keep the order in which they were collected.
    std::stable_sort(scripts.begin(), scripts.end(),
                     [](const Script& a, const Script& b) { return a.order < b.order; });
    for (const Script& script : scripts)
        if (!script.file.IsEmpty()) m_Services.luaState->DoFile(script.file, float(script.order));
}

// Accepts "name" or "name:section", with an optional "@size" that is cut off first:
// "title:menu@32" looks for "title" in section "menu". More than one colon between names finds
// nothing. The resource is returned whether or not it is loaded.
std::shared_ptr<ResourceObject> ResourceManager::FindResource(const utf8string& name) const {
    KXVector<utf8string> pieces;
    WithoutSize(name).Split(pieces, ":", false);
    if (pieces.Count() == 2) {
        auto section = m_Sections.find(pieces[1]);
        return section == m_Sections.end() ? nullptr : section->second->FindResource(pieces[0]);
    }
    if (pieces.Count() != 1) return nullptr;
    // A bare name is taken from the first section, by name, that holds it.
    for (const auto& [sectionName, section] : m_Sections)
        if (std::shared_ptr<ResourceObject> found = section->FindResource(pieces[0])) return found;
    return nullptr;
}

std::shared_ptr<ResourceObject> ResourceManager::GetLoadedResource(const utf8string& name) {
    std::shared_ptr<ResourceObject> resource = FindResource(name);
    // LoadNow takes a null resource and answers false, so an unknown name and a failed load both
    // end as null. A resource with an error status is withheld even if it holds its object.
    return m_Loader.LoadNow(resource) ? resource : nullptr;
}

template <class T>
std::shared_ptr<T> ResourceManager::GetLoaded(const utf8string& name) {
    // The cast comes after loading: asking for a name of another class returns null, yet that
    // resource has been loaded.
    return std::dynamic_pointer_cast<T>(GetLoadedResource(name));
}

std::shared_ptr<Image> ResourceManager::GetImage(const utf8string& name) {
    std::shared_ptr<ResourceImage> resource = GetLoaded<ResourceImage>(name);
    return resource ? resource->GetImage() : nullptr;
}

// A size in the name overrides the argument: "title@32" with size 20 asks for 32. The result can
// be null even for a loaded font, when no configured size is near enough.
std::shared_ptr<Font> ResourceManager::GetFont(const utf8string& name, float size) {
    const int at = name.FindChar('@');
    if (at >= 0) size = float(StringToInt(name.Substring(at + 1)));
    std::shared_ptr<ResourceFont> resource = GetLoaded<ResourceFont>(WithoutSize(name));
    return resource ? resource->GetFontForSize(size) : nullptr;
}

std::shared_ptr<Mask> ResourceManager::GetMask(const utf8string& name) {
    std::shared_ptr<ResourceMask> resource = GetLoaded<ResourceMask>(name);
    return resource ? resource->GetMask() : nullptr;
}

std::shared_ptr<ParticleLibrary> ResourceManager::GetParticleLibrary(const utf8string& name) {
    std::shared_ptr<ResourceParticle> resource = GetLoaded<ResourceParticle>(name);
    return resource ? resource->GetLibrary() : nullptr;
}

std::shared_ptr<Sound> ResourceManager::GetSound(const utf8string& name) {
    std::shared_ptr<ResourceSound> resource = GetLoaded<ResourceSound>(name);
    return resource ? resource->GetSound() : nullptr;
}

std::shared_ptr<SoundStream> ResourceManager::GetStream(const utf8string& name) {
    std::shared_ptr<ResourceStream> resource = GetLoaded<ResourceStream>(name);
    return resource ? resource->GetStream() : nullptr;
}

// Reads the description without loading the resource. A property that is false is treated like a
// missing one, and both give a LuaVar made from the Lua state alone.
LuaVar ResourceManager::GetResourceProperty(const utf8string& name, const utf8string& key) const {
    if (std::shared_ptr<ResourceObject> resource = FindResource(name)) {
        const LuaVar value = resource->GetProperty(key);
        if (value.HasValue() && !(value.IsBoolean() && !value.ToBoolean())) return value;
    }
    return LuaVar(m_Services.luaState);
}

// Lists what follows "product" in the resource names of a section: "product12" gives "12", and a
// resource named just "product" gives an empty string. An unknown section gives an empty list.
KXVector<utf8string> ResourceManager::GetProductNames(const utf8string& sectionName) const {
    KXVector<utf8string> names;
    std::shared_ptr<ResourceSection> section = GetSection(sectionName);
    if (!section) return names;
    const utf8string prefix("product");
    for (const std::shared_ptr<ResourceObject>& resource : section->GetResources())
        if (resource->GetName().StartsWith(prefix))
            names.PushBack(utf8string(resource->GetName().Bytes().substr(prefix.Bytes().size())));
    return names;
}

std::shared_ptr<ResourceSection> ResourceManager::GetSection(const utf8string& name) const {
    auto found = m_Sections.find(name);
    return found == m_Sections.end() ? nullptr : found->second;
}

// Nothing is loaded for this, and an unknown name answers false.
bool ResourceManager::IsLayerResource(const utf8string& name) const {
    std::shared_ptr<ResourceObject> resource = FindResource(name);
    return resource && resource->IsLayer();
}

bool ResourceManager::ResourceExists(const utf8string& name, const utf8string& section) const {
    // No section asks as a bare name does: any section that holds it.
    return FindResource(section.IsEmpty() ? name : name + ":" + section) != nullptr;
}

bool ResourceManager::HasResource(const utf8string& name) const { return FindResource(name) != nullptr; }

// Unloads the resources of a section but leaves them filed, so the next request loads them again.
// Resources in the middle of loading are passed over, as are fonts and masks. The list is copied
// first, so the loop does not depend on the section's own list staying unchanged.
void ResourceManager::UnloadSection(ResourceSection& section) {
    const KXVector<std::shared_ptr<ResourceObject>> resources = section.GetResources();
    for (const std::shared_ptr<ResourceObject>& resource : resources) {
        if (resource->IsLoading() || !resource->IsLoaded() || IsOneOf(resource->GetClassName(), kKeptClasses)) continue;
        resource->Unload();
    }
}

// Like UnloadSection but for image resources alone, and without the ReleaseMemory call that
// follows a trim.
void ResourceManager::UnloadImages(const utf8string& sectionName) {
    std::shared_ptr<ResourceSection> section = GetSection(sectionName);
    if (!section) return;
    const KXVector<std::shared_ptr<ResourceObject>> resources = section->GetResources();
    for (const std::shared_ptr<ResourceObject>& resource : resources)
        if (!resource->IsLoading() && resource->IsLoaded() && dynamic_cast<ResourceImage*>(resource.get()))
            resource->Unload();
}

// Called after sections are unloaded, so that what they let go can be collected in the same pass.
// Either service may be absent.
void ResourceManager::ReleaseMemory() {
    if (m_Services.renderer) m_Services.renderer->ReleasePixelCopies();
    if (m_Services.luaState) m_Services.luaState->CollectGarbage();
}

// Unloads the sections that no active bundle needs. If bundle "base" is active and maps to "menu"
// and "common", those two stay. Without the global table nothing is kept and every section is gone
// through. The table is only checked for here; the names come from the last ReadSectionsMapping.
void ResourceManager::TrimMemory() {
    std::set<utf8string> kept;
    const bool mapped = m_Services.luaState && m_Services.luaState->GetGlobals().Get("sectionsMapping").IsTable();
    if (mapped) {
        for (const utf8string& bundle : m_ActiveBundles) {
            auto found = m_SectionsMapping.find(bundle);
            if (found != m_SectionsMapping.end()) kept.insert(found->second.begin(), found->second.end());
        }
    }
    for (const auto& [name, section] : m_Sections)
        if (!kept.count(name)) UnloadSection(*section);
    ReleaseMemory();
}

// Keeps exactly the sections named, without regard to the active bundles; an empty list unloads
// them all.
void ResourceManager::UnloadSectionsExcept(const KXVector<utf8string>& names) {
    for (const auto& [name, section] : m_Sections)
        if (std::find(names.begin(), names.end(), name) == names.end()) UnloadSection(*section);
    ReleaseMemory();
}

// Drops all sections with their resources and builds new ones from the same list files. Resource
// objects held elsewhere live on but can no longer be found by name. Scripts are only collected
// here, and running them takes a call to RunAutoRunScripts.
void ResourceManager::Reload() {
    m_Sections.clear();
    // The scripts to run are collected again with the lists.
    m_AutoRunEntries.Clear();
    // Pixel data still held elsewhere must not be taken for the new language's files.
    if (m_Services.renderer) m_Services.renderer->InvalidateImageNames();
    LoadResourceLists();
}

// The result is never null: a bundle that is not active gets an object with inActiveBundle false.
std::shared_ptr<DownloadInfo> ResourceManager::GetDownloadInfo(const utf8string& bundle) const {
    auto info = std::make_shared<DownloadInfo>();
    info->inActiveBundle = std::find(m_ActiveBundles.begin(), m_ActiveBundles.end(), bundle) != m_ActiveBundles.end();
    return info;
}

// Draws random numbers until one is not in m_DownloadIds, then records it there so that later
// calls do not hand it out again.
int ResourceManager::NewDownloadId(const std::shared_ptr<DownloadInfo>& /*info*/) {
    int id = 0;
    do {
        id = IntModulo(int32_t(Random::Get().NextBits(32)), 2147483647);
    } while (std::find(m_DownloadIds.begin(), m_DownloadIds.end(), id) != m_DownloadIds.end());
    m_DownloadIds.PushBack(id);
    return id;
}

}  // namespace KX
