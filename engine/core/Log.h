#pragma once
// The engine's diagnostic log: one instance for the run, reached through the
// global pointer that every log site tests first (use the KX_LOG_* macros).
// Entries are filtered by level, get a header naming the source location and
// two millisecond clocks, and go to the debug output, to a dated file in the
// save folder's "log" folder, or to both.

#include "engine/core/Mutex.h"
#include "engine/core/utf8string.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace KX {

// The flag word of the log and of each entry.
using LogFlags = int32_t;

namespace LogFlag {
constexpr LogFlags Info = 0x01;
constexpr LogFlags Warning = 0x02;
constexpr LogFlags Error = 0x04;
constexpr LogFlags Critical = 0x08;
constexpr LogFlags LevelMask = 0x1F;  // compared as a number
constexpr LogFlags ToScreen = 0x20;   // configured word: the debug output
constexpr LogFlags ToFile = 0x40;     // configured word: the log file
constexpr LogFlags ToAll = 0x60;
constexpr LogFlags NoHeader = 0x80;    // entry word: no header line
constexpr LogFlags NoNewline = 0x100;  // entry word: no newline after the text
}  // namespace LogFlag

class Log {
public:
    // A new file is started once more than this many entries were counted for
    // the current one, so a file holds one more than this.
    static constexpr int kEntriesPerFile = 10000;
    static constexpr size_t kMessageBufferSize = 1024 * 1024;
    static constexpr size_t kHeaderBufferSize = 1024;

    Log(LogFlags flags, const utf8string& name, const utf8string& gameName);
    virtual ~Log();

    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    // The location that the following entries name in their header.
    void SetLocation(const char* sourceFile, const char* functionName, int line);

    void Write(LogFlags flags, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void WriteString(LogFlags flags, const utf8string& text);
    void WriteText(const utf8string& text);
    void WriteV(LogFlags flags, const char* format, va_list args) __attribute__((format(printf, 3, 0)));

    // The saved-data folder, asked each time a new file is started. Until the
    // application sets it, files go below the user's application-data folder.
    using FolderSource = std::function<utf8string()>;
    void SetSavedDataDirectorySource(FolderSource source);

    // The first line of every file: the game and the machine it runs on.
    utf8string MachineLine() const;

private:
    void ChooseNewFile();
    void WriteToFile(const char* header, const char* text);
    utf8string LogFolder() const;

    utf8string m_FilePath;
    FILE* m_File = nullptr;
    std::vector<char> m_Message;
    std::vector<char> m_Header;
    utf8string m_SourceFile;
    utf8string m_FunctionName;
    int m_Line = 0;
    LogFlags m_Flags;
    std::unique_ptr<Mutex> m_Lock;
    int m_Count = 0;
    uint64_t m_StartTime;
    uint64_t m_PreviousTime = 0;
    utf8string m_GameName;
    FolderSource m_SavedDataDirectory;
};

// The global log; null until the application's Log command created one.
void SetLog(Log* log);
Log* GetLog();

// "KX::ObjectFactory::CreateObject" out of a compiler's full signature text.
std::string LogFunctionName(const char* prettyFunction);

}  // namespace KX

#define KX_LOG_AT_LEVEL(level, ...)                                                                          \
    do {                                                                                                     \
        if (::KX::Log* kxLogSite_ = ::KX::GetLog()) {                                                        \
            kxLogSite_->SetLocation(__FILE__, ::KX::LogFunctionName(__PRETTY_FUNCTION__).c_str(), __LINE__); \
            kxLogSite_->Write((level), __VA_ARGS__);                                                         \
        }                                                                                                    \
    } while (0)

// printf-style: KX_LOG_ERROR("Type not found: %s", name.c_str());
#define KX_LOG_INFO(...) KX_LOG_AT_LEVEL(::KX::LogFlag::Info, __VA_ARGS__)
#define KX_LOG_WARNING(...) KX_LOG_AT_LEVEL(::KX::LogFlag::Warning, __VA_ARGS__)
#define KX_LOG_ERROR(...) KX_LOG_AT_LEVEL(::KX::LogFlag::Error, __VA_ARGS__)
#define KX_LOG_CRITICAL(...) KX_LOG_AT_LEVEL(::KX::LogFlag::Critical, __VA_ARGS__)
