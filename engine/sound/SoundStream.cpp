#include "engine/sound/SoundStream.h"

#include "engine/io/ArchiveFile.h"

namespace KX {

SoundStream::~SoundStream() {
    // Called without the audio test: the library refuses it when not started.
    // The file must outlive the close, which waits for the streamer thread.
    FSOUND_Stream_Close(m_Stream);
    m_Stream = nullptr;
    m_File.reset();
}

}  // namespace KX
