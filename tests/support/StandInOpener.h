#pragma once

// A stand-in xdg-open first on PATH while it lives: it records the arguments
// of every start, one "argc=N" line and one "[argument]" line per argument.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/TempFolder.h"

namespace KX::Test {

class StandInOpener {
public:
    StandInOpener() : m_Record(m_Folder / "record") {
        const std::string script = m_Folder / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\n"
                                 "{ echo \"argc=$#\"; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } >> \""
                              << m_Record << "\"\n";
        chmod(script.c_str(), 0700);
        const char* path = std::getenv("PATH");
        m_OldPath = path ? path : "";
        setenv("PATH", (m_Folder.Path().string() + ":" + m_OldPath).c_str(), 1);
    }
    ~StandInOpener() { setenv("PATH", m_OldPath.c_str(), 1); }
    StandInOpener(const StandInOpener&) = delete;
    StandInOpener& operator=(const StandInOpener&) = delete;

    // Leaves nothing to start on PATH.
    void Remove() {
        setenv("PATH", m_Folder.Path().c_str(), 1);
        unlink((m_Folder / "xdg-open").c_str());
    }

    std::string Record() const {
        std::ifstream file(m_Record);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // The record once it has this many lines (or after ten seconds).
    std::string WaitForRecord(size_t lines) const {
        for (int i = 0; i < 1000; ++i) {
            const std::string text = Record();
            if (size_t(std::count(text.begin(), text.end(), '\n')) >= lines) return text;
            usleep(10000);
        }
        return Record();
    }

    // The record after a pause long enough for a start that should not
    // have happened to have written its lines.
    std::string SettledRecord() const {
        usleep(150000);
        return Record();
    }

private:
    TempFolder m_Folder{"kx_opener"};
    std::string m_Record;
    std::string m_OldPath;
};

}  // namespace KX::Test
