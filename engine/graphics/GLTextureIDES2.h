#pragma once
// An OpenGL texture name in a shared cell: the texture is deleted when its
// last holder lets go.

#include <cstdint>

namespace KX {

class GLTextureIDES2 {
public:
    explicit GLTextureIDES2(uint32_t name) : m_Name(name) {}
    ~GLTextureIDES2();
    GLTextureIDES2(const GLTextureIDES2&) = delete;
    GLTextureIDES2& operator=(const GLTextureIDES2&) = delete;

    uint32_t GetName() const { return m_Name; }

private:
    uint32_t m_Name;
};

}  // namespace KX
