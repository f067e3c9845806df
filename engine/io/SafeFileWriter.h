#pragma once
// Writing the files the player owns so that a crash, a full disk or a power
// cut at any moment leaves either the old file or the new one, never a mix:
// the bytes go to a temporary file beside the target ("<name>.tmp"), are
// flushed to the disk, and only then is the temporary file renamed over the
// target; the folder is flushed last so that the rename survives a power cut.
//
// A file that cannot be read is never written over: MoveAside renames it out
// of the way first, keeping it for the player (or support) to recover.
// Main thread only.

#include <functional>
#include <string>

#include "engine/core/utf8string.h"

namespace KX {

class SafeFileWriter {
public:
    // The points between the steps of a write, in order.
    enum class Step {
        TemporaryOpened,
        HalfWritten,
        Written,
        Synced,
        Closed,
        Renamed,
        FolderSynced,
    };
    static constexpr int kStepCount = 7;

    // Called after each step of every write; answering false makes the write
    // fail at that point as an I/O error there would. Lets tests interrupt a
    // save between any two steps (or end the process there). Empty: none.
    using StepHook = std::function<bool(Step step, const utf8string& path)>;
    static void SetStepHook(StepHook hook);

    // Replaces the file at path by the bytes; false (with a log entry) when
    // the new contents are not safely in place. The target's folder must exist.
    static bool Write(const utf8string& path, const std::string& bytes);

    // Where Write puts the bytes before the rename.
    static utf8string TemporaryPathFor(const utf8string& path);

    // Renames the file to "<path>.bad", or "<path>.bad.2", ".bad.3", ... when
    // that name is taken, never replacing an earlier copy. The new path; empty
    // (with a log entry) when the file could not be moved.
    static utf8string MoveAside(const utf8string& path);
};

}  // namespace KX
