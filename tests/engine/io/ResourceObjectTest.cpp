// Resource objects and the small kinds: descriptions, status texts, sections,
// masks, shaders, particle libraries, and the file search of sound and stream
// resources with their revival from the last object.

#include "engine/io/ResourceObject.h"

#include <gtest/gtest.h>

#include "engine/io/ResourceSection.h"
#include "engine/io/ResourceSoundSearch.h"
#include "engine/particles/ParticleLibrary.h"
#include "engine/script/LuaObject.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundStream.h"
#include "tests/engine/io/ResourceTestSupport.h"

namespace {

using namespace resource_test;
using KX::ResourceObject;
using KX::utf8string;

// The world is mounted without a pack, so files come from what each test writes. Resources are
// made straight from descriptions and are not entered in a section, so they live only as long as
// the test holds them.
class ResourceKindsTest : public ::testing::Test {
protected:
    void SetUp() override { world.Mount(); }

    // A resource made by the object factory from Lua source of a description.
    template <class T>
    std::shared_ptr<T> Make(const std::string& description) {
        // Putting "return" in front turns a table literal into a chunk that yields the table. The
        // factory then picks the kind from its class field, and the cast gives null if that kind
        // is not T.
        const KX::LuaVar table = world.Lua()->DoString(utf8string("return " + description));
        return std::dynamic_pointer_cast<T>(world.Factory().CreateSharedObjectFromDescription(table));
    }

