/*
 * Checks how an object hands out shared pointers to itself when several bases offer that service,
 * and that the interface base shares the object's address.
 */
#include "engine/core/BaseObject.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class Thing : public KX::BaseObject {};

// A second family that reaches the one weak self pointer through another base.
class Buffer : public KX::InheritableSharedFromThis<Buffer> {
public:
    virtual ~Buffer() = default;
};

class BufferThing : public KX::BaseObject, public Buffer {};

class Widget : public virtual KX::MultiInheritSharedFromThis {};
// It names Widget as the template argument without deriving from it, so shared_from_this finds no
// Widget and yields null.
class NotAWidget : public KX::BaseObject, public KX::InheritableSharedFromThis<Widget> {};

}  // namespace

TEST(BaseObject, SharedFromThisNeedsAnOwner) {
    Thing unowned;
    // No shared_ptr owns a stack object, so the weak self pointer is empty.
    EXPECT_THROW(unowned.shared_from_this(), std::bad_weak_ptr);

    auto owned = std::make_shared<Thing>();
    std::shared_ptr<KX::BaseObject> self = owned->shared_from_this();
    EXPECT_EQ(self.get(), owned.get());
    EXPECT_EQ(owned.use_count(), 2);
}

TEST(BaseObject, OneWeakSelfPointerForSeveralBases) {
    auto object = std::make_shared<BufferThing>();
    std::shared_ptr<KX::BaseObject> asBase = object->KX::InheritableSharedFromThis<KX::BaseObject>::shared_from_this();
    std::shared_ptr<Buffer> asBuffer = object->KX::InheritableSharedFromThis<Buffer>::shared_from_this();
    ASSERT_TRUE(asBase);
    ASSERT_TRUE(asBuffer);
    // Neither pointer orders before the other by owner, so both share one control block. Separate
    // blocks would each delete the object.
    EXPECT_FALSE(asBase.owner_before(asBuffer) || asBuffer.owner_before(asBase));
    EXPECT_EQ(object.use_count(), 3);

    auto notWidget = std::make_shared<NotAWidget>();
    EXPECT_EQ(notWidget->KX::InheritableSharedFromThis<Widget>::shared_from_this(), nullptr);
}

TEST(BaseObject, InterfaceIsThePrimaryBase) {
    Thing thing;
    KX::BaseObject* base = &thing;
    KX::Interface* asInterface = base;
    EXPECT_EQ(static_cast<void*>(asInterface), static_cast<void*>(base));
    EXPECT_EQ(dynamic_cast<Thing*>(asInterface), &thing);
    EXPECT_EQ(KX::GetEngineVersion(), "27");
}
