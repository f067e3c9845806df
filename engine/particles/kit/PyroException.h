#pragma once
// The kit's one error type. Every failure the kit reports (a wrong version
// code, a damaged effect file, an emitter name the file lacks) is thrown as
// this exception with a message.

#include <string>

namespace PyroParticles {

class CPyroException {
public:
    CPyroException() = default;
    explicit CPyroException(std::string message) : m_Message(std::move(message)) {}
    // printf-style message.
    static CPyroException Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

    const char* GetExceptionMessage() const { return m_Message.c_str(); }

private:
    std::string m_Message;
};

}  // namespace PyroParticles
