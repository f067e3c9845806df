/*
 * Reads the kernel's NUL-separated argument block whole and cuts it at each NUL, dropping the
 * first piece.
 */
#include "engine/platform/CommandLine.h"

#include <fstream>
#include <sstream>

namespace KX {

KXVector<utf8string> SplitCommandLine(const std::string& nulSeparated) {
    KXVector<utf8string> arguments;
    size_t start = 0;
    bool programName = true;
    while (start < nulSeparated.size()) {
        size_t end = nulSeparated.find('\0', start);
        if (end == std::string::npos) end = nulSeparated.size();
        // Empty arguments are kept: the pieces game, -x and an empty one, each ended by NUL, give
        // "-x" and "".
        if (!programName) arguments.PushBack(utf8string(nulSeparated.data() + start, end - start));
        programName = false;
        start = end + 1;
    }
    return arguments;
}

KXVector<utf8string> GetCommandLineArguments() {
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return SplitCommandLine(text.str());
}

}  // namespace KX
