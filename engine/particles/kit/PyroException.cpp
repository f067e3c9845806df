/*
 * Builds the printf-style message in a fixed buffer, cutting it to 511 characters, and returns the
 * exception for the caller to throw.
 */
#include "engine/particles/kit/PyroException.h"

#include <cstdarg>
#include <cstdio>

namespace PyroParticles {

CPyroException CPyroException::Format(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    return CPyroException(text);
}

}  // namespace PyroParticles
