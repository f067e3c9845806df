#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace KX::Test {

// A fresh folder for one test, removed when the test ends. CTest runs the
// cases of one program in parallel processes, so a fixed name would let two
// cases write into each other's files.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "kx_test") {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "_XXXXXX")).string();
        if (::mkdtemp(pattern.data()) != nullptr) m_Path = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!m_Path.empty()) std::filesystem::remove_all(m_Path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_Path; }
    std::string operator/(const std::string& name) const { return (m_Path / name).string(); }

private:
    std::filesystem::path m_Path;
};

}  // namespace KX::Test
