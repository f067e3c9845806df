// Resource lists and first-use loading, both read from a "VOPK" pack:
//   - reading a compiled resource list of 500 entries (the Lua chunk run, a
//     resource made by the object factory for each entry and filed into its
//     sections);
//   - first-use loading of 100 PNG images of 256 x 256 (each decoded, turned
//     into image data and uploaded to its texture), beside the same files
//     decoded from memory alone, the floor under it.
// The image benchmark needs a GL context: run it under a virtual display
// (xvfb-run -a); with llvmpipe the uploads are the software driver's.

#include <benchmark/benchmark.h>
#include <png.h>
#include <unistd.h>

#include <GL/glew.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ObjectFactory.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/PixelFormat.h"
#include "engine/graphics/RendererOpenGLES2.h"
#include "engine/io/ArchiveManager.h"
#include "engine/io/ArchiveScriptReader.h"
#include "engine/io/ImageLoader.h"
#include "engine/io/ResourceFont.h"
#include "engine/io/ResourceImage.h"
#include "engine/io/ResourceManager.h"
#include "engine/io/ResourceMask.h"
#include "engine/io/ResourceSection.h"
#include "engine/script/LuaState.h"
#include "tests/support/GLWindow.h"
#include "tests/support/ImageFixtures.h"
#include "tools/packwriter/PackWriter.h"

