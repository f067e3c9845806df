#pragma once
// Opening web pages in the user's browser. Only http and https addresses are
// opened, by starting xdg-open with the address as its single argument (no
// shell ever sees it); anything else is refused and logged.

#include <string>

namespace KX {

class GameWindowAbstract;

// Shell results in the Windows numbering: above 32 means success.
namespace ShellResult {
constexpr int Started = 42;
constexpr int FileNotFound = 2;  // the opener could not be started
constexpr int Refused = 5;       // not an address we open
}  // namespace ShellResult

// True for "http://" or "https://" (any case) followed by a host, without
// control characters or spaces before the host.
bool IsOpenableWebAddress(const std::string& address);

// Opens the address. With a game window given, a full-screen window is
// minimised first. The folder and parameters are accepted for other
// platforms; a web address needs neither.
int ShellOpen(GameWindowAbstract* window, const std::string& file, const std::string& directory = std::string(),
              const std::string& parameters = std::string());

// The program's instance handle on Windows; nothing here.
void* GetAppInstance();

}  // namespace KX
