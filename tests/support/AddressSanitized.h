#pragma once

// KX_TEST_ADDRESS_SANITIZED is 1 in a build with the address sanitizer, the
// one that runs the leak check. GCC names the build by a macro; Clang only
// answers __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define KX_TEST_ADDRESS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KX_TEST_ADDRESS_SANITIZED 1
#endif
#endif
#ifndef KX_TEST_ADDRESS_SANITIZED
#define KX_TEST_ADDRESS_SANITIZED 0
#endif
