#pragma once

// Objects that describe themselves in debug text: their class name and an
// identity number taken from their address.

#include <typeinfo>

#include "engine/core/utf8string.h"

namespace KX {

class ToStringable {
public:
    virtual ~ToStringable() = default;

    // "<type name> <address text>"; nodes add their name.
    virtual utf8string ToString() const;

    // The run-time class name of the complete object, see TypeNameOf.
    utf8string GetTypeName() const;
};

// The readable name of a type: demangled, then a leading "class " and after it
// a leading "KX::" are removed; nothing else is ("KX::GameNode::GameNodeFactory"
// gives "GameNode::GameNodeFactory", other namespaces stay).
utf8string TypeNameOf(const std::type_info& type);

// "0x" and the address shifted right by two bits as at least eight upper-case
// hexadecimal digits: the identity text of an object in debug output.
utf8string AddressToString(const void* address);

}  // namespace KX
