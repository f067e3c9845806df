#include "engine/core/RefCount.h"

#include <gtest/gtest.h>

#include "engine/core/BaseObject.h"
#include "engine/core/KXVector.h"
#include "engine/core/ToStringable.h"
#include "tests/support/AddressSanitized.h"

#if KX_TEST_ADDRESS_SANITIZED
#include <sanitizer/lsan_interface.h>
#define KX_CAN_CHECK_LEAKS 1
#endif

using KX::RefCount;
using KX::SmartPtr;
using KX::WeakPtr;

namespace {

// A node-like class: BaseObject, ToStringable, then the count, as nodes are.
class TestNode : public KX::BaseObject, public KX::ToStringable, public RefCount {
public:
    static int destroyed;
    static SmartPtr<TestNode>* watchedHolder;
    static bool holderWasEmpty;
    ~TestNode() override {
        ++destroyed;
        if (watchedHolder) holderWasEmpty = watchedHolder->IsNull();
    }
    SmartPtr<TestNode> child;
};
int TestNode::destroyed = 0;
SmartPtr<TestNode>* TestNode::watchedHolder = nullptr;
bool TestNode::holderWasEmpty = false;

class DerivedNode : public TestNode {};

class RefCountTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestNode::destroyed = 0;
        TestNode::watchedHolder = nullptr;
    }
    void TearDown() override {
#ifdef KX_CAN_CHECK_LEAKS
        // Counter blocks and nodes must all be gone at the end of each test.
        EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
    }
};

}  // namespace

TEST_F(RefCountTest, WeakPointerProtocolEndToEnd) {
    TestNode* raw = new TestNode;
    EXPECT_TRUE(raw->IsUnreferenced());
    EXPECT_FALSE(raw->HasWeakCounter());

    // Unheld: a weak pointer locks to empty.
    WeakPtr<TestNode> weak = raw;
    EXPECT_TRUE(raw->HasWeakCounter());
    RefCount::WeakCounter* block = raw->GetWeakCounter();
    EXPECT_EQ(block->count, 2);
    EXPECT_FALSE(weak.Lock());

    SmartPtr<TestNode> holder = raw;
    EXPECT_EQ(raw->GetRefCount(), 1);
    {
        SmartPtr<TestNode> locked = weak.Lock();
        EXPECT_EQ(locked.Get(), raw);
        EXPECT_EQ(raw->GetRefCount(), 2);
    }
    WeakPtr<TestNode> second = holder;
    EXPECT_EQ(block->count, 3);
    second = holder;  // same target: no change
    EXPECT_EQ(block->count, 3);
    second.Reset();
    EXPECT_EQ(block->count, 2);

    // The last holder deletes the node; the block stays for the weak pointer.
    holder.Release();
    EXPECT_EQ(TestNode::destroyed, 1);
    EXPECT_TRUE(block->dead);
    EXPECT_EQ(block->count, 1);
    EXPECT_FALSE(weak.Lock());

    // A copy of a dead weak pointer is empty and does not share the block.
    WeakPtr<TestNode> copy(weak);
    EXPECT_FALSE(copy.Lock());
    EXPECT_EQ(block->count, 1);
    WeakPtr<TestNode> assigned;
    assigned = weak;
    EXPECT_EQ(block->count, 1);
    // Destroying `weak` at the end frees the block (checked for leaks).
}

TEST_F(RefCountTest, NodeWithoutWeakPointersHasNoCounterBlock) {
    SmartPtr<TestNode> node(new TestNode);
    SmartPtr<TestNode> other = node;
    EXPECT_EQ(node->GetRefCount(), 2);
    EXPECT_FALSE(node->HasWeakCounter());
    other = nullptr;
    node = nullptr;
    EXPECT_EQ(TestNode::destroyed, 1);
}

TEST_F(RefCountTest, SmartPointerReleaseEmptiesBeforeDeleting) {
    SmartPtr<TestNode> holder(new TestNode);
    TestNode::watchedHolder = &holder;
    TestNode::holderWasEmpty = false;
    holder.Release();
    EXPECT_EQ(TestNode::destroyed, 1);
    EXPECT_TRUE(TestNode::holderWasEmpty);
}

TEST_F(RefCountTest, AssignmentRetainsBeforeReleasing) {
    // The parent holds the only reference to the child; replacing the parent
    // with its child must not lose the child on the way.
    SmartPtr<TestNode> node(new TestNode);
    node->child = new TestNode;
    TestNode* child = node->child.Get();
    node = node->child;
    EXPECT_EQ(node.Get(), child);
    EXPECT_EQ(TestNode::destroyed, 1);
    EXPECT_EQ(child->GetRefCount(), 1);

    node = node.Get();  // self-assignment of the only holder
    EXPECT_EQ(child->GetRefCount(), 1);
    EXPECT_EQ(TestNode::destroyed, 1);

    SmartPtr<TestNode> moved(std::move(node));
    EXPECT_TRUE(node.IsNull());
    EXPECT_EQ(child->GetRefCount(), 1);
}

TEST_F(RefCountTest, TypedConversionCastsDynamically) {
    SmartPtr<TestNode> plain(new TestNode);
    SmartPtr<DerivedNode> derived(new DerivedNode);
    KX::BaseObject* base = derived.Get();
    SmartPtr<DerivedNode> cast = KX::SmartPtrCast<DerivedNode>(base);
    EXPECT_EQ(cast.Get(), derived.Get());
    EXPECT_EQ(derived->GetRefCount(), 2);
    SmartPtr<DerivedNode> notDerived = KX::SmartPtrCast<DerivedNode>(plain);
    EXPECT_TRUE(notDerived.IsNull());
    EXPECT_EQ(plain->GetRefCount(), 1);

    SmartPtr<TestNode> upcast = derived;
    WeakPtr<TestNode> weakUp = derived;
    EXPECT_EQ(weakUp.Lock(), derived);
    EXPECT_TRUE(upcast == derived.Get());
}

TEST_F(RefCountTest, VectorsOfSmartAndWeakPointers) {
    WeakPtr<TestNode> watch;
    {
        KX::KXVector<SmartPtr<TestNode>> nodes;
        for (int i = 0; i < 20; ++i) nodes.PushBack(SmartPtr<TestNode>(new TestNode));
        watch = nodes[15];
        EXPECT_EQ(nodes[15]->GetRefCount(), 1);  // relocation kept the counts
// GCC's optimiser follows the growing branch of this shrinking resize with
// the twenty elements it counted and warns of a copy past a smaller block,
// on a path the element count rules out.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#pragma GCC diagnostic ignored "-Warray-bounds"
#endif
        nodes.Resize(10);
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
        EXPECT_EQ(TestNode::destroyed, 10);
        EXPECT_FALSE(watch.Lock());
        nodes.Resize(12);
        EXPECT_TRUE(nodes[11].IsNull());
        nodes.Remove(nodes[3]);
        EXPECT_EQ(TestNode::destroyed, 11);
    }
    EXPECT_EQ(TestNode::destroyed, 20);

    KX::KXVector<WeakPtr<TestNode>> links;
    {
        SmartPtr<TestNode> a(new TestNode);
        SmartPtr<TestNode> b(new TestNode);
        for (int i = 0; i < 40; ++i) links.PushBack(i % 2 ? WeakPtr<TestNode>(a) : WeakPtr<TestNode>(b));
        EXPECT_EQ(a->GetWeakCounter()->count, 21);
    }
    EXPECT_FALSE(links[0].Lock());
    // Destroying `links` frees both dead blocks (checked for leaks).
}
