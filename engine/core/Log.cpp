#include "engine/core/Log.h"

#include "engine/platform/DebugOutput.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SystemInfo.h"
#include "engine/platform/Time.h"

#include <atomic>
#include <cinttypes>
#include <cstring>

namespace KX {

namespace {

std::atomic<Log*> g_Log{nullptr};

// The folder below the user's application data that stands for the game
// until the application names its own save folder.
const char* const kGameSpecificFolder = "/<game specific>";

// An entry names its source file as a reader of the repository finds it. The
// compiler hands over the path the build gave it, which is absolute and
// differs from one checkout to the next.
const char* FromRepositoryRoot(const char* path) {
#ifdef KX_SOURCE_ROOT
    const size_t rootLength = std::strlen(KX_SOURCE_ROOT);
    if (std::strncmp(path, KX_SOURCE_ROOT, rootLength) == 0) return path + rootLength;
#endif
    return path;
}

// Moves a cut position back so that it does not split a UTF-8 sequence.
size_t Utf8Boundary(const char* text, size_t position) {
    while (position > 0 && (static_cast<unsigned char>(text[position]) & 0xC0) == 0x80) --position;
    return position;
}

// printf into a fixed buffer. Text that does not fit is cut at a character
// boundary and ends with a note saying how much was lost, always leaving
// `reserve` bytes free behind it. Returns the length written.
size_t FormatInto(std::vector<char>& buffer, size_t reserve, const char* format, va_list args) {
    const size_t capacity = buffer.size() - reserve;  // includes the terminator
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(buffer.data(), capacity, format, copy);
    va_end(copy);
    if (needed < 0) {
        buffer[0] = '\0';
        return 0;
    }
    if (static_cast<size_t>(needed) < capacity) return static_cast<size_t>(needed);

    char note[80];
    int noteLength = std::snprintf(note, sizeof(note), " [... entry truncated: %d bytes in all]", needed);
    if (static_cast<size_t>(noteLength) >= capacity) noteLength = 0;
    size_t kept = capacity - 1 - static_cast<size_t>(noteLength);
    kept = Utf8Boundary(buffer.data(), kept);
    std::memcpy(buffer.data() + kept, note, static_cast<size_t>(noteLength));
    buffer[kept + static_cast<size_t>(noteLength)] = '\0';
    return kept + static_cast<size_t>(noteLength);
}

}  // namespace

Log::Log(LogFlags flags, const utf8string& name, const utf8string& gameName)
    : m_Message(kMessageBufferSize),
      m_Header(kHeaderBufferSize),
      m_Flags(flags),
      m_Lock(Mutex::Create(name + "_LOGGING_MUTEX")),
      m_StartTime(GetTimeMs()),
      m_GameName(gameName) {}

Log::~Log() {
    if (m_File) std::fclose(m_File);
}

void Log::SetLocation(const char* sourceFile, const char* functionName, int line) {
    MutexLock lock(m_Lock.get());
    m_SourceFile = sourceFile ? FromRepositoryRoot(sourceFile) : "";
    m_FunctionName = functionName ? functionName : "";
    m_Line = line;
}

void Log::Write(LogFlags flags, const char* format, ...) {
    va_list args;
    va_start(args, format);
    WriteV(flags, format, args);
    va_end(args);
}

void Log::Printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    WriteV(m_Flags, format, args);
    va_end(args);
}

void Log::WriteString(LogFlags flags, const utf8string& text) { Write(flags, "%s", text.c_str()); }

void Log::WriteText(const utf8string& text) { Write(m_Flags, "%s", text.c_str()); }

void Log::SetSavedDataDirectorySource(FolderSource source) {
    MutexLock lock(m_Lock.get());
    m_SavedDataDirectory = std::move(source);
}

void Log::WriteV(LogFlags flags, const char* format, va_list args) {
    if (!format) return;
    const LogFlags entryLevel = flags & LogFlag::LevelMask;
    if (entryLevel != 0 && entryLevel < (m_Flags & LogFlag::LevelMask)) return;

    const uint64_t elapsed = GetTimeMs() - m_StartTime;
    MutexLock lock(m_Lock.get());

    m_Header[0] = '\0';
    if (!(flags & LogFlag::NoHeader)) {
        const int length =
            std::snprintf(m_Header.data(), m_Header.size(), "%s(%d) : [%s] @%" PRIu64 "~%" PRIu64, m_SourceFile.c_str(),
                          m_Line, m_FunctionName.c_str(), elapsed, elapsed - m_PreviousTime);
        if (length >= static_cast<int>(m_Header.size()))
            m_Header[Utf8Boundary(m_Header.data(), m_Header.size() - 1)] = '\0';
    }
    m_PreviousTime = elapsed;

    // One byte stays free for the newline that ends the text.
    size_t length = FormatInto(m_Message, 1, format, args);
    if (!(flags & LogFlag::NoNewline)) {
        m_Message[length++] = '\n';
        m_Message[length] = '\0';
    }

    if (m_Flags & LogFlag::ToScreen) DebugOutput(utf8string(m_Message.data(), length), utf8string(m_Header.data()));

    if (m_Flags & LogFlag::ToFile) {
        if (m_Count > kEntriesPerFile || m_FilePath.IsEmpty()) {
            if (m_File) {
                std::fclose(m_File);
                m_File = nullptr;
            }
            m_Count = 0;
            ChooseNewFile();
        }
        WriteToFile(m_Header.data(), m_Message.data());
    }
    ++m_Count;
}

