#pragma once
// The program's arguments, read from the process itself so that no code has
// to hand them down from main. The system has already split them: a quoted
// argument with spaces arrives as one string without its quotes.

#include "engine/core/KXVector.h"
#include "engine/core/utf8string.h"

#include <string>

namespace KX {

// The arguments after the program name; empty when there are none.
KXVector<utf8string> GetCommandLineArguments();

// The arguments after the first out of NUL-separated text such as
// /proc/self/cmdline holds.
KXVector<utf8string> SplitCommandLine(const std::string& nulSeparated);

}  // namespace KX
