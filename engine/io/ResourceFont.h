#pragma once
// A font resource ("Font"): one KX::Font per configured size, all read from
// the same font file. The resource's "file" is a script whose result names
// the font file. Fonts stay loaded when memory is trimmed; after an Unload
// the fonts that labels still use are taken back by the next Load.

#include <memory>

#include "engine/core/KXVector.h"
#include "engine/io/ResourceObject.h"

namespace KX {

class Font;
class Renderer;

class ResourceFont : public ResourceObject {
public:
    struct SizeEntry {
        float size = 0.0f;
        std::shared_ptr<Font> font;
        std::weak_ptr<Font> lastFont;
    };

    // The size a font resource without sizes is loaded at.
    static constexpr float kDefaultSize = 64.0f;

    explicit ResourceFont(Renderer* renderer);
    ~ResourceFont() override;

    // "outline", "secondOutline" (stored added to the outline), "preloadCharacters",
    // and "sizes": sizes separated by commas; 0 and unreadable pieces are dropped.
    void Setup(const LuaVar& description) override;
    // A font for every size, each with its face read from the font file, its
    // layers set up and the preload characters rendered. A font file that
    // cannot be opened or read leaves the fonts without a face (they draw
    // nothing), a log entry and a status.
    void Load(ResourceManager* manager) override;
    void Unload() override;
    bool IsLoaded() const override;
    // Only another font resource can name the same file.
    bool IsSameFile(const ResourceObject& other) const override;

    // The font of the configured size nearest to the request, where a smaller
    // font costs three times as much as a larger one; empty when no size lies
    // within reach or the resource is not loaded.
    std::shared_ptr<Font> GetFontForSize(float size) const;

    // In the order the sizes were described (which decides ties).
    const KXVector<SizeEntry>& GetSizes() const { return m_Sizes; }
    int GetOutline() const { return m_Outline; }
    int GetSecondOutline() const { return m_SecondOutline; }
    const utf8string& GetPreloadCharacters() const { return m_PreloadCharacters; }
    Renderer* GetRenderer() const { return m_Renderer; }

    static void RegisterLuaClass(LuaState* state);

    class ResourceFontFactory;

private:
    SizeEntry* FindSize(float size);
    // The font file's name from the resource's script; empty when it gives none.
    utf8string RunFontScript(ResourceManager* manager) const;

    Renderer* m_Renderer;
    KXVector<SizeEntry> m_Sizes;
    int m_Outline = 0;
    int m_SecondOutline = 0;
    utf8string m_PreloadCharacters;
};

class ResourceFont::ResourceFontFactory : public ResourceFactoryFor<ResourceFont, Renderer*> {
public:
    using ResourceFactoryFor::ResourceFactoryFor;
};

}  // namespace KX
