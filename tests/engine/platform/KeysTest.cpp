/*
 * Checks how the engine's key codes map to characters, to virtual keys and from there to GLFW
 * keys, and whether a key is reported as down. Key state comes from a replaceable source. That
 * source outlives the test that sets it, so the test has to take it out again.
 */
#include "engine/platform/Keys.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

namespace {

TEST(Keys, CharacterColumn) {
    // The codes -1 and 80 step just past the others and give 0, like keys that have no character.
    const struct {
        KX::KeyCode key;
        int character;
    } cases[] = {{0, 0},    {1, 8},    {2, 9},    {3, 0},    {4, 127}, {5, 10},   {16, 27},  {17, 32},
                 {33, '0'}, {42, '9'}, {43, '*'}, {44, '+'}, {45, 10}, {46, '-'}, {47, '.'}, {48, '/'},
                 {49, '+'}, {50, ','}, {51, '-'}, {52, '.'}, {53, 0},  {79, 0},   {-1, 0},   {80, 0}};
    for (const auto& c : cases) EXPECT_EQ(KX::KeyToChar(c.key), c.character) << c.key;
}

TEST(Keys, VirtualKeyTableAndItsGlfwKeys) {
    EXPECT_EQ(KX::kKeyVirtualKeys[5], 0x0Du);
    EXPECT_EQ(KX::kKeyVirtualKeys[26], 0x5Bu);
    EXPECT_EQ(KX::kKeyVirtualKeys[27], 0x5Bu);
    EXPECT_EQ(KX::kKeyVirtualKeys[52], 0xBEu);
    EXPECT_EQ(KX::kKeyVirtualKeys[53], 0x70u);  // F1
    EXPECT_EQ(KX::kKeyVirtualKeys[76], 0x87u);  // F24
    EXPECT_EQ(KX::kKeyVirtualKeys[77], 0u);
    EXPECT_EQ(KX::kKeyVirtualKeys[79], 0x0Du);

    // The call fills up to two GLFW keys and returns how many. The array is reused, so the count
    // is asserted before reading what could be left from an earlier call.
    int keys[2] = {0, 0};
    ASSERT_EQ(KX::GlfwKeysForVirtualKey(0x10, keys), 2);  // shift: either side
    EXPECT_EQ(keys[0], GLFW_KEY_LEFT_SHIFT);
    EXPECT_EQ(keys[1], GLFW_KEY_RIGHT_SHIFT);
    ASSERT_EQ(KX::GlfwKeysForVirtualKey(0xA3, keys), 1);
    EXPECT_EQ(keys[0], GLFW_KEY_RIGHT_CONTROL);
    ASSERT_EQ(KX::GlfwKeysForVirtualKey(0x65, keys), 1);
    EXPECT_EQ(keys[0], GLFW_KEY_KP_5);
    ASSERT_EQ(KX::GlfwKeysForVirtualKey(0x87, keys), 1);
    EXPECT_EQ(keys[0], GLFW_KEY_F24);
    // Every key of the table that has a virtual key reaches some GLFW key,
    // except the numeric pad separator, which no Linux keyboard sends.
    for (int key = 1; key < KX::kKeyCodeCount; ++key) {
        const uint32_t vk = KX::kKeyVirtualKeys[key];
        if (vk != 0 && vk != 0x6C) {
            EXPECT_GE(KX::GlfwKeysForVirtualKey(vk, keys), 1) << key;
        }
    }
}

TEST(Keys, NoKeyIsDownWithoutAWindowAndTheStateCanBeInjected) {
    for (int key = 0; key < KX::kKeyCodeCount; ++key) EXPECT_FALSE(KX::IsKeyDown(key));
    KX::SetKeyStateSource([](KX::KeyCode key) { return key == 6; });
    EXPECT_TRUE(KX::IsKeyDown(6));
    EXPECT_FALSE(KX::IsKeyDown(9));
    // Null brings the default back; otherwise key 6 would stay down for later tests.
    KX::SetKeyStateSource(nullptr);
    EXPECT_FALSE(KX::IsKeyDown(6));
}

}  // namespace
