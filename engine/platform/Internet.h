#pragma once

struct ifaddrs;

namespace KX {

// Whether the machine has a network connection: some interface other than
// the loopback is up, running and has an address.
bool IsInternetConnected();

// The same test over an interface list as getifaddrs gives it.
bool HasConnectedInterface(const ifaddrs* interfaces);

}  // namespace KX
