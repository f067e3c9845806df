/*
 * Reads and writes save files that hold one Lua table. Reading goes through the data-only chunk
 * loader with an unscrambler in place, and any result but a table is reported as Unreadable.
 * Writing serializes the table to text, scrambles a copy when asked and hands the bytes to
 * SafeFileWriter. The number helpers turn stored Lua numbers into ints without an out-of-range
 * cast.
 */
#include "engine/io/SaveDataFile.h"

#include <climits>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/io/ArchiveScramble.h"
#include "engine/io/FileSystem.h"
#include "engine/io/SafeFileWriter.h"
#include "engine/script/LuaDataChunk.h"
#include "engine/script/LuaState.h"

namespace KX {

namespace {

// The state's unscrambler is the archive layer's; where that layer is not in
// place (tools, tests) the engine's own scrambler stands in for the call, so
// that scrambled saves read the same everywhere.
class UnscramblerInPlace {
public:
    explicit UnscramblerInPlace(LuaState* state) : m_State(state) {
        // An unscrambler already set on the state is left in use. m_Installed records that this
        // object set one, so the destructor removes only its own.
        if (m_State && !m_State->GetUnscrambler()) {
            // Write scrambles with the same call from the same position 0, so reading relies on a
            // second pass undoing the first.
            m_State->SetUnscrambler(
                [](std::string& bytes) { ApplyScramble(bytes.data(), 0, static_cast<int64_t>(bytes.size())); });
            m_Installed = true;
        }
    }
    ~UnscramblerInPlace() {
        if (m_Installed) m_State->SetUnscrambler(LuaState::Unscrambler());
    }
    // A copy would carry m_Installed along, and the first of the two destroyed would remove the
    // unscrambler while the other still needs it.
    UnscramblerInPlace(const UnscramblerInPlace&) = delete;
    UnscramblerInPlace& operator=(const UnscramblerInPlace&) = delete;

private:
    LuaState* m_State;
    bool m_Installed = false;
};

SaveDataFile::Status TableOrUnreadable(LuaVar loaded, LuaVar& value) {
    if (loaded.IsTable()) {
        value = std::move(loaded);
        return SaveDataFile::Status::Loaded;
    }
    value = loaded.MakeNil();
    return SaveDataFile::Status::Unreadable;
}

}  // namespace

SaveDataFile::Status SaveDataFile::Read(LuaState* state, const utf8string& path, const utf8string& globalName,
                                        LuaVar& value) {
    // Reset before any return, so the caller never sees an earlier table next to a Missing status.
    value = LuaVar(state);
    // A folder under that name gives Unreadable rather than Missing, because the name is taken.
    if (path.IsEmpty() || !IsFile(path)) return IsDirectory(path) ? Status::Unreadable : Status::Missing;
    // Must be a named local: it has to live until the load in the next statement is finished.
    UnscramblerInPlace unscrambler(state);
    return TableOrUnreadable(LoadDataFile(state, path, globalName, true), value);
}

SaveDataFile::Status SaveDataFile::ReadText(LuaState* state, const std::string& text, const utf8string& chunkName,
                                            const utf8string& globalName, LuaVar& value) {
    value = LuaVar(state);
    UnscramblerInPlace unscrambler(state);
    return TableOrUnreadable(LoadDataChunk(state, text, chunkName, globalName, true), value);
}

SaveDataFile::Status SaveDataFile::ReadOrMoveAside(LuaState* state, const utf8string& path,
                                                   const utf8string& globalName, LuaVar& value, utf8string* movedTo) {
    if (movedTo) *movedTo = utf8string();
    const Status status = Read(state, path, globalName, value);
    // Read also reports a folder as Unreadable; the IsFile test keeps MoveAside from renaming one.
    // The status stays Unreadable after a successful move, and movedTo tells whether it happened.
    if (status == Status::Unreadable && IsFile(path)) {
        const utf8string aside = SafeFileWriter::MoveAside(path);
        if (movedTo) *movedTo = aside;
    }
    return status;
}

bool SaveDataFile::Write(LuaState* state, const LuaVar& table, const utf8string& chunkName, const utf8string& path,
                         bool scramble, utf8string* text) {
    if (!state || path.IsEmpty()) return false;
    // The serializer only builds the text here; the file is written below,
    // crash-safe, and scrambled before it reaches the disk.
    LuaVar chunk = state->SerializeTable(table, chunkName, utf8string(), false, 3);
    if (!chunk.IsString()) {
        KX_LOG_ERROR("'%s' was not saved: the table serializer gave no text", path.c_str());
        return false;
    }
    utf8string plain = chunk.ToString();
    std::string bytes = plain.Bytes();
    // Only the copy in bytes is scrambled, so plain can still be handed to the caller as readable
    // text.
    if (scramble) ApplyScramble(bytes.data(), 0, static_cast<int64_t>(bytes.size()));
    if (!SafeFileWriter::Write(path, bytes)) return false;
    // Set only after the file was replaced; on failure the caller's text is untouched.
    if (text) *text = std::move(plain);
    return true;
}

int SaveDataFile::ToInt(double number) {
    // Not-a-number fails both comparisons below and would reach the cast, which is undefined for
    // it.
    if (std::isnan(number)) return 0;
    // The limits are tested as doubles before the cast, since casting an out-of-range double is
    // undefined. 3e9 gives INT_MAX, and -2.9 gives -2.
    if (number >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (number <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(number);
}

int SaveDataFile::ReadInt(const LuaVar& value, int fallback) {
    return value.IsNumber() ? ToInt(value.ToNumber()) : fallback;
}

}  // namespace KX
