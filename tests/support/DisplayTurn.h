#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace KX::Test {

// Held while a test owns a virtual display: its pointer, keyboard, focus
// and screen mode. Tests that drive real input, open a visible window or run
// programs that may switch to full screen take turns through one lock file
// per display: without a window manager the window under the pointer takes
// the keys, so a window opening over another takes its clicks and keys.
// When the test command offers displays of their own (KX_TEST_DISPLAYS), the
// turn is taken on whichever of them is free first, never on the current
// one, where tests that take no turn open their windows at will (one that
// took the focus from a full-screen game would make it try to iconify), and
// DISPLAY names it from then on, for the test and the programs it starts:
// take the turn before anything opens the display.
class DisplayTurn {
public:
    DisplayTurn() {
        const std::string current = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
        std::vector<std::string> displays;
        std::istringstream offered(std::getenv("KX_TEST_DISPLAYS") ? std::getenv("KX_TEST_DISPLAYS") : "");
        for (std::string display; offered >> display;)
            if (display != current) displays.push_back(display);
        if (displays.empty()) {
            m_fd = Open(current);
            if (m_fd >= 0) flock(m_fd, LOCK_EX);
            return;
        }
        for (;;) {
            for (const std::string& display : displays) {
                const int fd = Open(display);
                if (fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0) {
                    m_fd = fd;
                    setenv("DISPLAY", display.c_str(), 1);
                    return;
                }
                if (fd >= 0) close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ~DisplayTurn() {
        if (m_fd >= 0) close(m_fd);  // lets go of the lock
    }
    DisplayTurn(const DisplayTurn&) = delete;
    DisplayTurn& operator=(const DisplayTurn&) = delete;

private:
    static int Open(std::string display) {
        const char* folder = std::getenv("KX_BINARY_DIR");
        for (char& c : display)
            if (c == ':' || c == '/' || c == '.') c = '_';
        const std::string path = std::string(folder && *folder ? folder : "/tmp") + "/kx-display" + display + ".lock";
        return open(path.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    }

    int m_fd = -1;
};

}  // namespace KX::Test
