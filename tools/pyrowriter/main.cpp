// pyrowriter: writes our own particle effects with the kit's effect writer.
//
//   pyrowriter effects <file.pyro>   the demo effects (sparkle_burst, coin_shower, fairy_dust, sparkle_table)
//   pyrowriter seeds <folder>        the fuzz target's seed files

#include <cstdio>
#include <string>
#include <vector>

#include "engine/particles/kit/PyroFileWriter.h"
#include "tools/pyrowriter/DemoEffects.h"

namespace {

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

int Usage() {
    std::fprintf(stderr, "usage: pyrowriter effects <file.pyro> | pyrowriter seeds <folder>\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return Usage();
    const std::string command = argv[1];
    const std::string target = argv[2];
    if (command == "effects") {
        if (!WriteBytes(target, PyroParticles::PyroFileWriter::Write(PyroTool::DemoEffects()))) {
            std::fprintf(stderr, "pyrowriter: cannot write %s\n", target.c_str());
            return 1;
        }
        return 0;
    }
    if (command == "seeds") {
        for (const auto& [name, data] : PyroTool::FuzzSeeds()) {
            const std::string path = target + "/" + name;
            if (!WriteBytes(path, PyroParticles::PyroFileWriter::Write(data))) {
                std::fprintf(stderr, "pyrowriter: cannot write %s\n", path.c_str());
                return 1;
            }
        }
        return 0;
    }
    return Usage();
}
