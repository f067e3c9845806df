/*
 * Forwards the kit's read, seek and tell calls to an engine file, counting reads in bytes; without
 * a file they return 0.
 */
#include "engine/particles/PyroFileFile.h"

#include "engine/io/ArchiveFile.h"

namespace KX {

uint32_t PyroFileFile::Read(void* buffer, uint32_t bytes) {
    if (!m_File) return 0;
    return static_cast<uint32_t>(m_File->Read(buffer, 1, bytes));
}

uint32_t PyroFileFile::Seek(int32_t offset, int origin) {
    if (!m_File) return 0;
    return m_File->Seek(offset, origin);
}

uint32_t PyroFileFile::Tell() { return m_File ? m_File->GetPosition() : 0; }

}  // namespace KX
