/*
 * Builds debug text for an object from its run-time type name and its shifted address.
 */
#include "engine/core/ToStringable.h"

#include <cxxabi.h>

#include <cinttypes>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace KX {

namespace {

utf8string Demangle(const char* mangled) {
    int status = 0;
    // The demangler returns a buffer from malloc, hence free as its deleter; when it fails, the
    // mangled name is used instead.
    std::unique_ptr<char, decltype(&std::free)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                         &std::free);
    return utf8string(status == 0 && readable ? readable.get() : mangled);
}

}  // namespace

utf8string TypeNameOf(const std::type_info& type) {
    utf8string name = Demangle(type.name());
    if (name.StartsWith("class ")) name = name.Bytes().substr(6);
    if (name.StartsWith("KX::")) name = name.Bytes().substr(4);
    return name;
}

// While a constructor or destructor runs, this names the class whose constructor or destructor it
// is.
utf8string ToStringable::GetTypeName() const { return TypeNameOf(typeid(*this)); }

utf8string ToStringable::ToString() const {
    return utf8string::Format("%s %s", GetTypeName().c_str(),
                              AddressToString(static_cast<const ToStringable*>(this)).c_str());
}

utf8string AddressToString(const void* address) {
    // Address 0x12345678 becomes 0x048D159E.
    const intptr_t shifted = reinterpret_cast<intptr_t>(address) >> 2;
    return utf8string::Format("0x%08" PRIXPTR, static_cast<uintptr_t>(shifted));
}

}  // namespace KX
