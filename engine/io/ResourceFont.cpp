/*
 * Turns a font description into one Font object per configured size. Setup collects the sizes and
 * outline widths, Load runs the Lua script named by the resource to learn the font file and builds
 * the fonts, and GetFontForSize picks the closest one. Each size keeps a strong and a weak
 * reference to its font, so a Load after an Unload can take back fonts that are still in use
 * elsewhere.
 */
#include "engine/io/ResourceFont.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/graphics/Font.h"
#include "engine/io/ArchiveManager.h"
#include "engine/io/ResourceManager.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaState.h"

namespace KX {

namespace {

// Blanks around each size: space, tab and the en space.
const char* const kSizeBlanks = " \t\xE2\x80\x82";
// The weighted distance a chosen size must beat.
constexpr float kFarthest = 9999.0f;

}  // namespace

ResourceFont::ResourceFont(Renderer* renderer) : m_Renderer(renderer) {}

ResourceFont::~ResourceFont() = default;

ResourceFont::SizeEntry* ResourceFont::FindSize(float size) {
    // Exact comparison is enough here because equal numbers parse to equal floats: "12" and "12.0"
    // share one entry.
    for (SizeEntry& entry : m_Sizes)
        if (entry.size == size) return &entry;
    return nullptr;
}

void ResourceFont::Setup(const LuaVar& description) {
    ResourceObject::Setup(description);
    float number = 0.0f;
    if (description.TryGetFloat("outline", number)) m_Outline = int(number);
    // Given as a width of its own but kept as a distance from the glyph: outline 2 and
    // secondOutline 3 make 5.
    if (description.TryGetFloat("secondOutline", number)) m_SecondOutline = int(number);
    description.TryGetString("preloadCharacters", m_PreloadCharacters);
    // The second outline's outer edge lies beyond the first outline.
    if (m_SecondOutline != 0) m_SecondOutline += m_Outline;

    utf8string sizes;
    if (!description.TryGetString("sizes", sizes)) return;
    KXVector<utf8string> pieces;
    sizes.Split(pieces, ",", false);
    for (const utf8string& piece : pieces) {
        float size = 0.0f;
        // Pieces that do not start with a number, and zero, are passed over: "12, abc, 18" gives
        // the sizes 12 and 18.
        if (std::sscanf(piece.TrimChars(kSizeBlanks).c_str(), "%f", &size) != 1 || size == 0.0f) continue;
        if (SizeEntry* existing = FindSize(size)) {
            // A known size gets no second entry but loses its font, so the next Load has to supply
            // it again.
            existing->font.reset();
        } else {
            SizeEntry entry;
            entry.size = size;
            m_Sizes.PushBack(entry);
        }
    }
}

utf8string ResourceFont::RunFontScript(ResourceManager* manager) const {
    LuaState* lua = manager ? manager->GetServices().luaState : nullptr;
    if (!lua) return utf8string();
    // The resource's file is a script, not the font: the string it returns is the font's path. Any
    // other result becomes an empty name, which Load reports as kFileNameEmpty.
    const LuaVar result = lua->DoFile(m_File);
    return result.IsString() ? result.ToString() : utf8string();
}

void ResourceFont::Load(ResourceManager* manager) {
    bool complete = !m_Sizes.IsEmpty();
    for (SizeEntry& entry : m_Sizes) {
        // Takes back a font that something else kept alive after Unload. If even one size still
        // lacks its font, all of them are built anew below.
        if (!entry.font) entry.font = entry.lastFont.lock();
        complete = complete && entry.font;
    }
    if (complete) {
        ResetLoadState();
        return;
    }
    m_Loaded = false;
    if (m_Sizes.IsEmpty()) {
        if (Log* log = GetLog()) {
            log->SetLocation("engine\\io\\resourcefont", "KX::ResourceFont::Load", 98);
            log->Write(LogFlag::Error, "No sizes configured! \"%s\"", m_File.c_str());
        }
        SizeEntry entry;
        entry.size = kDefaultSize;
        m_Sizes.PushBack(entry);
    }

    ArchiveManager* archives = manager ? manager->GetServices().archives : nullptr;
    int failure = kNoError;
    utf8string fontFile;
    for (SizeEntry& entry : m_Sizes) {
        auto font = std::make_shared<Font>(entry.size);
        fontFile = RunFontScript(manager);
        std::shared_ptr<ArchiveFile> file;
        if (!archives || !manager->GetServices().luaState)
            failure = kPrerequisitesMissing;
        else if (fontFile.IsEmpty())
            failure = kFileNameEmpty;
        else if (!(file = archives->OpenFile(fontFile)))
            failure = kFileNotFound;
        // Called even without a file, so that each size still gets a Font object, only one without
        // a face.
        font->LoadFace(file);
        if (file && !font->HasFace()) failure = kUnspecified;
        font->SetupLayers(m_Outline, m_SecondOutline);
        if (!m_PreloadCharacters.IsEmpty()) font->CacheGlyphs(m_PreloadCharacters, false, true);
        entry.font = font;
        entry.lastFont = font;
    }
    // A font without its face draws nothing; the resource says why instead
    // of passing for loaded.
    if (failure != kNoError) {
        SetStatus(failure);
        KX_LOG_ERROR("Font \"%s\": no face from the font file \"%s\" named by \"%s\": %s", m_Name.c_str(),
                     fontFile.c_str(), m_File.c_str(), StatusText(failure));
    }
    ResetLoadState();
}

void ResourceFont::Unload() {
    ResourceObject::Unload();
    // The entries and their weak references stay, since Load needs both.
    for (SizeEntry& entry : m_Sizes) entry.font.reset();
}

bool ResourceFont::IsLoaded() const {
    // One font is enough to count as loaded, whereas Load returns early only when all sizes have
    // theirs.
    for (const SizeEntry& entry : m_Sizes)
        if (entry.font) return true;
    return false;
}

bool ResourceFont::IsSameFile(const ResourceObject& other) const {
    return dynamic_cast<const ResourceFont*>(&other) && ResourceObject::IsSameFile(other);
}

std::shared_ptr<Font> ResourceFont::GetFontForSize(float size) const {
    const SizeEntry* chosen = nullptr;
    float best = kFarthest;
    for (const SizeEntry& entry : m_Sizes) {
        float distance = entry.size - size;
        // Sizes below the wanted one count three times as far, which favours a larger font: for
        // 15, size 12 is at 9 and size 20 at 5, so 20 wins. On a tie the earlier entry stays.
        if (distance < 0.0f) distance *= 3.0f;
        if (std::fabs(distance) < best) {
            best = std::fabs(distance);
            chosen = &entry;
        }
    }
    // The chosen size may have no font at the moment, so the result can be empty even when sizes
    // are configured.
    return chosen ? chosen->font : nullptr;
}

void ResourceFont::RegisterLuaClass(LuaState* state) {
    DefineLuaClass<ResourceObject>(state, "ResourceFont", "ResourceObject");
}

}  // namespace KX
