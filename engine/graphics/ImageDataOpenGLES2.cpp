/*
 * Moves a picture between its file, its CPU copy and its OpenGL texture. Upload sends the copy to
 * the texture and may then drop it through FreePixels. A lock needs the copy, so CanLock fetches
 * it back from the texture or, failing that, through ReloadFromFile; a write lock also sets
 * m_NeedsUpload, which the next Upload acts on. ReleaseTexture gives up the texture after securing
 * the copy or leaving the picture to its file. m_PixelState, m_Pixels and the two m_Needs flags
 * have to agree, since these steps choose the picture's source by them.
 */
#include "engine/graphics/ImageDataOpenGLES2.h"

#include <GL/glew.h>

#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/graphics/GLTextureIDES2.h"
#include "engine/graphics/Renderer.h"
#include "engine/io/ImageLoader.h"

namespace KX {

ImageDataOpenGLES2::ImageDataOpenGLES2(Renderer* renderer, const utf8string& name, uint32_t width, uint32_t height,
                                       uint32_t textureWidth, uint32_t textureHeight, ePixelFormat format, bool managed,
                                       int32_t pixelState, int32_t /*value*/)
    : ImageData(renderer, name, width, height, textureWidth, textureHeight, format, managed), m_PixelState(pixelState) {
    if (m_PixelState != kNoCopy) {
        m_PixelState = kNoCopy;  // AllocatePixels moves 0 to 1; keep the state asked for
        AllocatePixels(true);
        m_PixelState = pixelState;
    }
}

ImageDataOpenGLES2::~ImageDataOpenGLES2() {
    FreeCopy();
    m_AlphaCompanion.reset();
    m_Texture.reset();
}

// Leaves m_PixelState alone, which FreePixels and ReloadFromFile then set themselves.
void ImageDataOpenGLES2::FreeCopy() {
    std::free(m_Pixels);
    m_Pixels = nullptr;
    m_PixelSize = 0;
}

bool ImageDataOpenGLES2::AllocatePixels(bool clear) {
    // An existing copy is replaced, not leaked.
    FreeCopy();
    const uint32_t size = CalcPixelsSize();
    // malloc(0) may return null, which would look like a failure, so at least one byte is asked
    // for.
    m_Pixels = static_cast<uint8_t*>(std::malloc(size ? size : 1));
    if (!m_Pixels) return false;
    m_PixelSize = size;
    m_Stride = GetPixelBytes(m_Format, m_TextureWidth);
    if (clear) std::memset(m_Pixels, 0, size);
    if (m_PixelState == kNoCopy) m_PixelState = kDroppableCopy;
    return true;
}

uint32_t ImageDataOpenGLES2::GetTextureName() const { return m_Texture ? m_Texture->GetName() : 0; }

bool ImageDataOpenGLES2::CanUploadFormat() const {
    if (!IsPixelFormatUploadable(m_Format) ||
        (IsCompressedPixelFormat(m_Format) && !GLEW_EXT_texture_compression_s3tc)) {
        KX_LOG_ERROR("ImageData '%s': pixel format %s cannot be uploaded by this driver", m_Name.c_str(),
                     GetPixelFormatName(m_Format));
        return false;
    }
    return true;
}

bool ImageDataOpenGLES2::EnsureTexture() {
    bool created = false;
    if (!m_Texture) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        GLuint name = 0;
        glGenTextures(1, &name);
        m_Texture = std::make_shared<GLTextureIDES2>(name);
        created = true;
    }
    glBindTexture(GL_TEXTURE_2D, m_Texture->GetName());
    if (created) {
        // Set once, as they stay with the texture. The default minifying filter needs mipmaps;
        // with just level 0 filled the texture would be incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    return created;
}

void ImageDataOpenGLES2::Upload() {
    // The second pass exists for the reload: a picture without a copy but with m_NeedsReload is
    // read from its file in the first pass and sent in the second. If the reload fails, the second
    // pass ends at the plain EnsureTexture below.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (m_Pixels) {
            const bool created = EnsureTexture();
            const GLenum format = GetGLPixelFormat(m_Format);
            const GLenum type = GetGLPixelType(m_Format);
            const bool compressed = IsCompressedPixelFormat(m_Format);
            // An existing texture is refreshed after a write lock in states 1 and 3; a kKeptCopy
            // picture is sent when its texture is created and not again while that texture lives.
            const bool refresh =
                !created && (m_PixelState == kDroppableCopy || m_PixelState == kKeptCopyReuploaded) && m_NeedsUpload;
            if ((created || refresh) && CanUploadFormat()) {
                // Rows of the copy are packed to the stride, which is not always a multiple of 4.
                glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
                if (created && compressed)
                    glCompressedTexImage2D(GL_TEXTURE_2D, 0, format, GLsizei(m_TextureWidth), GLsizei(m_TextureHeight),
                                           0, GLsizei(m_PixelSize), m_Pixels);
                else if (created)
                    glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), GLsizei(m_TextureWidth), GLsizei(m_TextureHeight), 0,
                                 format, type, m_Pixels);
                else if (compressed)
                    glCompressedTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GLsizei(m_TextureWidth), GLsizei(m_TextureHeight),
                                              format, GLsizei(m_PixelSize), m_Pixels);
                else
                    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GLsizei(m_TextureWidth), GLsizei(m_TextureHeight), format,
                                    type, m_Pixels);
                glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            }
            if (m_FreeAfterUpload && m_PixelState == kDroppableCopy) FreePixels();
            // Must follow FreePixels, which sets m_NeedsReload. The texture has the picture now; a
            // flag left on would make the next Upload read the file again.
            m_NeedsReload = false;
            m_NeedsUpload = false;
            return;
        }
        if (m_PixelState != kNoCopy) {
            m_NeedsUpload = false;
            return;
        }
        if (m_NeedsReload && attempt == 0) {
            ReloadFromFile();
            m_NeedsUpload = false;
            continue;  // upload what the reload brought
        }
        EnsureTexture();
        m_NeedsUpload = false;
        return;
    }
}

