#pragma once
// Opening web pages in the user's browser. Only http and https addresses are
// opened, by starting xdg-open with the address as its single argument (no
// shell ever sees it); anything else is refused and logged.

#include "engine/core/utf8string.h"

namespace KX {

class GameWindowAbstract;

// Shell results in the Windows numbering: above 32 means success.
namespace ShellResult {
constexpr int Started = 42;
constexpr int FileNotFound = 2;  // the opener could not be started
constexpr int Refused = 5;       // not an address we open
constexpr int OpenedAbove = 32;  // results above this one mean the page is opening
}  // namespace ShellResult

// True for "http://" or "https://" (any case) followed by a host, without
// control characters or spaces before the host.
bool IsOpenableWebAddress(const utf8string& address);

// Opens the address. With a game window given, a full-screen window is
// minimised first. The folder and parameters are accepted for other
// platforms; a web address needs neither.
int ShellOpen(GameWindowAbstract* window, const utf8string& file, const utf8string& directory = utf8string(),
              const utf8string& parameters = utf8string());

// The program's instance handle on Windows; nothing here.
void* GetAppInstance();

}  // namespace KX
