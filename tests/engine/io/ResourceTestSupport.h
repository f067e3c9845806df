#pragma once
// What the resource tests share: a content folder and a pack mounted in an
// archive manager, a Lua state reading scripts through it, an object factory
// with the resource kinds registered, a renderer on a hidden GL window (for
// the kinds that make image data), a resource manager over all of them, and a
// capture of the log.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/ObjectFactory.h"
#include "engine/io/ArchiveManager.h"
#include "engine/io/ArchiveScriptReader.h"
#include "engine/io/ResourceFont.h"
#include "engine/io/ResourceImage.h"
#include "engine/io/ResourceManager.h"
#include "engine/io/ResourceMask.h"
#include "engine/io/ResourceParticle.h"
#include "engine/io/ResourcePixelShader.h"
#include "engine/io/ResourceSound.h"
#include "engine/io/ResourceStream.h"
#include "engine/io/ResourceVertexShader.h"
#include "engine/platform/DebugOutput.h"
#include "tests/support/GLWindow.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScriptTestState.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WindowRenderer.h"
#include "tools/packwriter/PackWriter.h"

namespace resource_test {

using Bytes = std::vector<uint8_t>;

inline Bytes ToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

inline Bytes ReadDiskFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline void WriteDiskFile(const std::string& path, const Bytes& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}
inline void WriteDiskFile(const std::string& path, const std::string& text) { WriteDiskFile(path, ToBytes(text)); }

using KX::TestSupport::LogCapture;

using KX::TestSupport::WindowRenderer;

// The content of one test: loose files in "<folder>/work" (also the working
// directory of loads) and a pack "<folder>/main.dat" mounted in front of it.
class ResourceWorld {
public:
    explicit ResourceWorld(bool withRenderer = true) {
        if (withRenderer && m_Window.IsOpen()) {
            m_Renderer = std::make_unique<WindowRenderer>(m_Window);
            m_Renderer->Initialize();
            m_Renderer->Reset();
        }
        std::filesystem::create_directories(Work());
        KX::ArchiveScriptReader::Install(*m_Script.State(), m_Archives);
        m_Factory = std::make_unique<KX::ObjectFactory>(m_Script.State());
        KX::Renderer* renderer = m_Renderer.get();
        RegisterShared("Image", std::make_shared<KX::ResourceImage::ResourceImageFactory>(renderer));
        RegisterShared("Font", std::make_shared<KX::ResourceFont::ResourceFontFactory>(renderer));
        RegisterShared("PixelShader", std::make_shared<KX::ResourcePixelShader::ResourcePixelShaderFactory>(renderer));
        RegisterShared("VertexShader",
                       std::make_shared<KX::ResourceVertexShader::ResourceVertexShaderFactory>(renderer));
        RegisterShared("Mask", std::make_shared<KX::ResourceMask::ResourceMaskFactory>());
        RegisterShared("Pyro", std::make_shared<KX::ResourceParticle::ResourceParticleFactory>());
        RegisterShared("Sound", std::make_shared<KX::ResourceSound::ResourceSoundFactory>(nullptr));
        RegisterShared("Stream", std::make_shared<KX::ResourceStream::ResourceStreamFactory>(nullptr));

        KX::ResourceServices services;
        services.archives = &m_Archives;
        services.luaState = m_Script.State();
        services.objectFactory = m_Factory.get();
        services.renderer = renderer;
        services.workingDirectory = KX::utf8string(Work());
        services.setBuiltForSize = [this](int w, int h) { builtFor.push_back({w, h}); };
        manager = std::make_unique<KX::ResourceManager>(nullptr, services);
    }
    ~ResourceWorld() { manager.reset(); }

    bool HasRenderer() const { return m_Renderer != nullptr; }
    KX::Renderer* GetRenderer() const { return m_Renderer.get(); }
    KX::LuaState* Lua() const { return m_Script.State(); }
    KX::ArchiveManager& Archives() { return m_Archives; }
    KX::ObjectFactory& Factory() { return *m_Factory; }
    std::string Work() const { return m_Folder / "work"; }
    std::string Path(const std::string& name) const { return m_Folder / name; }

    void RegisterShared(const char* name, std::shared_ptr<KX::SharedFactory> factory) {
        m_Factory->RegisterSharedFactory(name, std::move(factory));
    }

    // A loose content file, read through the folder archive.
    void WriteLoose(const std::string& name, const Bytes& bytes) { WriteDiskFile(Work() + "/" + name, bytes); }
    void WriteLoose(const std::string& name, const std::string& text) { WriteLoose(name, ToBytes(text)); }

    // Mounts the folder, then the pack of the writer in front of it.
    void Mount(const packwriter::PackWriter* pack = nullptr) {
        ASSERT_TRUE(m_Archives.AddArchive("work", KX::utf8string(Work())));
        if (!pack) return;
        std::string error;
        ASSERT_TRUE(pack->Write(Path("main.dat"), &error)) << error;
        ASSERT_TRUE(m_Archives.AddArchive("main", KX::utf8string(Path("main.dat"))));
    }

    // Adds the list files and reads them as the "ResourceManager" command does.
    void ReadLists(const std::vector<std::string>& files) {
        for (const std::string& file : files) manager->AddResourceListFile(KX::utf8string(file));
        manager->LoadResourceLists();
        manager->ReadSectionsMapping();
    }

    std::vector<std::pair<int, int>> builtFor;
    std::unique_ptr<KX::ResourceManager> manager;

private:
    KX::TestSupport::GLWindow m_Window{64, 64};
    std::unique_ptr<WindowRenderer> m_Renderer;
    KX::Test::TempFolder m_Folder{"kx_resource"};
    KX::ArchiveManager m_Archives;
    KX::Test::ScriptTestState m_Script;
    std::unique_ptr<KX::ObjectFactory> m_Factory;
};

}  // namespace resource_test