void Log::WriteToFile(const char* header, const char* text) {
    if (m_FilePath.IsEmpty()) return;
    m_File = OpenPlatformFile(m_FilePath.Bytes(), "a");
    if (!m_File) return;
    if (m_Count == 0) {
        const utf8string machine = MachineLine();
        std::fputs(machine.c_str(), m_File);
    }
    if (header[0] != '\0') {
        std::fputs(header, m_File);
        std::fputs("\n\t", m_File);
    }
    std::fputs(text, m_File);
    std::fputs("\n", m_File);
    std::fflush(m_File);
    std::fclose(m_File);
    m_File = nullptr;
}

utf8string Log::LogFolder() const {
    std::string folder;
    if (m_SavedDataDirectory) {
        folder = m_SavedDataDirectory().Bytes();
    } else {
        const std::string data = GetPlatformDataFolder();
        if (!data.empty() && MakePlatformFolderTree(data)) folder = data + kGameSpecificFolder;
    }
    // Without a folder there is nowhere to write: never fall back to "/log/".
    if (folder.empty()) return utf8string();
    folder += "/log/";
    MakePlatformFolderTree(folder);
    return utf8string(std::move(folder));
}

void Log::ChooseNewFile() {
    const utf8string folder = LogFolder();
    m_FilePath = folder.IsEmpty() ? utf8string() : folder + GetDateTimeStamp() + ".log";
}

utf8string Log::MachineLine() const {
    utf8string osName;
    unsigned build = 0;
    GetOsName(&osName, &build);
    const unsigned physMem = static_cast<unsigned>(GetTotalPhysicalMemory() >> 20);
    const unsigned availMem = static_cast<unsigned>(GetAvailableVirtualMemory() >> 20);

    const char* format =
        "GameName[%s]CompName[%s]CPUSpeed[%u]CPUType[%u]NumberOfCPUs[%u]CPUCaps[#%x]OSName[%s]WinBuild[%u]"
        "PhysMem[%u]AvailMem[%u]GraphicsAPI[#%04x]Screen[%ux%ux%u]\n";
    const utf8string computer = GetComputerName();
    std::vector<char> line(512);
    for (;;) {
        const int needed =
            std::snprintf(line.data(), line.size(), format, m_GameName.c_str(), computer.c_str(), GetCpuSpeedMHz(),
                          GetProcessorType(), GetProcessorCount(), GetCpuCapabilities(), osName.c_str(), build, physMem,
                          availMem, 0u, static_cast<unsigned>(GetScreenWidth()),
                          static_cast<unsigned>(GetScreenHeight()), static_cast<unsigned>(GetColorDepth()));
        if (needed < 0) return utf8string();
        if (static_cast<size_t>(needed) < line.size()) return utf8string(line.data(), static_cast<size_t>(needed));
        line.resize(static_cast<size_t>(needed) + 1);
    }
}

void SetLog(Log* log) { g_Log.store(log); }

Log* GetLog() { return g_Log.load(); }

std::string LogFunctionName(const char* prettyFunction) {
    if (!prettyFunction) return std::string();
    // Clang spells the anonymous namespace "(anonymous namespace)", GCC
    // "{anonymous}": the one spelling keeps its parentheses and space out of
    // the search below and names a function alike under both compilers.
    std::string text(prettyFunction);
    static const std::string kClangAnonymous = "(anonymous namespace)";
    for (size_t at = text.find(kClangAnonymous); at != std::string::npos; at = text.find(kClangAnonymous, at))
        text.replace(at, kClangAnonymous.size(), "{anonymous}");
    // Find the '(' that opens the parameter list: the first one outside any
    // template argument list, skipping the "()" of a call operator.
    int angleDepth = 0;
    size_t open = std::string::npos;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '<' && !(i >= 8 && text.compare(i - 8, 8, "operator") == 0)) {
            ++angleDepth;
        } else if (c == '>' && angleDepth > 0 && !(i >= 9 && text.compare(i - 9, 9, "operator-") == 0)) {
            --angleDepth;
        } else if (c == '(' && angleDepth == 0) {
            if (i >= 8 && text.compare(i - 8, 8, "operator") == 0 && text.compare(i, 2, "()") == 0) {
                ++i;
                continue;
            }
            open = i;
            break;
        }
    }
    if (open == std::string::npos) return text;
    // The name starts after the last space outside template arguments.
    size_t start = 0;
    angleDepth = 0;
    for (size_t i = open; i-- > 0;) {
        const char c = text[i];
        if (c == '>')
            ++angleDepth;
        else if (c == '<' && angleDepth > 0)
            --angleDepth;
        else if ((c == ' ' || c == '*' || c == '&') && angleDepth == 0) {
            start = i + 1;
            break;
        }
    }
    return text.substr(start, open - start);
}

}  // namespace KX
