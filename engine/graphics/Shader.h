#pragma once
// One OpenGL shading-language program made of a built-in vertex text and
// fragment text, written in the OpenGL ES 2.0 language; their precision
// qualifiers are removed before compiling. A shader also knows how its
// attributes are fed from the renderer's 20-byte vertices.

#include <cstdint>

#include "engine/core/BaseObject.h"
#include "engine/core/utf8string.h"

namespace KX {

class ImageData;
class Matrix4x4;

class Shader : public BaseObject {
public:
    enum State : int32_t { kNothing = 0, kFailed = 1, kCompiled = 2, kLinked = 3, kReady = 4, kInUse = 5 };

    ~Shader() override;

    virtual bool Link();
    virtual void Activate();
    virtual void Deactivate();
    virtual void SetColorPointer(const void* pointer);
    virtual void SetTexCoordPointer(const void* pointer);
    virtual void BindTextures(const ImageData& imageData);

    bool Compile();
    // Locations of active names once linked; -1 (with a log entry) before.
    int32_t GetAttribLocation(const char* name);
    int32_t GetUniformLocation(const char* name);
    void SetModelviewProjection(const Matrix4x4& matrix);
    void SetPositionPointer(const void* pointer);
    // Gives up the OpenGL objects: state 0, names 0.
    void Release();

    // Removes "precision highp float;", "precision mediump float;",
    // "precision lowp float;", "highp ", "midp " and "lowp ", in that order.
    static utf8string StripPrecision(const utf8string& text);

    State GetState() const { return m_State; }
    uint32_t GetProgram() const { return m_Program; }
    const utf8string& GetVertexSource() const { return m_VertexSource; }
    const utf8string& GetFragmentSource() const { return m_FragmentSource; }

    // The 20-byte vertex: position at 0, colour bytes at 8, texture coordinate at 12.
    static constexpr int32_t kStride = 20;

protected:
    Shader(const char* vertexText, const char* fragmentText);
    // Enables or disables one attribute array when its location is known.
    static void EnableArray(int32_t location);
    static void DisableArray(int32_t location);

    utf8string m_VertexSource;
    utf8string m_FragmentSource;
    uint32_t m_VertexShader = 0;
    uint32_t m_FragmentShader = 0;
    uint32_t m_Program = 0;
    int32_t m_PositionLocation = -1;
    int32_t m_MvpLocation = -1;
    State m_State = kNothing;
};

}  // namespace KX
