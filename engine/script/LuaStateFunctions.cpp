// The native functions a KX::LuaState gives its interpreter: the message and
// panic handlers, print, and the engine table "KX" with its first functions.

#include <exception>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/DebugOutput.h"
#include "engine/platform/Folders.h"
#include "engine/platform/MessageBox.h"
#include "engine/script/LuaInternal.h"
#include "engine/script/LuaStackGuard.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"

namespace KX {

namespace {

int DoNothing(lua_State*) { return 0; }

std::string WorkingDirectory() {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::current_path(error);
    return error ? std::string() : path.string();
}

bool IsTrimmed(const std::string& text, size_t position) {
    const unsigned char c = static_cast<unsigned char>(text[position]);
    return c == ' ' || c == '\t';
}

// Trims spaces, tabs and U+2002 (E2 80 82) at both ends.
std::string TrimLine(const std::string& line) {
    static const std::string enSpace = "\xE2\x80\x82";
    size_t begin = 0;
    size_t end = line.size();
    for (;;) {
        if (begin < end && IsTrimmed(line, begin)) {
            ++begin;
        } else if (end - begin >= 3 && line.compare(begin, 3, enSpace) == 0) {
            begin += 3;
        } else {
            break;
        }
    }
    for (;;) {
        if (end > begin && IsTrimmed(line, end - 1)) {
            --end;
        } else if (end - begin >= 3 && line.compare(end - 3, 3, enSpace) == 0) {
            end -= 3;
        } else {
            break;
        }
    }
    return line.substr(begin, end - begin);
}

// Cuts Lua's [string "..."] label of a chunk loaded from memory around its name.
std::string RemoveChunkWrapper(const std::string& part) {
    const std::string open = "[string \"";
    const size_t start = part.find(open);
    if (start == std::string::npos) return part;
    const size_t close = part.find("\"]", start + open.size());
    if (close == std::string::npos) return part;
    return part.substr(0, start) + part.substr(start + open.size(), close - start - open.size()) +
           part.substr(close + 2);
}

// One traceback line in the form a development environment opens by double
// click: "<working directory>\<chunk>(<line>) :<rest>".
std::string RewriteTracebackLine(const std::string& piece, const std::string& workingDirectory) {
    std::string line = TrimLine(piece);
    for (char& c : line)
        if (c == '/') c = '\\';
    const size_t first = line.find(':');
    const size_t second = first == std::string::npos ? std::string::npos : line.find(':', first + 1);
    if (second == std::string::npos || line[first + 1] == '\\') return line;
    return workingDirectory + "\\" + RemoveChunkWrapper(line.substr(0, first)) + "(" +
           line.substr(first + 1, second - first - 1) + ") :" + line.substr(second + 1);
}

// debug.traceback from the given level on, rewritten line by line; false
// when the debug library is not there to ask.
bool RewrittenTraceback(lua_State* L, const char* message, int level, std::string& result) {
    LuaStackGuard guard(L);
    // Raw reads: a failing metamethod here would call the message handler again.
    lua_pushliteral(L, "debug");
    lua_rawget(L, LUA_GLOBALSINDEX);
    if (!lua_istable(L, -1)) return false;
    lua_pushliteral(L, "traceback");
    lua_rawget(L, -2);
    if (!lua_isfunction(L, -1)) return false;
    lua_pushstring(L, message ? message : "");
    lua_pushinteger(L, level);
    // A script may have replaced debug.traceback; it must not raise here.
    if (lua_pcall(L, 2, 1, 0) != 0 || !lua_isstring(L, -1)) return false;
    size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    const std::string traceback(text, length);

    const std::string workingDirectory = WorkingDirectory();
    result.clear();
    size_t start = 0;
    while (start <= traceback.size()) {
        size_t end = traceback.find('\n', start);
        if (end == std::string::npos) end = traceback.size();
        if (end > start) {
            result += "\n";
            result += RewriteTracebackLine(traceback.substr(start, end - start), workingDirectory);
        }
        start = end + 1;
    }
    return true;
}

// The error value a failed call left, as text.
std::string ErrorValueText(lua_State* L, int index) {
    const int type = lua_type(L, index);
    if (type == LUA_TSTRING || type == LUA_TNUMBER) {
        size_t length = 0;
        const char* text = lua_tolstring(L, index, &length);
        return std::string(text, length);
    }
    return std::string("(error object is a ") + lua_typename(L, type) + " value)";
}

}  // namespace

utf8string LuaState::GetTraceback(lua_State* L, const char* message) {
    std::string result;
    if (!RewrittenTraceback(L, message, 1, result)) return utf8string("<no traceback available>\n");
    DebugPrint("%s\n", result.c_str());
    return utf8string(std::move(result));
}

void LuaState::ReportScriptError(const std::string& text) {
    if (Log* log = GetLog()) {
        log->SetLocation(__FILE__, "KX::LuaState::ReportScriptError", __LINE__);
        log->Write(LogFlag::Error, "Script error: %s", text.c_str());
    } else {
        DebugPrint("Script error: %s\n", text.c_str());
    }
}

int LuaState::ErrorHandler(lua_State* L) {
    // The failed call still yields nil and its caller goes on with its
    // defaults, but the error's text (Lua puts the script and line in front)
    // and the traceback from the failing function on are reported, so that
    // whoever wrote the script sees what failed and where.
    try {
        std::string text = ErrorValueText(L, 1);
        std::string traceback;
        if (RewrittenTraceback(L, "", 2, traceback)) text += traceback;
        ReportScriptError(text);
    } catch (...) {
    }
    return 0;
}

int LuaState::AlertHandler(lua_State* L) { return ErrorHandler(L); }

int LuaState::PanicHandler(lua_State* L) { return ErrorHandler(L); }

utf8string LuaState::DumpStack() {
    if (!m_L) return utf8string();
    std::string text;
    const int count = lua_gettop(m_L);
    if (count == 0) {
        text = "No items on the stack. (# = 0)";
    } else {
        text = "Items on the stack: (# = " + std::to_string(count) + ")\n";
        for (int i = 1; i <= count; ++i) {
            LuaVar value(this);
            lua_pushvalue(m_L, i);
            value.PopFromStack();
            text += "\t" + std::to_string(i) + ": " + value.ToDebugString(utf8string("\t")).Bytes() + "\r\n";
        }
    }
    text += GetTraceback(m_L, "").Bytes();
    return utf8string(std::move(text));
}

int LuaState::PrintToLog(lua_State* L) {
    try {
        const int count = lua_gettop(L);
        std::string line;
        for (int i = 1; i <= count; ++i) {
            const int base = lua_gettop(L);
            LuaDetail::GetFieldByName(L, LUA_GLOBALSINDEX, "tostring");
            lua_pushvalue(L, i);
            const int results = LuaDetail::ProtectedCall(L, 1, base);
            size_t length = 0;
            const char* text =
                results > 0 && lua_type(L, base + 1) == LUA_TSTRING ? lua_tolstring(L, base + 1, &length) : nullptr;
            if (i > 1) line += "\t";
            line += text ? std::string(text, length) : std::string("NULL");
            lua_settop(L, base);
        }
        line += "\n";
        KX_LOG_AT_LEVEL(LogFlag::Info | LogFlag::NoHeader | LogFlag::NoNewline, "%s", line.c_str());
    } catch (...) {
    }
    return 0;
}

int LuaState::LuaMessageBox(const LuaVar& value) {
    static const char* const kStyles[] = {"ok", "ok_cancel", "yes_no", "yes_no_cancel", "abort_retry_ignore", nullptr};
    utf8string text;
    utf8string caption("Lua message");
    int style = 0;
    if (value.IsString()) {
        text = value.ToString();
    } else if (value.IsTable()) {
        LuaVar message = value.Get(utf8string("msg"));
        text = (message.IsNil() ? value.Get(1) : message).ToString();
        LuaVar head = value.Get(utf8string("head"));
        if (head.IsNil()) head = value.Get(2);
        if (!head.IsNil()) caption = head.ToString();
        style = value.GetFieldOption(utf8string("style"), kStyles);
        if (style < 0) style = 0;
    }
    return ShowMessageBox(text.Bytes(), caption.Bytes(), style);
}

void LuaState::RegisterEngineFunctions() {
    lua_State* L = m_L;
    LuaStackGuard guard(L);

    lua_pushcfunction(L, &LuaState::PrintToLog);
    lua_setglobal(L, "print");
    lua_pushlightuserdata(L, nullptr);
    lua_setglobal(L, "null");
    lua_pushboolean(L, 0);
    lua_setglobal(L, "isDebug");
    lua_pushboolean(L, 1);
    lua_setglobal(L, "Windows");
    lua_pushcfunction(L, &DoNothing);
    lua_setglobal(L, "allowBreakHere");
    lua_pushcfunction(L, &DoNothing);
    lua_setglobal(L, "breakHere");

    lua_newtable(L);
    lua_setglobal(L, "KX");
    LuaVar engine = GetEngineTable();
    engine["messageBox"].BindFunction(&LuaState::LuaMessageBox);
    engine["loadfile"].BindFunction([this](const LuaVar& path, const LuaVar&) -> LuaVar {
        // The flag is read and changes nothing; the file is not recorded for reloading.
        return DoFile(path.IsString() ? path.ToString() : utf8string(), -1.0f);
    });
    engine["traceback"].BindFunction([this]() -> utf8string { return DumpStack(); });
    engine["errorFunction"].BindFunction([]() {});
    engine["create_file_path"].BindFunction([](const utf8string& path) {
        const std::string& bytes = path.Bytes();
        const size_t separator = bytes.find_last_of("/\\");
        if (separator == std::string::npos || separator == 0) return;
        MakePlatformFolderTree(bytes.substr(0, separator));
    });
}

}  // namespace KX
