/*
 * Turns a sound error code into an English text by looking it up in a table. The code is the
 * index, so the table must keep the order of the FSoundError constants, and a new code needs its
 * text at the matching position. Codes outside the table get a fixed fallback text.
 */
#include "engine/sound/fsound/FSoundErrorText.h"

namespace KX {

namespace {

// Indexed by the error code (FSoundError in FSound.h).
const char* const kErrorTexts[] = {
    "No errors",
    "Cannot call this command after FSOUND_Init.  Call FSOUND_Close first.",
    "This command failed because FSOUND_Init was not called",
    "Error initializing output device.",
    "The output device is already in use and cannot be reused.",
    "Playing the sound failed.",
    "Soundcard does not support the features needed for this soundsystem (16bit stereo output)",
    "Error setting cooperative level for hardware.",
    "Error creating hardware sound buffer.",
    "File not found",
    "Unknown file format",
    "Error loading file",
    "Not enough memory ",
    "The version number of this file format is not supported",
    "An invalid parameter was passed to this function",
    "Tried to use an EAX command on a non EAX enabled channel or output.",
    "Failed to allocate a new channel",
    "Recording not supported on this device",
    "Required Mediaplayer codec is not installed",
};

}  // namespace

utf8string GetSoundErrorText(int code) {
    // The bound follows the table's size: with 19 entries, code 18 gives the last text, while 19
    // and -1 give the fallback.
    if (code < 0 || code >= static_cast<int>(sizeof kErrorTexts / sizeof kErrorTexts[0]))
        return utf8string("Unknown error");
    return utf8string(kErrorTexts[code]);
}

}  // namespace KX
