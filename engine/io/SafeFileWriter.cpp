/*
 * Replaces a file by writing a temporary file beside it, flushing and closing that, then renaming
 * it over the target. Each step is paired with a call to one shared hook, which can make the step
 * count as failed. Up to the rename a failure removes the temporary file and leaves the target
 * alone; after it the write counts as done. MoveAside is separate and uses a rename to keep an
 * unreadable file under a free name.
 */
#include "engine/io/SafeFileWriter.h"

#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"
#include "engine/platform/PlatformWriteFile.h"

namespace KX {

namespace {

SafeFileWriter::StepHook& Hook() {
    static SafeFileWriter::StepHook hook;
    return hook;
}

// Callers join this after the step with ||, so the hook is asked only when the step itself
// succeeded. With no hook set the answer is true.
bool Reached(SafeFileWriter::Step step, const utf8string& path) {
    const SafeFileWriter::StepHook& hook = Hook();
    return !hook || hook(step, path);
}

// Each name MoveAside tries before it gives up.
constexpr int kMaxAsideNames = 1000;

}  // namespace

void SafeFileWriter::SetStepHook(StepHook hook) { Hook() = std::move(hook); }

utf8string SafeFileWriter::TemporaryPathFor(const utf8string& path) { return path + ".tmp"; }

bool SafeFileWriter::Write(const utf8string& path, const std::string& bytes) {
    const utf8string temporary = TemporaryPathFor(path);
    PlatformWriteFile file;
    const char* failed = nullptr;
    // Two writes give the HalfWritten step a partly filled file to stop at. Five bytes are split
    // into 2 and 3, and an empty string into 0 and 0.
    const size_t half = bytes.size() / 2;
    // The chain stops at the first step that fails and records its name for the log. The flush
    // needs the file still open, and the close comes before the rename.
    if (!file.Open(temporary.Bytes()) || !Reached(Step::TemporaryOpened, path))
        failed = "create";
    else if (!file.Write(bytes.data(), half) || !Reached(Step::HalfWritten, path) ||
             !file.Write(bytes.data() + half, bytes.size() - half) || !Reached(Step::Written, path))
        failed = "write";
    else if (!file.Sync() || !Reached(Step::Synced, path))
        failed = "flush";
    else if (!file.Close() || !Reached(Step::Closed, path))
        failed = "close";
    if (failed) {
        // Logged before the clean-up, whose own platform calls could change the last error text.
        KX_LOG_ERROR("Could not %s '%s' (%s); '%s' is left as it was", failed, temporary.c_str(),
                     LastPlatformErrorText().c_str(), path.c_str());
        file.Close();
        RemovePlatformFile(temporary.Bytes());
        return false;
    }
    if (!RenamePlatformFile(temporary.Bytes(), path.Bytes()) || !Reached(Step::Renamed, path)) {
        // The condition above is also met when the rename worked and the hook then answered false.
        // A temporary file that still exists shows that the rename itself failed.
        if (IsFile(temporary)) {
            KX_LOG_ERROR("Could not replace '%s' (%s); it is left as it was", path.c_str(),
                         LastPlatformErrorText().c_str());
            RemovePlatformFile(temporary.Bytes());
            return false;
        }
        // The rename happened: the new contents are in place.
    }
    // Without this the rename may be lost in a power cut, leaving the old file.
    if (!SyncPlatformFolder(GetDirectoryName(path).Bytes()) || !Reached(Step::FolderSynced, path)) {
        // Only a warning, since the target already holds the new contents and Write still answers
        // true.
        KX_LOG_WARNING("'%s' was replaced, but its folder could not be flushed to the disk (%s)", path.c_str(),
                       LastPlatformErrorText().c_str());
    }
    return true;
}

utf8string SafeFileWriter::MoveAside(const utf8string& path) {
    for (int attempt = 1; attempt <= kMaxAsideNames; ++attempt) {
        utf8string aside = path + ".bad";
        if (attempt > 1) aside += utf8string::Format(".%d", attempt);
        // A rename can silently replace an existing file, so taken names are skipped, folders
        // included. With ".bad" and ".bad.2" present, the third attempt uses ".bad.3".
        if (IsFile(aside) || IsDirectory(aside)) continue;
        // A failed rename ends the search at once; only a taken name leads to another attempt.
        if (!RenamePlatformFile(path.Bytes(), aside.Bytes())) {
            KX_LOG_ERROR("Could not move the unreadable file '%s' aside (%s); it will not be written over",
                         path.c_str(), LastPlatformErrorText().c_str());
            return utf8string();
        }
        SyncPlatformFolder(GetDirectoryName(path).Bytes());
        KX_LOG_WARNING("The unreadable file '%s' is kept as '%s'", path.c_str(), aside.c_str());
        return aside;
    }
    KX_LOG_ERROR("Could not move the unreadable file '%s' aside: every name up to '.bad.%d' is taken", path.c_str(),
                 kMaxAsideNames);
    return utf8string();
}

}  // namespace KX
