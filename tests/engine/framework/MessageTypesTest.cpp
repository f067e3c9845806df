/*
 * Pins the engine's message table row by row, then checks that a lookup returns the table's own
 * row and that sampled at-once types post with mode 0 and queued ones with mode 2.
 */
#include "engine/framework/MessageTypes.h"

#include <gtest/gtest.h>

namespace {

using D = KX::eMessageDelivery;

TEST(MessageTypesTest, TableHoldsEveryEngineTypeWithItsDelivery) {
    struct Expected {
        int type;
        D delivery;
    };
    const Expected expected[] = {
        {1, D::AtOnce},    {2, D::AtOnce},      {3, D::AtOnce},    {4, D::AtOnce},    {5, D::AtOnce},
        {6, D::AtOnce},    {7, D::AtOnce},      {8, D::Queued},    {9, D::NoSender},  {33, D::NoSender},
        {34, D::NoSender}, {35, D::NoSender},   {36, D::NoSender}, {258, D::Queued},  {260, D::Queued},
        {261, D::Queued},  {514, D::Queued},    {517, D::Queued},  {518, D::Queued},  {519, D::Queued},
        {524, D::Queued},  {1026, D::AtOnce},   {1793, D::Queued}, {1825, D::Queued}, {1826, D::Queued},
        {2305, D::Queued}, {2307, D::NoSender},
    };
    size_t count = 0;
    const KX::MessageTypeInfo* table = KX::GetEngineMessageTypes(&count);
    // Fatal on purpose: the loop runs to the table's count, and a longer table would read past the
    // end of expected.
    ASSERT_EQ(count, sizeof(expected) / sizeof(expected[0]));
    for (size_t i = 0; i < count; ++i) {
        EXPECT_EQ(table[i].type, expected[i].type) << i;
        EXPECT_EQ(table[i].delivery, expected[i].delivery) << table[i].type;
        // Addresses are compared, so a lookup that gave an equal copy would fail.
        EXPECT_EQ(KX::FindEngineMessageType(expected[i].type), &table[i]);
    }
    EXPECT_EQ(KX::FindEngineMessageType(10), nullptr);
    EXPECT_EQ(KX::GetPostMode(KX::eMsgMouseMove), 0);
    EXPECT_EQ(KX::GetPostMode(KX::eMsgCloseRequest), 0);
    EXPECT_EQ(KX::GetPostMode(KX::eMsgKeyDown), 2);
    EXPECT_EQ(KX::GetPostMode(KX::eMsgCursorChanged), 2);
}

}  // namespace