bool ImageDataOpenGLES2::ReadBackTexture() {
    // Compressed formats and those without an OpenGL pixel format are not read back, so CanLock
    // has to try the file.
    if (!m_Texture || IsCompressedPixelFormat(m_Format) || !GetGLPixelFormat(m_Format)) return false;
    if (!m_Pixels && !AllocatePixels(false)) return false;
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, m_Texture->GetName());
    // Rows in the copy are tightly packed. At an alignment of 4, a 15-byte row would take 16 bytes
    // and the read would run past the copy.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GetGLPixelFormat(m_Format), GetGLPixelType(m_Format), m_Pixels);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, GLuint(previous));
    return true;
}

bool ImageDataOpenGLES2::CanLock(int mode) {
    if (m_PixelState == kNoCopy) {
        // No copy: take it back from the texture, or from the file when the
        // texture was given up; refuse the lock when neither is possible.
        if (!ReadBackTexture()) {
            if (m_FreeAfterUpload && m_NeedsReload) ReloadFromFile();
            if (!m_Pixels) return false;
        }
        m_PixelState = kDroppableCopy;
    }
    if (mode & kWrite) m_NeedsUpload = true;
    return true;
}

void ImageDataOpenGLES2::FreePixels() {
    if (!m_Managed || m_PixelState != kDroppableCopy || !m_Pixels) return;
    FreeCopy();
    m_NeedsReload = true;
    m_PixelState = kNoCopy;
}

void ImageDataOpenGLES2::ReleaseTexture() {
    // Has to come before the texture is reset: without a copy the lock reads the texture back, and
    // its write mode sets m_NeedsUpload.
    if (!m_FreeAfterUpload) {
        // Keeps what the texture shows in the copy, to be uploaded again.
        if (Lock(kWrite)) Unlock();
    }
    // Matters when no copy is left: the next Upload then goes to the file. With a copy present,
    // Upload just clears the flag.
    m_NeedsReload = true;
    m_Texture.reset();
    if (m_AlphaCompanion) m_AlphaCompanion->ReleaseTexture();
}

utf8string ImageDataOpenGLES2::AlphaCompanionName(const utf8string& name) {
    const std::string& bytes = name.Bytes();
    const size_t slash = bytes.find_last_of("/\\");
    const size_t partStart = slash == std::string::npos ? 0 : slash + 1;
    // The search starts after the last slash, so a dot in a folder name does not count. The first
    // dot decides: "logo.v2.png" becomes "logo_alpha.v2.png".
    const size_t dot = bytes.find('.', partStart);
    if (dot == std::string::npos) return utf8string();
    return utf8string(bytes.substr(0, dot) + "_alpha" + bytes.substr(dot));
}

void ImageDataOpenGLES2::ReloadFromFile() {
    if (m_Pixels || !m_NeedsReload || !m_FreeAfterUpload) {
        m_NeedsReload = false;
        return;
    }
    // The copy exists before the loader writes into it: image data without a
    // renderer (or whose renderer is gone) are written under their lock, whose
    // hook would otherwise start this reload again.
    m_NeedsReload = false;
    // Saved before AllocatePixels raises kNoCopy to kDroppableCopy, so a failure can put it back.
    const int32_t stateBefore = m_PixelState;
    std::unique_ptr<ImageLoader> loader = ImageLoader::Create(m_Name);
    // The order counts: the copy is allocated once the file has loaded, and has to be there for
    // CopyToImageData.
    if (loader && loader->Load() && AllocatePixels(true) &&
        loader->CopyToImageData(0, 0, int(m_Width), int(m_Height), this, 0, 0, false, 0xFFFFFF)) {
        const utf8string companionName = AlphaCompanionName(m_Name);
        std::unique_ptr<ImageLoader> companionLoader =
            companionName.IsEmpty() ? nullptr : ImageLoader::Create(companionName);
        if (companionLoader && companionLoader->Load()) {
            // m_PixelState is no longer kNoCopy here, so the companion's constructor allocates the
            // copy that CopyToImageData fills. A missing or unreadable companion leaves the
            // picture itself loaded.
            auto companion =
                std::make_shared<ImageDataOpenGLES2>(GetRenderer(), companionName, m_Width, m_Height, m_TextureWidth,
                                                     m_TextureHeight, m_Format, false, m_PixelState, 0);
            if (companionLoader->CopyToImageData(0, 0, int(m_Width), int(m_Height), companion.get(), 0, 0, false,
                                                 0xFFFFFF))
                m_AlphaCompanion = companion;
        }
    } else {
        KX_LOG_WARNING("ImageData: cannot reload '%s'", m_Name.c_str());
        // No half-written copy is uploaded in place of the picture.
        FreeCopy();
        m_PixelState = stateBefore;
    }
}

}  // namespace KX
