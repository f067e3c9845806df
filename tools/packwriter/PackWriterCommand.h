#pragma once
// The pack writer's command line, callable in-process so tests drive the same
// code the program runs:
//
//   packwriter [options] <folder> <output pack>
//     --method raw|zlib|brotli|lzma   how entries are stored (default raw)
//     --store PATTERN=METHOD          entries whose pack path matches PATTERN are
//                                     stored with METHOD (the last match wins)
//     --scramble PATTERN              entries matching PATTERN are scrambled
//     --add PACKPATH=FILE             adds FILE under PACKPATH after the folder's
//                                     files; a path already present is stored
//                                     again and hides the earlier entry
//
// Patterns match the whole '/'-separated pack path; '*' matches any run of
// characters (slashes included) and '?' one character.

#include <ostream>
#include <string>
#include <vector>

namespace packwriter {

bool MatchesPattern(const std::string& pattern, const std::string& path);

// Returns the program's exit code: 0 success, 1 failure, 2 bad arguments.
int RunPackWriterCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace packwriter
