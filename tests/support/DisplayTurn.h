#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace KX::Test {

// Held while a test owns the virtual display: its pointer, keyboard, focus
// and screen mode. Tests that drive real input, open a visible window or run
// programs that may switch to full screen take turns through one lock file
// per display: without a window manager the window under the pointer takes
// the keys, so a window opening over another takes its clicks and keys.
class DisplayTurn {
public:
    DisplayTurn()
    {
        const char* folder = std::getenv("KX_BINARY_DIR");
        std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
        for (char& c : display)
            if (c == ':' || c == '/' || c == '.')
                c = '_';
        const std::string path =
            std::string(folder && *folder ? folder : "/tmp") + "/kx-display" + display + ".lock";
        m_fd = open(path.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
        if (m_fd >= 0)
            flock(m_fd, LOCK_EX);
    }
    ~DisplayTurn()
    {
        if (m_fd >= 0)
            close(m_fd);  // lets go of the lock
    }
    DisplayTurn(const DisplayTurn&) = delete;
    DisplayTurn& operator=(const DisplayTurn&) = delete;

private:
    int m_fd = -1;
};

} // namespace KX::Test
