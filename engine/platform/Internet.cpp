/*
 * Takes one snapshot of the system's interface list and scans it; nothing is sent, so a local
 * network with no route beyond it also counts as connected.
 */
#include "engine/platform/Internet.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace KX {

bool HasConnectedInterface(const ifaddrs* interfaces) {
    for (const ifaddrs* entry = interfaces; entry; entry = entry->ifa_next) {
        // An interface without an address has a null ifa_addr, so this test must come before
        // sa_family is read.
        if (!entry->ifa_addr) continue;
        const int family = entry->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        const unsigned flags = entry->ifa_flags;
        if ((flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK)) return true;
    }
    return false;
}

bool IsInternetConnected() {
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) return false;
    const bool connected = HasConnectedInterface(interfaces);
    freeifaddrs(interfaces);
    return connected;
}

}  // namespace KX