namespace {

using namespace KX;
using Bytes = std::vector<uint8_t>;

constexpr int kListEntries = 500;
constexpr int kImages = 100;
constexpr uint32_t kImageSide = 256;

Bytes ToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

// A list as content builds make them: mostly images in one or two sections,
// with fonts and masks among them.
std::string MakeList(int entries, const char* imageFolder) {
    std::string list = "resourceList = {\n  builtForWidth = 1024, builtForHeight = 768,\n";
    for (int i = 0; i < entries; ++i) {
        const std::string n = std::to_string(i);
        if (i % 25 == 24)
            list += "  ['fonts/f" + n + ".lua'] = { class = 'Font', id = 'font" + n +
                    "', sizes = '18,24,36', outline = 4, sections = 'fonts' },\n";
        else if (i % 25 == 23)
            list += "  ['masks/m" + n + ".png'] = { class = 'Mask', id = 'mask" + n + "', bitMask = 'masks/m" + n +
                    ".png', sections = 'menu' },\n";
        else
            list += "  ['" + std::string(imageFolder) + "/i" + n + ".png'] = { class = 'Image', id = 'image" + n +
                    "', sections = 'menu|scene" + std::to_string(i % 7) + "', cols = 2, frames = 4 },\n";
    }
    return list + "}\n";
}

Bytes NoisePng(int seed) {
    std::vector<uint8_t> rows(size_t(kImageSide) * kImageSide * 4);
    uint32_t s = 2463534242u + uint32_t(seed) * 7919u;
    for (size_t i = 0; i < rows.size(); ++i) {
        // Smooth gradients with a little noise: compresses like painted art.
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        const size_t pixel = i / 4;
        rows[i] = uint8_t((pixel % kImageSide) + (pixel / kImageSide) * (i % 4) + (s & 7));
    }
    return TestSupport::EncodePng({kImageSide, kImageSide, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, rows});
}

class World {
public:
    World() {
        folder =
            (std::filesystem::temp_directory_path() / ("kx_bench_resources_" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(folder);
        packwriter::PackWriter pack;
        pack.Add("lists/big.lua", ToBytes(MakeList(kListEntries, "art")), packwriter::PackMethod::Zlib);
        std::string images = "resourceList = {\n";
        for (int i = 0; i < kImages; ++i) {
            const std::string name = "images/p" + std::to_string(i) + ".png";
            pngs.push_back(NoisePng(i));
            pack.Add(name, pngs.back(), packwriter::PackMethod::Raw);
            images +=
                "  ['" + name + "'] = { class = 'Image', id = 'p" + std::to_string(i) + "', sections = 'game' },\n";
        }
        pack.Add("lists/images.lua", ToBytes(images + "}\n"), packwriter::PackMethod::Zlib);
        std::string error;
        pack.Write(folder + "/main.dat", &error);
        archives.AddArchive("main", utf8string(folder + "/main.dat"));

        lua = std::make_unique<LuaState>();
        lua->DoFile(utf8string(KX_SOURCE_DIR "/content/engine/core.lua"));
        ArchiveScriptReader::Install(*lua, archives);
        factory = std::make_unique<ObjectFactory>(lua.get());
    }
    ~World() {
        factory.reset();
        lua.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    void Register(Renderer* renderer) {
        factory->RegisterSharedFactory("Image", std::make_shared<ResourceImage::ResourceImageFactory>(renderer));
        factory->RegisterSharedFactory("Font", std::make_shared<ResourceFont::ResourceFontFactory>(renderer));
        factory->RegisterSharedFactory("Mask", std::make_shared<ResourceMask::ResourceMaskFactory>());
    }

    std::unique_ptr<ResourceManager> NewManager(Renderer* renderer) {
        ResourceServices services;
        services.archives = &archives;
        services.luaState = lua.get();
        services.objectFactory = factory.get();
        services.renderer = renderer;
        return std::make_unique<ResourceManager>(nullptr, services);
    }

    std::string folder;
    std::vector<Bytes> pngs;
    ArchiveManager archives;
    std::unique_ptr<LuaState> lua;
    std::unique_ptr<ObjectFactory> factory;
};

void BM_LoadResourceList500(benchmark::State& state) {
    World world;
    world.Register(nullptr);
    size_t resources = 0;
    for (auto _ : state) {
        std::unique_ptr<ResourceManager> manager = world.NewManager(nullptr);
        manager->AddResourceListFile("lists/big.lua");
        manager->LoadResourceLists();
        resources = manager->GetSection("menu") ? size_t(manager->GetSection("menu")->GetResources().Count()) : 0;
        state.PauseTiming();
        manager.reset();
        state.ResumeTiming();
    }
    state.counters["menu"] = double(resources);
    state.counters["entries/s"] =
        benchmark::Counter(double(kListEntries), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_LoadResourceList500)->Unit(benchmark::kMillisecond);

void BM_FirstUseLoad100Png256(benchmark::State& state) {
    TestSupport::GLWindow window(64, 64);
    if (!window.IsOpen()) {
        state.SkipWithError("no OpenGL window (run under xvfb-run)");
        return;
    }
    RendererOpenGLES2 renderer(nullptr);
    renderer.Initialize();
    renderer.Reset();
    World world;
    world.Register(&renderer);
    int loaded = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<ResourceManager> manager = world.NewManager(&renderer);
        manager->AddResourceListFile("lists/images.lua");
        manager->LoadResourceLists();
        state.ResumeTiming();
        loaded = 0;
        for (int i = 0; i < kImages; ++i)
            loaded += manager->GetImage(utf8string("p" + std::to_string(i) + ":game")) != nullptr;
        glFinish();
        state.PauseTiming();
        manager.reset();  // the images and their pixel data go with it
        state.ResumeTiming();
    }
    if (loaded != kImages) state.SkipWithError("not every image loaded");
    state.counters["images/s"] = benchmark::Counter(double(kImages), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FirstUseLoad100Png256)->Unit(benchmark::kMillisecond);

// The floor under first-use loading: the same 100 files decoded from memory
// into a plain buffer, with no pack, resource, image data or texture.
void BM_DecodeOnly100Png256(benchmark::State& state) {
    World world;
    std::vector<uint8_t> pixels(size_t(kImageSide) * kImageSide * 4);
    for (auto _ : state) {
        for (const Bytes& png : world.pngs) {
            std::unique_ptr<ImageLoader> loader = ImageLoader::Create("p.png");
            loader->SetSourceData(png);
            uint32_t w = 0, h = 0;
            loader->GetImageSize(w, h);
            loader->Load();
            loader->ReadPixels(0, 0, int(w), int(h), pixels.data(), RGBA_32_8888, 0, 0xFFFFFF);
        }
        benchmark::DoNotOptimize(pixels.data());
    }
    state.counters["images/s"] = benchmark::Counter(double(kImages), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DecodeOnly100Png256)->Unit(benchmark::kMillisecond);

}  // namespace
