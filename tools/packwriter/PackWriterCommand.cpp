/*
 * Runs the pack writer from a list of arguments. ParseArguments fills a Settings, CollectFolder
 * lists the folder's files as sorted pack paths, and each file is read and queued in a PackWriter
 * with the method and scrambling its pack path calls for. Files named with --add are queued after
 * the folder's, which lets them hide earlier entries. Nothing is written until the final Write, so
 * an unreadable input ends the run with the output untouched.
 */
#include "tools/packwriter/PackWriterCommand.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "tools/packwriter/PackWriter.h"

namespace packwriter {

namespace {

namespace fs = std::filesystem;

struct StoreRule {
    std::string pattern;
    PackMethod method;
};

struct AddedFile {
    std::string packPath;
    std::string file;
};

// The order of storeRules matters to MethodFor, and the order of added decides which of two equal
// pack paths comes later. The scramble patterns can stand in any order.
struct Settings {
    PackMethod method = PackMethod::Raw;
    std::vector<StoreRule> storeRules;
    std::vector<std::string> scramblePatterns;
    std::vector<AddedFile> added;
    std::string folder;
    std::string output;
};

const char kUsage[] =
    "usage: packwriter [--method raw|zlib|brotli|lzma] [--store PATTERN=METHOD]...\n"
    "                  [--scramble PATTERN]... [--add PACKPATH=FILE]... <folder> <output>\n";

// A method follows the last '=' of a rule; a pack path ends at the first '=' of
// an added file (file names are likelier to hold one).
bool SplitAssignment(const std::string& text, bool atLast, std::string* left, std::string* right) {
    // With atLast, "a=b.txt=zlib" gives "a=b.txt" and "zlib"; without it, "x.png=in/a=b.png" gives
    // "x.png" and "in/a=b.png".
    const size_t equals = atLast ? text.rfind('=') : text.find('=');
    // Both sides must hold something, so "=zlib" and "a.txt=" are refused.
    if (equals == std::string::npos || equals == 0 || equals + 1 == text.size()) return false;
    *left = text.substr(0, equals);
    *right = text.substr(equals + 1);
    return true;
}

// Options and the two positional arguments may be mixed in any order. Settings may be partly
// filled when this returns false.
bool ParseArguments(const std::vector<std::string>& arguments, Settings* settings, std::ostream& err) {
    std::vector<std::string> positional;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool takesValue =
            argument == "--method" || argument == "--store" || argument == "--scramble" || argument == "--add";
        if (!takesValue) {
            // A lone "-" or an empty argument counts as positional.
            if (argument.size() > 1 && argument[0] == '-') {
                err << "packwriter: unknown option " << argument << "\n";
                return false;
            }
            positional.push_back(argument);
            continue;
        }
        if (i + 1 == arguments.size()) {
            err << "packwriter: " << argument << " needs a value\n";
            return false;
        }
        // Takes the next argument whatever it looks like, even one starting with '-', and steps
        // over it so that the loop doesn't read it as an option.
        const std::string& value = arguments[++i];
        std::string left, right;
        if (argument == "--method") {
            // A repeated --method replaces the one before it.
            if (!ParsePackMethod(value, &settings->method)) {
                err << "packwriter: unknown method " << value << "\n";
                return false;
            }
        } else if (argument == "--store") {
            StoreRule rule;
            if (!SplitAssignment(value, true, &rule.pattern, &right) || !ParsePackMethod(right, &rule.method)) {
                err << "packwriter: --store wants PATTERN=raw|zlib|brotli|lzma, got " << value << "\n";
                return false;
            }
            settings->storeRules.push_back(rule);
        } else if (argument == "--scramble") {
            settings->scramblePatterns.push_back(value);
        } else if (SplitAssignment(value, false, &left, &right)) {
            settings->added.push_back(AddedFile{left, right});
        } else {
            err << "packwriter: --add wants PACKPATH=FILE, got " << value << "\n";
            return false;
        }
    }
    if (positional.size() != 2) {
        err << kUsage;
        return false;
    }
    settings->folder = positional[0];
    settings->output = positional[1];
    return true;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* content) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    content->assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

PackMethod MethodFor(const Settings& settings, const std::string& packPath) {
    // Runs through every rule without stopping, so a general rule can come first and exceptions
    // after it: "*=zlib" then "*.png=raw" leaves "ui/a.png" raw.
    PackMethod method = settings.method;
    for (const StoreRule& rule : settings.storeRules) {
        if (MatchesPattern(rule.pattern, packPath)) method = rule.method;
    }
    return method;
}

bool IsScrambled(const Settings& settings, const std::string& packPath) {
    return std::any_of(settings.scramblePatterns.begin(), settings.scramblePatterns.end(),
                       [&](const std::string& pattern) { return MatchesPattern(pattern, packPath); });
}

// Pack paths of every regular file below the folder, sorted so packs are
// reproducible. The output itself is left out when it lies inside the folder.
bool CollectFolder(const Settings& settings, std::vector<std::string>* packPaths, std::ostream& err) {
    std::error_code failure;
    if (!fs::is_directory(settings.folder, failure)) {
        err << "packwriter: not a folder: " << settings.folder << "\n";
        return false;
    }
    const fs::path output = fs::absolute(settings.output, failure);
    // Repeats the name PackWriter::Write gives its temporary file; the two must change together.
    const fs::path temporary = fs::absolute(settings.output + ".tmp", failure);
    fs::recursive_directory_iterator it(settings.folder, failure), end;
    for (; !failure && it != end; it.increment(failure)) {
        // Folders are not listed themselves, so an empty one leaves no trace in the pack.
        if (!it->is_regular_file(failure)) continue;
        const fs::path absolute = fs::absolute(it->path(), failure);
        if (absolute == output || absolute == temporary) continue;
        // The generic form uses '/' on every platform, which is the separator SplitPackPath and
        // the patterns expect.
        packPaths->push_back(fs::relative(it->path(), settings.folder, failure).generic_string());
    }
    if (failure) {
        err << "packwriter: cannot list " << settings.folder << ": " << failure.message() << "\n";
        return false;
    }
    // Directory iteration has no fixed order, and PackWriter lays out data in the order of Add, so
    // the order here decides the pack's bytes.
    std::sort(packPaths->begin(), packPaths->end());
    return true;
}

}  // namespace

