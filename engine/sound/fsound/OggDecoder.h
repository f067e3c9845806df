#pragma once
// Ogg Vorbis through libvorbisfile: a whole file from memory into a sample, or
// a file opened through the callbacks as a stream. Mono and stereo only.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/sound/fsound/FileAccess.h"
#include "engine/sound/fsound/SampleData.h"
#include "engine/sound/fsound/StreamDecoder.h"

namespace KX {
namespace fsound {

bool IsOgg(const uint8_t* header, size_t size);

DecodeResult DecodeOggMemory(const uint8_t* data, size_t size, SampleData& sample);

// Null (with the error code) when the file is not Ogg Vorbis we can play.
std::unique_ptr<StreamDecoder> OpenOggStream(std::unique_ptr<FileAccess> file, int& error);

}  // namespace fsound
}  // namespace KX