    ResourceWorld world{false};
};

TEST_F(ResourceKindsTest, DescriptionGivesNameLayerFlagFileAndProperties) {
    struct Case {
        const char* description;
        const char* name;
        bool layer;
        const char* file;
    };
    // Each "=layer" is removed wherever it stands, so "a=layerb=layer" becomes "ab". A numeric id
    // is not taken as a name and leaves it empty. File names lose a leading slash and have
    // backslashes turned round: the four in the source become two in Lua text and one in the
    // string, which ends up as "images/b.png".
    const Case cases[] = {
        {"{ class = 'Mask', id = 'door=layer' }", "door", true, ""},
        {"{ class = 'Mask', id = 'a=layerb=layer' }", "ab", true, ""},
        {"{ class = 'Pyro', id = 'plain', file = '/images/a.png' }", "plain", false, "images/a.png"},
        {"{ class = 'Pyro', id = 7, file = 'images\\\\b.png' }", "", false, "images/b.png"},
    };
    for (const Case& c : cases) {
        auto resource = Make<ResourceObject>(c.description);
        ASSERT_NE(resource, nullptr) << c.description;
        EXPECT_EQ(resource->GetName(), c.name) << c.description;
        EXPECT_EQ(resource->IsLayer(), c.layer) << c.description;
        EXPECT_EQ(resource->GetFile(), c.file) << c.description;
    }

    // Properties are keyed by text, so the Lua key 3 is found as "3". The four counted are class,
    // workDir, 3 and extra, which shows that fields with a meaning of their own are kept as
    // properties too.
    auto resource = Make<ResourceObject>("{ class = 'Pyro', workDir = 'w', [3] = 'three', extra = { 1 } }");
    EXPECT_EQ(resource->GetClassName(), "Pyro");
    EXPECT_EQ(resource->GetWorkDir(), "w");
    EXPECT_EQ(resource->GetProperty("3").ToString(), "three");
    EXPECT_TRUE(resource->GetProperty("extra").IsTable());
    EXPECT_EQ(resource->GetProperties().size(), 4u);
    EXPECT_FALSE(resource->GetProperty("absent").IsBound());
}

TEST_F(ResourceKindsTest, StatusTextNamesTheFileTheLoadAndTheError) {
    auto resource = Make<KX::ResourceMask>("{ class = 'Mask', alphaMask = 'masks/none.png' }");
    // Before any load the text holds just the quoted file name. A successful load appends
    // "Loaded.", and an error appends its text with the code in brackets.
    EXPECT_EQ(resource->GetStatusText(), "\"masks/none.png\"");
    resource->ResetLoadState();
    EXPECT_EQ(resource->GetStatusText(), "\"masks/none.png\" Loaded.");
    resource->Unload();
    resource->SetStatus(ResourceObject::kInvalidFormat);
    EXPECT_EQ(resource->GetStatusText(), "\"masks/none.png\" Error: Invalid format. [5]");
    // A code outside the table still shows its number, so 42 reads "Unknown. [42]" and can be
    // traced.
    resource->SetStatus(42);
    EXPECT_EQ(resource->GetStatusText(), "\"masks/none.png\" Error: Unknown. [42]");
    // The position in this array is the status code, so the order matters: "Invalid format." is
    // entry 5, matching the [5] above.
    const char* const texts[] = {"Unspecified.",
                                 "Out of memory.",
                                 "Prerequisites not fulfilled.",
                                 "File not found.",
                                 "Filename is empty.",
                                 "Invalid format.",
                                 "A sub-resource didn't load.",
                                 "The file or the dimensions is too big."};
    for (int code = 0; code < 8; ++code) EXPECT_STREQ(ResourceObject::StatusText(code), texts[code]);
    EXPECT_STREQ(ResourceObject::StatusText(-1), "Unknown.");
}

// Both resources have the name "x" and differ only in their file. The later one is dropped without
// an error, as is a null pointer, so callers may add the result of a failed creation.
TEST_F(ResourceKindsTest, SectionKeepsTheFirstResourceOfAName) {
    KX::ResourceSection section("menu");
    auto first = Make<ResourceObject>("{ class = 'Pyro', id = 'x', file = 'first' }");
    auto second = Make<ResourceObject>("{ class = 'Pyro', id = 'x', file = 'second' }");
    section.AddResource(first);
    section.AddResource(second);
    section.AddResource(nullptr);
    EXPECT_EQ(section.GetResources().Count(), 1);
    EXPECT_EQ(section.FindResource("x"), first);
    EXPECT_EQ(section.FindResource("y"), nullptr);
}

TEST_F(ResourceKindsTest, KindsAnnounceTheirLuaClassesUnderTheResourceObjectClass) {
    for (const char* name : {"ResourceObject", "ResourceImage", "ResourceFont", "ResourceMask", "ResourceParticle",
                             "ResourcePixelShader", "ResourceVertexShader", "ResourceSound", "ResourceStream"})
        EXPECT_TRUE(KX::IsLuaClassDefined(world.Lua(), name)) << name;
}

// When both keys are present, bitMask decides the kind and the file, and alphaMask has no say. The
// frame count is cut to a whole number, so 3.7 becomes 3.
TEST_F(ResourceKindsTest, MaskWithBothKeysIsABitMaskOfTheBitMaskFile) {
    auto mask = Make<KX::ResourceMask>(
        "{ class = 'Mask', alphaMask = 'a.png', bitMask = './b.png', hitMaskThreshold = 0.25, frames = 3.7 }");
    EXPECT_EQ(mask->GetFile(), "./b.png") << "taken as written";
    EXPECT_EQ(mask->GetKind(), 1);
    EXPECT_FLOAT_EQ(mask->GetHitMaskThreshold(), 0.25f);
    EXPECT_EQ(mask->GetFrames(), 3);

    auto missing = Make<KX::ResourceMask>("{ class = 'Mask', alphaMask = 'nowhere.png' }");
    world.manager->GetLoader().LoadNow(missing);
    EXPECT_EQ(missing->GetStatus(), ResourceObject::kUnspecified);
    // Without either key there is no file to read, and the status says so. The resource counts as
    // loaded all the same, so being loaded does not mean that the load succeeded; the status has
    // to be checked.
    auto unnamed = Make<KX::ResourceMask>("{ class = 'Mask' }");
    EXPECT_FALSE(world.manager->GetLoader().LoadNow(unnamed));
    EXPECT_EQ(unnamed->GetStatus(), ResourceObject::kFileNameEmpty);
    EXPECT_TRUE(unnamed->IsLoaded());
}

TEST_F(ResourceKindsTest, ShadersNeverLoadFromTheOpenGLRenderer) {
    auto pixel = Make<KX::ResourcePixelShader>("{ class = 'PixelShader', file = 'glow.fx', entry = 'glow' }");
    auto vertex = Make<KX::ResourceVertexShader>("{ class = 'VertexShader', file = 'glow.fx' }");
    EXPECT_EQ(pixel->GetEntry(), "glow");
    EXPECT_EQ(pixel->GetProfile(), "ps_2_0");
    EXPECT_EQ(vertex->GetEntry(), "main");
    EXPECT_EQ(vertex->GetProfile(), "ps_2_0");
    // A refused shader holds nothing and so is not loaded, in contrast to masks and sounds, which
    // hold an object even after a failure.
    EXPECT_FALSE(world.manager->GetLoader().LoadNow(pixel));
    EXPECT_EQ(pixel->GetStatus(), ResourceObject::kUnspecified);
    EXPECT_FALSE(pixel->IsLoaded());
    // Both descriptions name "glow.fx", so the kind alone makes them differ. The next line
    // compares two vertex shaders with that same file and finds them equal.
    EXPECT_FALSE(pixel->IsSameFile(*vertex)) << "another kind";
    EXPECT_TRUE(vertex->IsSameFile(*Make<KX::ResourceVertexShader>("{ class = 'VertexShader', file = 'glow.fx' }")));
}

// The load fails, yet a library object exists. After Unload() the resource no longer keeps it
// alive but still remembers it, so the outside pointer decides: while the test holds the library
// the resource counts as loaded, and once it is released there is nothing left to find.
TEST_F(ResourceKindsTest, ParticleLibraryThatCannotLoadIsHeldWithAnError) {
    auto effect = Make<KX::ResourceParticle>("{ class = 'Pyro', file = 'effects/none.pyro' }");
    EXPECT_FALSE(world.manager->GetLoader().LoadNow(effect)) << "no particle manager";
    EXPECT_EQ(effect->GetStatus(), ResourceObject::kUnspecified);
    std::shared_ptr<KX::ParticleLibrary> library = effect->GetLibrary();
    ASSERT_NE(library, nullptr);
    effect->Unload();
    EXPECT_TRUE(effect->IsLoaded()) << "remembered while it is held";
    EXPECT_EQ(effect->GetLibrary(), library);
    library.reset();
    EXPECT_FALSE(effect->IsLoaded());
}

TEST_F(ResourceKindsTest, SoundFindsItsFileUnderAnotherAudioExtension) {
    world.WriteLoose("music/theme.ogg", "OggS");
    world.WriteLoose("sfx/click.m4a", "m4a");
    struct Case {
        const char* file;
        const char* described;  // after Setup
        const char* found;      // after Load; null: not found
    };
    // An ".ogg" name is first described as ".mp3", and the load then looks for the ogg, mp3 and
    // m4a forms. So "sfx/click.ogg" ends at click.m4a. A ".wav" name is not rewritten and fails
    // although click.m4a exists. The replacement respects case, so "THEME.OGG" stays as it is and
    // is not found.
    const Case cases[] = {
        {"music/theme.ogg", "music/theme.mp3", "music/theme.ogg"},
        {"sfx/click.wav", "sfx/click.wav", nullptr},
        {"sfx/click.ogg", "sfx/click.mp3", "sfx/click.m4a"},
        {"music/THEME.OGG", "music/THEME.OGG", nullptr},
    };
    for (const Case& c : cases) {
        auto sound =
            Make<KX::ResourceSound>(std::string("{ class = 'Sound', volume = 0.25, file = '") + c.file + "' }");
        EXPECT_EQ(sound->GetFile(), c.described) << c.file;
        EXPECT_FLOAT_EQ(sound->GetVolume(), 0.25f);
        EXPECT_FLOAT_EQ(sound->GetPanning(), 1.0f);
        // The result is kept in a variable because the sound object exists whether or not a file
        // was found. Only this value, the status and WasLoaded() tell the two outcomes apart.
        const bool loaded = world.manager->GetLoader().LoadNow(sound);
        EXPECT_TRUE(sound->IsLoaded()) << "the sound object is held either way";
        ASSERT_NE(sound->GetSound(), nullptr);
        if (!c.found) {
            EXPECT_FALSE(loaded) << c.file;
            EXPECT_EQ(sound->GetStatus(), ResourceObject::kFileNotFound) << c.file;
            EXPECT_FALSE(sound->WasLoaded()) << c.file;
            continue;
        }
        EXPECT_TRUE(loaded) << c.file;
        // The search writes the name it found back into the resource, replacing the one described
        // at setup.
        EXPECT_EQ(sound->GetFile(), c.found);
        EXPECT_FLOAT_EQ(sound->GetSound()->GetVolumeScale(), 0.25f);
    }
}

TEST_F(ResourceKindsTest, StreamTriesOggFirstThenMp3AndOpensTheFile) {
    world.WriteLoose("music/loop.ogg", "OggS");
    world.WriteLoose("music/other.mp3", "ID3");
    struct Case {
        const char* file;
        const char* found;
    };
    // The extension in the list does not decide: "loop.mp3" opens loop.ogg because ogg is tried
    // first, and "other.mp3" falls back to mp3 as no ogg exists. With neither form present the
    // load fails.
    const Case cases[] = {
        {"music/loop.mp3", "music/loop.ogg"}, {"music/other.mp3", "music/other.mp3"}, {"music/gone.ogg", nullptr}};
    for (const Case& c : cases) {
        auto stream = Make<KX::ResourceStream>(
            std::string("{ class = 'Stream', volume = 0.8, panning = -0.5, file = '") + c.file + "' }");
        const bool loaded = world.manager->GetLoader().LoadNow(stream);
        ASSERT_NE(stream->GetStream(), nullptr);
        if (!c.found) {
            EXPECT_FALSE(loaded);
            EXPECT_EQ(stream->GetStatus(), ResourceObject::kFileNotFound);
            continue;
        }
        EXPECT_TRUE(loaded) << c.file;
        EXPECT_EQ(stream->GetFile(), c.found);
        // Streams open their file during the load, so the file object is there already and carries
        // the name that was found, not the one asked for.
        ASSERT_NE(stream->GetStream()->GetFile(), nullptr);
        EXPECT_EQ(stream->GetStream()->GetFile()->GetName(), c.found);
        EXPECT_FLOAT_EQ(stream->GetStream()->m_VolumeScale, 0.8f);
        EXPECT_FLOAT_EQ(stream->GetStream()->m_Pan, -0.5f);
    }

    // Without archives the stream cannot be found at all.
    auto lonely = std::make_shared<KX::ResourceStream>(nullptr);
    // Load() is called directly, without the loader and with a null manager. It has to end in a
    // status and must not rely on either pointer.
    lonely->Load(nullptr);
    EXPECT_EQ(lonely->GetStatus(), ResourceObject::kFileNotFound);
}

TEST_F(ResourceKindsTest, ReloadTakesBackTheSoundStillInUseWithoutSearching) {
    world.WriteLoose("sfx/pop.ogg", "OggS");
    auto sound = Make<KX::ResourceSound>("{ class = 'Sound', file = 'sfx/pop.ogg' }");
    ASSERT_TRUE(world.manager->GetLoader().LoadNow(sound));
    // This pointer keeps the sound alive across Unload(). Without it the object would be gone and
    // the second load would have to search for the file.
    std::shared_ptr<KX::Sound> held = sound->GetSound();
    sound->Unload();
    EXPECT_FALSE(sound->WasLoaded());
    // With the file deleted a search could not succeed, so a successful load proves that the old
    // object was taken back.
    std::filesystem::remove(world.Work() + "/sfx/pop.ogg");
    ASSERT_TRUE(world.manager->GetLoader().LoadNow(sound)) << "revived, not searched";
    EXPECT_EQ(sound->GetSound(), held);
}

// The replacement works on the whole path, not just on the extension, so a folder named after a
// format changes with the file.
TEST(ResourceSoundSearch, ReplacementsChangeEveryOccurrenceAnywhereInTheName) {
    KX::ArchiveManager archives;
    KX::Test::TempFolder folder;
    // The file lies under the one spelling that is tried last, so the test passes only if both
    // earlier forms are tried and missed.
    WriteDiskFile(folder / "m4a/x.m4a", "x");
    ASSERT_TRUE(archives.AddArchive("f", utf8string(folder.Path().string())));
    // "ogg/x.ogg", then "mp3/x.mp3", then "m4a/x.m4a", which exists.
    utf8string name("ogg/x.ogg");
    // The name is passed by reference and on success holds the spelling that exists, here with
    // "ogg" replaced in both the folder and the extension.
    EXPECT_TRUE(KX::SearchSoundFile(&archives, KX::SoundSearchKind::Sound, name));
    EXPECT_EQ(name, "m4a/x.m4a");
    name = "ogg/y.ogg";
    EXPECT_FALSE(KX::SearchSoundFile(&archives, KX::SoundSearchKind::Sound, name));
    // The name is set again before each call because the search may change it. With no archives
    // there is nowhere to look, and the answer is false.
    name = "ogg/x.ogg";
    EXPECT_FALSE(KX::SearchSoundFile(nullptr, KX::SoundSearchKind::Stream, name));
}

}  // namespace
