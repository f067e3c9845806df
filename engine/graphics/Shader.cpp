/*
 * Builds an OpenGL program from two shader texts and tracks its progress in one ascending state
 * value that the other methods test. Link runs Compile first, then looks up the attribute and
 * uniform that every program here must have. Only a shader that reaches kReady can be put in use
 * by Activate; pointers and uniforms are set after that, and Deactivate ends the use. Release
 * returns the object to its starting state, so it can be linked again from the kept texts.
 */
#include "engine/graphics/Shader.h"

#include <GL/glew.h>

#include "engine/core/Log.h"
#include "engine/math/Matrix4x4.h"

namespace KX {

namespace {
constexpr int kInfoLogSize = 256;

bool CompileOne(GLuint shader, const utf8string& text) {
    const char* source = text.c_str();
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint status = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    return status == GL_TRUE;
}

// The log is cut to the buffer, 255 characters and a terminator; the text is logged as compiled,
// without precision qualifiers.
void LogCompileFailure(GLuint shader, const char* which, const utf8string& text) {
    char info[kInfoLogSize] = {};
    glGetShaderInfoLog(shader, kInfoLogSize, nullptr, info);
    KX_LOG_ERROR(" --- %s SHADER COMPILATION FAIL! --- \n%s", which, info);
    KX_LOG_ERROR(" --- \n%s\n ---", text.c_str());
}
}  // namespace

Shader::Shader(const char* vertexText, const char* fragmentText)
    : m_VertexSource(StripPrecision(vertexText)), m_FragmentSource(StripPrecision(fragmentText)) {}

// Destruction deletes no OpenGL objects: Release has to run before it, while the context is
// current.
Shader::~Shader() = default;

utf8string Shader::StripPrecision(const utf8string& text) {
    // Whole statements come first: removing "highp " earlier would turn "precision highp float;"
    // into "precision float;", which no entry matches.
    static const char* const kQualifiers[] = {
        "precision highp float;", "precision mediump float;", "precision lowp float;", "highp ", "midp ", "lowp "};
    utf8string out = text;
    for (const char* q : kQualifiers) out.RemoveAll(q);
    return out;
}

bool Shader::Compile() {
    m_VertexShader = glCreateShader(GL_VERTEX_SHADER);
    m_FragmentShader = glCreateShader(GL_FRAGMENT_SHADER);
    // Both texts are compiled before either result is tested, so one run logs the errors of both.
    const bool vertexOk = CompileOne(m_VertexShader, m_VertexSource);
    const bool fragmentOk = CompileOne(m_FragmentShader, m_FragmentSource);
    if (!vertexOk) LogCompileFailure(m_VertexShader, "VERTEX", m_VertexSource);
    if (!fragmentOk) LogCompileFailure(m_FragmentShader, "FRAGMENT", m_FragmentSource);
    m_State = vertexOk && fragmentOk ? kCompiled : kFailed;
    return m_State == kCompiled;
}

bool Shader::Link() {
    if (!Compile() || m_State != kCompiled) return false;
    m_Program = glCreateProgram();
    glAttachShader(m_Program, m_VertexShader);
    glAttachShader(m_Program, m_FragmentShader);
    glLinkProgram(m_Program);
    GLint status = GL_FALSE;
    glGetProgramiv(m_Program, GL_LINK_STATUS, &status);
    if (status != GL_TRUE) {
        char info[kInfoLogSize] = {};
        glGetProgramInfoLog(m_Program, kInfoLogSize, nullptr, info);
        KX_LOG_ERROR(" --- SHADER LINK FAIL! --- \n%s", info);
        m_State = kFailed;
        return false;
    }
    m_State = kLinked;
    m_PositionLocation = GetAttribLocation("position");
    m_MvpLocation = GetUniformLocation("u_ModelviewProjection");
    // OpenGL gives -1 for a name the linked program does not use. The state then stays kLinked,
    // which Activate does not accept.
    if (m_PositionLocation < 0 || m_MvpLocation < 0) return false;
    m_State = kReady;
    return true;
}

int32_t Shader::GetAttribLocation(const char* name) {
    // States are compared by order: kFailed (1) and kCompiled (2) are refused, kLinked (3) and
    // above pass.
    if (m_State < kLinked) {
        KX_LOG_ERROR("Unable to get AttribLocation of %s: Not in the correct state!", name);
        return -1;
    }
    return glGetAttribLocation(m_Program, name);
}

int32_t Shader::GetUniformLocation(const char* name) {
    if (m_State < kLinked) {
        KX_LOG_ERROR("Unable to get UniformLocation of %s: Not in the correct state!", name);
        return -1;
    }
    return glGetUniformLocation(m_Program, name);
}

void Shader::EnableArray(int32_t location) {
    if (location >= 0) glEnableVertexAttribArray(GLuint(location));
}

void Shader::DisableArray(int32_t location) {
    if (location >= 0) glDisableVertexAttribArray(GLuint(location));
}

void Shader::Activate() {
    // A second call while in use skips glUseProgram, so a shader must be deactivated when another
    // takes over, or its next Activate would leave the other program current.
    if (m_State == kReady) {
        glUseProgram(m_Program);
        m_State = kInUse;
    }
    EnableArray(m_PositionLocation);
}

// Every array the program enabled is disabled, so that no enabled array is
// left pointing into vertex memory that a later reset frees.
void Shader::Deactivate() {
    if (m_State == kInUse) m_State = kReady;
    DisableArray(m_PositionLocation);
}

// Empty defaults let the renderer treat all programs alike, including those without colours or
// textures.
void Shader::SetColorPointer(const void*) {}

void Shader::SetTexCoordPointer(const void*) {}

void Shader::BindTextures(const ImageData&) {}

// glUniformMatrix4fv writes to the current program, so Activate comes first. GL_FALSE means the
// matrix is read column by column.
void Shader::SetModelviewProjection(const Matrix4x4& matrix) {
    if (m_MvpLocation >= 0) glUniformMatrix4fv(m_MvpLocation, 1, GL_FALSE, matrix.m);
}

// With a buffer object bound, the pointer is a byte offset into it, and OpenGL remembers that
// buffer for the array.
void Shader::SetPositionPointer(const void* pointer) {
    if (m_PositionLocation >= 0)
        glVertexAttribPointer(GLuint(m_PositionLocation), 2, GL_FLOAT, GL_FALSE, kStride, pointer);
}

void Shader::Release() {
    // Objects of a failed compile or link are given up too.
    if (m_VertexShader) glDeleteShader(m_VertexShader);
    if (m_FragmentShader) glDeleteShader(m_FragmentShader);
    // Shaders still attached are only marked for deletion above; they go when the program does.
    if (m_Program) glDeleteProgram(m_Program);
    m_State = kNothing;
    m_VertexShader = m_FragmentShader = m_Program = 0;
    m_PositionLocation = m_MvpLocation = -1;
}

}  // namespace KX
