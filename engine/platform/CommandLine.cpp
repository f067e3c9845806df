#include "engine/platform/CommandLine.h"

#include <fstream>
#include <sstream>

namespace KX {

std::vector<std::string> SplitCommandLine(const std::string& nulSeparated)
{
    std::vector<std::string> arguments;
    size_t start = 0;
    bool programName = true;
    while (start < nulSeparated.size()) {
        size_t end = nulSeparated.find('\0', start);
        if (end == std::string::npos)
            end = nulSeparated.size();
        if (!programName)
            arguments.emplace_back(nulSeparated, start, end - start);
        programName = false;
        start = end + 1;
    }
    return arguments;
}

std::vector<std::string> GetCommandLineArguments()
{
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return SplitCommandLine(text.str());
}

}  // namespace KX
