// The particle manager and library: effect files loaded through the archives
// (or plain files), emitters by name and position, the failures the resource
// manager sees, and the device's texture cache across loads.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/io/ArchiveManager.h"
#include "engine/particles/ParticleDevice.h"
#include "engine/particles/ParticleLibrary.h"
#include "engine/particles/ParticleManager.h"
#include "engine/particles/kit/PyroFileWriter.h"
#include "engine/platform/DebugOutput.h"
#include "tests/engine/particles/PixelRenderer.h"
#include "tests/engine/particles/PyroFixtures.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScriptTestState.h"

namespace {

using namespace KX;

using TestSupport::LogCapture;

// Writes two effect files into a temp folder named after the running test, so it has to be built
// inside a test body, where the current test info is not null. Members are initialised in
// declaration order, and both paths are made from the folder, so the folder must stay first.
struct Files {
    std::string folder = TestSupport::MakeTempFolder(std::string("particles-") +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::string rich = folder + "/rich.pyro";
    std::string damaged = folder + "/damaged.pyro";

    Files() {
        const std::vector<uint8_t> bytes = PyroParticles::PyroFileWriter::Write(ParticleTest::RichFixture());
        EXPECT_TRUE(TestSupport::WriteFile(rich, bytes));
        // Only the last byte is dropped, so the file still starts like a good one and is merely
        // cut short.
        EXPECT_TRUE(TestSupport::WriteFile(damaged, std::vector<uint8_t>(bytes.begin(), bytes.end() - 1)));
    }
};

TEST(ParticleLibrary, LoadsOnceAndReportsEachFailure) {
    Files files;
    // The manager is handed this object's address. Locals are destroyed in reverse order, so
    // declaring the renderer first makes it outlive the manager and the library.
    ParticleTest::PixelRenderer renderer;
    auto manager = std::make_shared<ParticleManager>(nullptr);
    ASSERT_EQ(manager->Initialize(&renderer), 0);
    ASSERT_TRUE(manager->GetDevice());

    auto library = std::make_shared<ParticleLibrary>(manager);
    EXPECT_EQ(library->GetEmitterCount(), 0);
    EXPECT_FALSE(library->HasEmitter("spark"));
    EXPECT_EQ(library->Load(utf8string(files.rich)), 0);
    EXPECT_EQ(library->Load(utf8string(files.rich)), -1) << "a second load changes nothing";
    // The fixture holds spark, spark, trail and nest: the repeated name counts as an entry of its
    // own, which puts nest at index 3 and makes 4 the first index out of range.
    EXPECT_EQ(library->GetEmitterCount(), 4);
    EXPECT_TRUE(library->HasEmitter("trail"));
    EXPECT_FALSE(library->HasEmitter("Trail")) << "case-sensitive";
    EXPECT_EQ(library->GetEmitterName(0), "spark");
    EXPECT_EQ(library->GetEmitterName(3), "nest");
    EXPECT_EQ(library->GetEmitterName(-1), "");
    EXPECT_EQ(library->GetEmitterName(4), "");
    EXPECT_TRUE(library->HasEmitterIndex(3));
    EXPECT_FALSE(library->HasEmitterIndex(4));
    EXPECT_TRUE(library->CreateEmitter("nest"));
    EXPECT_FALSE(library->CreateEmitter("missing"));
    // The star shape has one frame and the coin shape three, which makes 4. The refused second
    // load and the emitter created above add none.
    EXPECT_EQ(renderer.created, 4) << "one texture per shape frame";

    {
        LogCapture log;
        auto missing = std::make_shared<ParticleLibrary>(manager);
        // A missing file and a damaged one both give -3, so only the log tells them apart: it
        // stays empty here and gets an entry for the damaged file below.
        EXPECT_EQ(missing->Load(utf8string(files.folder + "/none.pyro")), -3);
        EXPECT_EQ(log.Text(), "") << "a file that does not exist is not logged";
        auto damaged = std::make_shared<ParticleLibrary>(manager);
        EXPECT_EQ(damaged->Load(utf8string(files.damaged)), -3);
        const std::string text = log.Text();
        // The search text stops at the opening bracket, so the position logged after it may change
        // freely. The next search starts from this match, which means the method name has to
        // follow the file name.
        const size_t at = text.find("engine/particles/ParticleManager.cpp(");
        ASSERT_NE(at, std::string::npos) << text;
        EXPECT_NE(text.find(") : [KX::ParticleManager::LoadFile]", at), std::string::npos) << text;
        EXPECT_NE(log.Text().find("ERROR : --------------------- UNDEFINED EXCEPTION"), std::string::npos);
        EXPECT_EQ(damaged->GetEmitterCount(), 0);
    }
    auto orphan = std::make_shared<ParticleLibrary>(nullptr);
    // Each failure has its own code: -1 for a library that is already loaded, -2 for one with no
    // manager, -3 when the manager cannot load the file.
    EXPECT_EQ(orphan->Load(utf8string(files.rich)), -2);

    // Without a kit library nothing loads.
    auto uninitialised = std::make_shared<ParticleManager>(nullptr);
    EXPECT_FALSE(uninitialised->LoadFile(utf8string(files.rich)));
}

TEST(ParticleLibrary, FilesOpenThroughTheArchives) {
    Files files;
    ArchiveManager archives;
    // The temp folder itself serves as the archive, so the loads below pass bare file names. A
    // full path would not show that the archive was consulted.
    ASSERT_TRUE(archives.AddArchive("effects", utf8string(files.folder)));
    auto manager = std::make_shared<ParticleManager>(&archives);
    // No renderer is given: the file must still load and list its emitters without one.
    ASSERT_EQ(manager->Initialize(nullptr), 0);
    EXPECT_TRUE(manager->LoadFile("rich.pyro"));
    auto library = std::make_shared<ParticleLibrary>(manager);
    EXPECT_EQ(library->Load("rich.pyro"), 0);
    EXPECT_EQ(library->GetEmitterCount(), 4);
    EXPECT_FALSE(manager->LoadFile("absent.pyro"));
}

TEST(ParticleLibrary, ASecondLoadOfAPathReusesItsLiveTextures) {
    Files files;
    ParticleTest::PixelRenderer renderer;
    auto manager = std::make_shared<ParticleManager>(nullptr);
    ASSERT_EQ(manager->Initialize(&renderer), 0);
    const utf8string path(files.rich);
    // Shapes and frames are counted from zero in the key, by position and not by shape id: shape=1
    // is the coin, second in the fixture, and frame=2 is the last of its three frames.
    const utf8string first = path + ", shape=1, frame=2";

    auto one = std::make_shared<ParticleLibrary>(manager);
    ASSERT_EQ(one->Load(path), 0);
    // This shared pointer keeps the texture alive to the end of the test, since the cache's own
    // entries are weak.
    const std::shared_ptr<ImageData> texture = manager->GetDevice()->FindCachedTexture(first);
    ASSERT_TRUE(texture);
    auto two = std::make_shared<ParticleLibrary>(manager);
    ASSERT_EQ(two->Load(path), 0);
    // Without reuse the second load would bring the count to 8.
    EXPECT_EQ(renderer.created, 4) << "the second load made no image data";
    EXPECT_EQ(manager->GetDevice()->FindCachedTexture(first), texture);

    const ImageData* seen = texture.get();
    one.reset();
    two.reset();
    // Only the cache's weak entries are left once both libraries are gone.
    EXPECT_EQ(manager->GetDevice()->FindCachedTexture(first).get(), seen) << "the test still holds it";
}

TEST(ParticleLibrary, LibrariesOutliveTheirManagerSafely) {
    Files files;
    ParticleTest::PixelRenderer renderer;
    auto manager = std::make_shared<ParticleManager>(nullptr);
    ASSERT_EQ(manager->Initialize(&renderer), 0);
    auto library = std::make_shared<ParticleLibrary>(manager);
    ASSERT_EQ(library->Load(utf8string(files.rich)), 0);
    auto emitter = library->CreateEmitter("spark");
    ASSERT_TRUE(emitter);
    // The library and the emitter are still held here. If either kept the manager alive, the check
    // on the next line would fail.
    manager.reset();
    EXPECT_FALSE(library->GetManager());
    // One step of 0.1 s, with a rate curve that starts at 100, leaves live particles, so the
    // Render call below has something it could have drawn.
    emitter->Move(0.1f, 0.1f, 0, 0, 0, true);
    emitter->Update(0.1f, 0.1f);
    EXPECT_TRUE(emitter->HasParticles());
    emitter->Render();  // the kit is gone: nothing is drawn, nothing breaks
}

}  // namespace

namespace {

// The demo's effects as the content build wrote them: a burst that ends, a
// shower that ends, dust that never does, and the cleaned table's twinkles.
TEST(ParticleLibrary, DemoEffectsLoadAndRunTheirCourse) {
    ParticleTest::PixelRenderer renderer;
    auto manager = std::make_shared<ParticleManager>(nullptr);
    ASSERT_EQ(manager->Initialize(&renderer), 0);
    auto library = std::make_shared<ParticleLibrary>(manager);
    // This file is read from the source tree and not built by the fixtures, so changing the
    // effects there can change the outcome of this test.
    ASSERT_EQ(library->Load(utf8string(KX::Test::ScriptTestState::SourcePath("content/effects/particles.pyro"))), 0);
    struct Case {
        const char* name;
        // True when no particle may be left after the simulated time, false when some must still
        // be alive.
        bool ends;
    } cases[] = {{"sparkle_burst", true}, {"coin_shower", true}, {"fairy_dust", false}, {"sparkle_table", true}};
    for (const Case& c : cases) {
        auto emitter = library->CreateEmitter(c.name);
        ASSERT_TRUE(emitter) << c.name;
        float time = 0.0f;
        bool seen = false;
        // 300 frames of 1/60 s make 5 s. Time is advanced before the calls, so the first frame
        // runs at 1/60 s and not at zero.
        for (int frame = 0; frame < 300; ++frame) {
            time += 1.0f / 60.0f;
            emitter->Move(time, 1.0f / 60.0f, 100.0f, 100.0f, 0.0f, true);
            emitter->Update(time, 1.0f / 60.0f);
            // Remembers whether the emitter had particles in some frame. Without it, an effect
            // that emitted nothing would pass as one that has ended.
            seen = seen || emitter->HasParticles();
        }
        EXPECT_TRUE(seen) << c.name;
        EXPECT_EQ(!emitter->HasParticles(), c.ends) << c.name << " after 5 s";
    }
}

}  // namespace
