// The dropper: made by name with the character's members, its drop product
// name, and the drop's end told to the groups registered with it.

#include "source/game/staff/DropperObject.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/source/game/places/TableTestSupport.h"

namespace {

// A group that writes down, by name, that the drop was done.
class ListeningGroup : public CustomerGroup {
public:
    ListeningGroup(const char* name, std::string* log) : m_Log(log) { SetName(KX::utf8string(name)); }
    // Name and space are appended to one shared string, so the order of the calls and any repeats
    // can be compared at once.
    void OnDropDone() override { *m_Log += GetName().Bytes() + " "; }

private:
    // Not owned: it points to the fixture's string, which outlives the groups made inside a test.
    std::string* m_Log;
};

class DropperTest : public TableTest::SeatFixture {
protected:
    DropperObject* AddDropper() {
        // Null if the object made is not a dropper, which the tests assert before using it.
        return dynamic_cast<DropperObject*>(Add("{ class = 'DropperObject', name = 'fake' }"));
    }
    KX::SmartPtr<CustomerGroup> Listener(const char* name) {
        return KX::SmartPtr<CustomerGroup>(new ListeningGroup(name, &heard));
    }
    std::string heard;
};

TEST_F(DropperTest, IsACharacterForScriptsWithItsDropProductName) {
    DropperObject* dropper = AddDropper();
    ASSERT_NE(dropper, nullptr);
    EXPECT_EQ(dropper->GetDropProductName().Bytes(), "");
    // Assigning the member to itself sends the value through both the script getter and setter,
    // and it must come back unchanged.
    world.Run(
        "fake.dropProductName = 'button#restock1' fake.dropProductName = fake.dropProductName "
        "fake.gender = 'girl'");
    EXPECT_EQ(dropper->GetDropProductName().Bytes(), "button#restock1");
    EXPECT_EQ(dropper->GetAppearance(KX::utf8string("gender")).Bytes(), "girl");
    dropper->SetDropProductName(KX::utf8string("button#restock2"));
    EXPECT_EQ(world.Run("return fake.dropProductName").AsString().Bytes(), "button#restock2");
}

TEST_F(DropperTest, TheDropsEndReachesEveryLiveGroupAsOftenAsItRegisteredAndPassesOverGoneOnes) {
    DropperObject* dropper = AddDropper();
    ASSERT_NE(dropper, nullptr);
    world.Run("fake:onDropDone()");
    EXPECT_EQ(heard, "") << "nobody registered";

    KX::SmartPtr<CustomerGroup> first = Listener("g1");
    KX::SmartPtr<CustomerGroup> second = Listener("g2");
    KX::SmartPtr<CustomerGroup> gone = Listener("gone");
    // Registered in the order g1, gone, g2, g1. With the third group released, the call passes
    // over its entry and the log reads g1 g2 g1, yet the count stays 4 because the dead entry is
    // still in the list.
    dropper->AddGroup(first.Get());
    dropper->AddGroup(gone.Get());
    dropper->AddGroup(second.Get());
    dropper->AddGroup(first.Get());
    gone = nullptr;
    world.Run("fake:onDropDone()");
    EXPECT_EQ(heard, "g1 g2 g1 ");
    EXPECT_EQ(dropper->GetGroupCount(), 4) << "telling them changes no list";

    heard.clear();
    // Had the old entries survived the clearing, g1 would be heard again below.
    dropper->ClearGroups();
    dropper->AddGroup(second.Get());
    dropper->OnDropDone();
    EXPECT_EQ(heard, "g2 ");
}

}  // namespace
