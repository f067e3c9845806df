/*
 * Keeps what the resource kinds have in common: the values of the description and the marks of the
 * last load. Setup fills the former. A kind's Load reports an error through SetStatus and marks
 * its end through ResetLoadState; Unload clears the loaded mark and the status, but leaves
 * m_Loading alone.
 */
#include "engine/io/ResourceObject.h"

#include "engine/io/FileSystem.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaTableIterator.h"

namespace KX {

namespace {

// The texts of the status codes 0 to 7.
const char* const kStatusTexts[] = {
    "Unspecified.",       "Out of memory.",  "Prerequisites not fulfilled.", "File not found.",
    "Filename is empty.", "Invalid format.", "A sub-resource didn't load.",  "The file or the dimensions is too big.",
};
constexpr int kStatusTextCount = int(sizeof(kStatusTexts) / sizeof(kStatusTexts[0]));

const char* const kLayerMarker = "=layer";

}  // namespace

ResourceObject::ResourceObject() = default;

ResourceObject::ResourceObject(const utf8string& file) : m_File(NormalizeRelativePath(file)) {}

ResourceObject::~ResourceObject() = default;

void ResourceObject::Setup(const LuaVar& description) {
    description.TryGetString("id", m_Name);
    // An id of "menu_bg=layer" sets the flag and leaves "menu_bg" as the name, which is the one a
    // section files the resource under.
    m_Layer = m_Name.Find(kLayerMarker) >= 0;
    if (m_Layer) m_Name.RemoveAll(kLayerMarker);
    description.TryGetString("workDir", m_WorkDir);
    description.TryGetString("class", m_ClassName);
    utf8string file;
    if (description.TryGetString("file", file)) m_File = NormalizeRelativePath(file);
    if (!description.IsTable()) return;
    // Values are stored as written, so the "id" property still carries the layer marker that
    // m_Name has lost.
    for (LuaTableIterator it(description), end; it != end; it.Next()) m_Properties[it.Key().AsString()] = it.Value();
}

void ResourceObject::Unload() {
    m_Loaded = false;
    m_Status = kNoError;
}

bool ResourceObject::IsSameFile(const ResourceObject& other) const {
    // Two resources without a file are not the same, although their empty names are equal.
    return !m_File.IsEmpty() && m_File == other.m_File;
}

KXVector<utf8string> ResourceObject::GetFileNames() const {
    KXVector<utf8string> names;
    names.PushBack(m_File);
    return names;
}

const char* ResourceObject::StatusText(int code) {
    // The range check also catches kNoError: -1 gives "Unknown." instead of reading in front of
    // the table.
    return code >= 0 && code < kStatusTextCount ? kStatusTexts[code] : "Unknown.";
}

utf8string ResourceObject::GetStatusText() const {
    utf8string text = utf8string("\"") + m_File + "\"";
    if (m_Loaded) text += " Loaded.";
    // Both parts can appear together, because a failed load may still end in ResetLoadState:
    // status 3 for a.png then reads "a.png" Loaded. Error: File not found. [3].
    if (m_Status != kNoError) text += utf8string::Format(" Error: %s [%d]", StatusText(m_Status), m_Status);
    return text;
}

// Leaves m_Status as it is, so an error set during the load outlasts this call.
void ResourceObject::ResetLoadState() {
    m_Loading = false;
    m_Loaded = true;
}

void ResourceObject::SetStatus(int code) { m_Status = code; }

LuaVar ResourceObject::GetProperty(const utf8string& key) const {
    auto found = m_Properties.find(key);
    return found == m_Properties.end() ? LuaVar() : found->second;
}

void ResourceObject::RegisterLuaClass(LuaState* state) { DefineLuaClass(state, "ResourceObject", utf8string()); }

}  // namespace KX
