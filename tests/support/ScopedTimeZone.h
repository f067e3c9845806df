#pragma once
// The process's time zone (TZ) set for as long as this lives, and the one
// before put back afterwards. Each test program runs in its own process, so
// tests may change it.

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace KX::TestSupport {

class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        if (const char* previous = std::getenv("TZ")) m_Previous = previous;
        Set(zone);
    }
    ~ScopedTimeZone() {
        if (m_Previous)
            setenv("TZ", m_Previous->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

    void Set(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }

private:
    std::optional<std::string> m_Previous;
};

}  // namespace KX::TestSupport
