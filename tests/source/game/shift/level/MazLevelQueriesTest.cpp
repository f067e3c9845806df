// What scripts ask the level about its handlers, tables and trays.

#include <gtest/gtest.h>

#include <string>

#include "source/game/places/CustomerGroupHandler.h"
#include "tests/source/game/places/TableTestSupport.h"

namespace {

// A place that admits groups of a fixed size.
class SizedHandler : public KX::GameNode, public CustomerGroupHandler {
public:
    SizedHandler(const char* name, int32_t size) : KX::GameNode(KX::utf8string(name)), m_Size(size) {}
    int32_t GetMaxGroupSize() override { return m_Size; }

private:
    int32_t m_Size;
};

// Both helpers go through the script functions, so the tests cover the binding and its conversion
// of results as well as the search itself.
class MazLevelQueriesTest : public TableTest::SeatFixture {
protected:
    int MaxGroupSize(const std::string& name) {
        return static_cast<int>(world.Run("return level:maxGroupSizeForHandler('" + name + "')").ToNumber());
    }
    bool AllTablesEmpty(const std::string& place) {
        return world.Run("return level:getAllTablesEmpty('" + place + "')").ToBoolean();
    }
};

TEST_F(MazLevelQueriesTest, OnlyALiveHandlerDirectlyOnTheGameLayerAnswersForItsName) {
    LevelLayer* layer = level->GetGameLayer();
    // An ordinary object shares the handlers' name. It must be passed over, or the query for
    // "queue" would not reach the handler with size 4.
    Add("{ class = 'Object', name = 'queue' }");
    layer->AddChild(new SizedHandler("queue", 4));
    layer->AddChild(new SizedHandler("queue", 6));
    SizedHandler* gone = new SizedHandler("gone", 5);
    layer->AddChild(gone);
    gone->SetObsolete(true);
    Object* shelf = Add("{ class = 'Object', name = 'shelf' }");
    // This handler is a grandchild of the layer, so it is not found: only direct children are
    // looked at.
    shelf->AddChild(new SizedHandler("deep", 3));
    const struct {
        const char* name;
        int size;
    } cases[] = {{"queue", 4}, {"gone", 0}, {"deep", 0}, {"missing", 0}, {"", 0}};
    // 0 stands for no handler found, whether the name is unknown, empty, or belongs to an obsolete
    // or nested one.
    for (const auto& c : cases) EXPECT_EQ(MaxGroupSize(c.name), c.size) << c.name;
}

TEST_F(MazLevelQueriesTest, TablesInPlayWithALivingGroupAreNotEmpty) {
    Table* ward = AddTable("ward1", 0, 0);
    Table* scan = AddTable("scan1", 0, 0, "place = 'scan'");
    Table* spare = AddTable("scan2", 0, 0, "place = 'scan'");
    KX::SmartPtr<CustomerGroup> seated = MakeGroup();
    // The spare table has a living group but is out of play, so it must not make its place count
    // as occupied.
    spare->SetGroup(seated.Get());
    spare->SetUsedInGameplay(false);
    EXPECT_TRUE(AllTablesEmpty(""));
    EXPECT_TRUE(AllTablesEmpty("scan"));
    scan->SetGroup(seated.Get());
    EXPECT_FALSE(AllTablesEmpty(""));
    EXPECT_FALSE(AllTablesEmpty("scan"));
    // The first table was added without a place and answers to "table". The group at the scan
    // table does not affect it, while the empty name asks about the tables of every place.
    EXPECT_TRUE(AllTablesEmpty("table"));
    {
        // The table does not keep its group alive. When this pointer ends with the block the group
        // is gone, although nobody cleared the table.
        KX::SmartPtr<CustomerGroup> leaving = MakeGroup();
        ward->SetGroup(leaving.Get());
        EXPECT_FALSE(AllTablesEmpty("table"));
    }
    // The group has gone: its table counts as empty.
    EXPECT_TRUE(AllTablesEmpty("table"));
}

TEST_F(MazLevelQueriesTest, AScriptAsksForTheTrayOfAnyObjectWithTheFallback) {
    Character* helper = AddCharacter("helper");
    Character* cook = AddCharacter("cook");
    Add("{ class = 'Object', name = 'lamp' }");
    EXPECT_TRUE(world.Run("return level:getTray(helper) == nil").ToBoolean());
    Tray* own = shift->AddTray(nullptr, true, 3);
    Tray* main = shift->AddTray(nullptr, true, 3);
    own->GetQueue(cook);
    main->SetMainTray(true);
    // The trays' script tables are stored as globals so that the script can compare identity and
    // not merely see that some tray came back.
    world.State()->GetGlobals()["ownTray"] = own->GetTable();
    world.State()->GetGlobals()["mainTray"] = main->GetTable();
    // The cook has a queue of his own. The helper has none, the lamp is no character and nil is
    // nobody, so these three get the main tray.
    EXPECT_TRUE(world
                    .Run("return level:getTray(cook) == ownTray and level:getTray(helper) == mainTray and "
                         "level:getTray(lamp) == mainTray and level:getTray(nil) == mainTray")
                    .ToBoolean());
    // The C++ call without the fallback finds nothing for the helper, which shows that the script
    // function always allows it.
    EXPECT_EQ(shift->FindTrayOfCharacter(helper, false), nullptr);
}

}  // namespace
