/*
 * Deletes the OpenGL texture on destruction; name 0 means none.
 */
#include "engine/graphics/GLTextureIDES2.h"

#include <GL/glew.h>

namespace KX {

GLTextureIDES2::~GLTextureIDES2() {
    if (m_Name) glDeleteTextures(1, &m_Name);
}

}  // namespace KX
