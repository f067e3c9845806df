/*
 * Checks the type names and address texts that ToStringable objects report, using probe classes
 * inside the engine namespace, nested in another class, at global scope and in a foreign
 * namespace.
 */
#include "engine/core/ToStringable.h"

#include <gtest/gtest.h>

#include <cstdint>

// Names of their own, so that they never meet the engine's real classes.
namespace KX {
class ProbeSprite : public ToStringable {};
class ProbeNode : public ToStringable {
public:
    class ProbeNodeFactory : public ToStringable {};
};
}  // namespace KX

class MazProbeLevel : public KX::ToStringable {};

namespace OtherProbe {
struct Thing : KX::ToStringable {};
}  // namespace OtherProbe

TEST(ToStringable, TypeNamesDropOnlyTheEngineNamespace) {
    KX::ProbeSprite sprite;
    MazProbeLevel level;
    KX::ProbeNode::ProbeNodeFactory factory;
    OtherProbe::Thing thing;
    // Asking through a base pointer shows that the name comes from the object's dynamic type.
    const KX::ToStringable* asBase = &sprite;
    EXPECT_EQ(asBase->GetTypeName(), "ProbeSprite");
    EXPECT_EQ(level.GetTypeName(), "MazProbeLevel");
    EXPECT_EQ(factory.GetTypeName(), "ProbeNode::ProbeNodeFactory");
    EXPECT_EQ(thing.GetTypeName(), "OtherProbe::Thing");
    EXPECT_EQ(KX::TypeNameOf(typeid(int)), "int");
    EXPECT_EQ(KX::TypeNameOf(typeid(KX::utf8string)), "utf8string");
    // -1 means that the name's characters have not been counted yet.
    EXPECT_EQ(asBase->GetTypeName().CachedLength(), -1);
}

TEST(ToStringable, AddressTextIsTheAddressOverFour) {
    // 16 / 4 = 4, padded to eight hex digits; 0xABCDEF0 / 4 = 0x2AF37BC gets one leading zero.
    EXPECT_EQ(KX::AddressToString(reinterpret_cast<void*>(16)), "0x00000004");
    EXPECT_EQ(KX::AddressToString(nullptr), "0x00000000");
    EXPECT_EQ(KX::AddressToString(reinterpret_cast<void*>(0xABCDEF0)), "0x02AF37BC");

    KX::ProbeSprite sprite;
    // The expected address is that of the ToStringable part of the object.
    const KX::ToStringable* part = &sprite;
    EXPECT_EQ(sprite.ToString(), "ProbeSprite " + KX::AddressToString(part));
}
