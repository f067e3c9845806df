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
// When the test command offers several displays (KX_TEST_DISPLAYS, the
// current one among them), the turn is taken on whichever is free first and
// DISPLAY names it from then on, for the test and the programs it starts:
// take the turn before anything opens the display.
class DisplayTurn {
public:
    DisplayTurn() {
        const std::string current = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
        std::vector<std::string> displays{current};
        std::istringstream offered(std::getenv("KX_TEST_DISPLAYS") ? std::getenv("KX_TEST_DISPLAYS") : "");
        for (std::string display; offered >> display;)
            if (display != current) displays.push_back(display);
        if (displays.size() == 1) {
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