// Walks both strings once and goes back only to the latest '*'. For "*.lua" on "a.b.lua", the star
// first takes nothing, then "a"; the '.' fits but 'l' meets 'b', so the star grows until it holds
// "a.b" and ".lua" fits the rest. Earlier stars need no second try, since their shortest match
// leaves the most text for later ones.
bool MatchesPattern(const std::string& pattern, const std::string& path) {
    size_t p = 0, t = 0;
    size_t starPattern = std::string::npos, starText = 0;
    while (t < path.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == path[t])) {
            ++p;
            ++t;
        } else if (p < pattern.size() && pattern[p] == '*') {
            // Remembers the star and lets it match nothing at first.
            starPattern = p++;
            starText = t;
        } else if (starPattern != std::string::npos) {
            // A mismatch after a star: give the star one more character and try the rest of the
            // pattern again from there.
            p = starPattern + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // The path is used up here and trailing stars may match nothing, but other leftovers mean
    // failure: "ab?" does not match "ab".
    return p == pattern.size();
}

int RunPackWriterCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    Settings settings;
    if (!ParseArguments(arguments, &settings, err)) return 2;

    std::vector<std::string> packPaths;
    if (!CollectFolder(settings, &packPaths, err)) return 1;

    PackWriter writer;
    std::vector<uint8_t> content;
    // Both loops use this, so store rules and scramble patterns apply to --add files too, judged
    // by pack path and not by file name.
    auto add = [&](const std::string& packPath, const std::string& file) {
        if (!ReadWholeFile(file, &content)) {
            err << "packwriter: cannot read " << file << "\n";
            return false;
        }
        writer.Add(packPath, std::move(content), MethodFor(settings, packPath), IsScrambled(settings, packPath));
        // A moved-from vector has unspecified content, so it is brought back to a known state
        // before the next read.
        content.clear();
        return true;
    };
    for (const std::string& packPath : packPaths) {
        if (!add(packPath, (fs::path(settings.folder) / packPath).string())) return 1;
    }
    for (const AddedFile& added : settings.added) {
        if (!add(added.packPath, added.file)) return 1;
    }

    std::string error;
    // A malformed pack path from --add, such as "a//b", is reported here and gives exit code 1,
    // not 2.
    if (!writer.Write(settings.output, &error)) {
        err << "packwriter: " << error << "\n";
        return 1;
    }
    // A path stored twice counts as two entries.
    out << "packwriter: " << packPaths.size() + settings.added.size() << " entries written to " << settings.output
        << "\n";
    return 0;
}

}  // namespace packwriter
