#pragma once
// The files the player owns ("players.dtt", "players_backup.dtt",
// "registry.lua") keep their format, a Lua chunk that assigns one table to one
// global, but they are only ever read as data (engine/script/LuaDataChunk.h:
// an empty interpreter under limits, plain values copied out) and written
// through the crash-safe writer. Scrambled files are unscrambled first; the
// written file is scrambled when asked, in memory, before it reaches the disk.

#include <string>

#include "engine/core/utf8string.h"
#include "engine/script/LuaVar.h"

namespace KX {

class LuaState;

class SaveDataFile {
public:
    enum class Status {
        Missing,     // no such file
        Loaded,      // the global holds a table
        Unreadable,  // there is a file, but no table can be had from it
    };

    // Reads the file and gives the table it assigns to globalName ("a" or
    // "a.b"). value becomes that table, or nil.
    static Status Read(LuaState* state, const utf8string& path, const utf8string& globalName, LuaVar& value);
    // The same for contents already in memory (named chunkName in the log).
    static Status ReadText(LuaState* state, const std::string& text, const utf8string& chunkName,
                           const utf8string& globalName, LuaVar& value);

    // Read, and an unreadable file is moved aside (SafeFileWriter::MoveAside)
    // so that nothing is written over it. movedTo (when given) receives the
    // new name, empty when the file was not moved.
    static Status ReadOrMoveAside(LuaState* state, const utf8string& path, const utf8string& globalName, LuaVar& value,
                                  utf8string* movedTo = nullptr);

    // Writes "chunkName = { ... }" through the scripts' table serializer
    // (serializeTable, whose strings read back byte for byte), scrambled when
    // asked, with the crash-safe writer. text (when given) receives the plain
    // chunk text. False, with a log entry, when the file was not replaced.
    static bool Write(LuaState* state, const LuaVar& table, const utf8string& chunkName, const utf8string& path,
                      bool scramble, utf8string* text = nullptr);

    // A number read from a saved file as an int: truncated toward zero,
    // clamped to the int range, 0 for not-a-number.
    static int ToInt(double number);
    // A saved value as an int (as ToInt), or the fallback when it is no number.
    static int ReadInt(const LuaVar& value, int fallback);
};

}  // namespace KX
