// The renderer base as scripts and the window see it: the "Renderer" class's
// setters (as the application script's entry applies them, and assigned one
// by one), and the resets and cursor calls of the window's messages.

#include <gtest/gtest.h>

#include <string>

#include "engine/framework/Message.h"
#include "engine/framework/MessageTypes.h"
#include "engine/graphics/IndexBuffer.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/VertexBuffer.h"
#include "engine/script/LuaState.h"
#include "tests/support/RecordingRenderer.h"
#include "tests/support/ScriptTestState.h"

namespace {

using namespace KX;

// Counts the resets and cursor calls that messages cause.
class WindowedRenderer : public test::RecordingRenderer {
public:
    int32_t Reset() override {
        ++resets;
        return RecordingRenderer::Reset();
    }
    void OnCursorChanged() override { ++cursorChanges; }

    int resets = 0;
    int cursorChanges = 0;
    bool fullscreen = false;

protected:
    bool IsWindowFullscreen() const override { return fullscreen; }
};

TEST(Renderer, TheApplicationScriptEntrySetsItsProperties) {
    KX::Test::ScriptTestState script;
    Renderer::RegisterLuaClass(script.State());
    WindowedRenderer renderer;
    renderer.Setup(script.Run("return { name = 'Renderer', vertices = 1000.9, zBuffer = true, alwaysPad = 1 }"));
    EXPECT_EQ(renderer.GetVertexCount(), 1000);
    EXPECT_TRUE(renderer.GetZBuffer());
    EXPECT_TRUE(renderer.GetAlwaysPad());
    // Takes effect at the next reset.
    EXPECT_EQ(renderer.GetVertexBuffer()->GetCapacity(), Renderer::kDefaultVertexCount);
    renderer.Reset();
    EXPECT_EQ(renderer.GetVertexBuffer()->GetCapacity(), 1000);
    EXPECT_EQ(renderer.GetIndexBuffer()->GetCapacity(), 1500);
}

TEST(Renderer, VerticesFromLuaAreTruncatedAndClampedAtTheReset) {
    KX::Test::ScriptTestState script;
    Renderer::RegisterLuaClass(script.State());
    WindowedRenderer renderer;
    script.State()->GetGlobals()["renderer"] = renderer.GetTable();
    struct Case {
        const char* value;
        int32_t setting;
        int32_t vertices;
    } cases[] = {
        {"1000.9", 1000, 1000},
        {"'250'", 250, 250},        // a numeric string is converted
        {"'many'", 0, 0},           // any other string is 0
        {"-5", -5, 0},              // no negative capacity
        {"100000", 100000, 65536},  // 16-bit indices reach no further
    };
    for (const Case& c : cases) {
        script.Run(std::string("renderer.vertices = ") + c.value);
        EXPECT_EQ(renderer.GetVertexCount(), c.setting) << c.value;
        renderer.Reset();
        EXPECT_EQ(renderer.GetVertexBuffer()->GetCapacity(), c.vertices) << c.value;
        EXPECT_EQ(renderer.GetIndexBuffer()->GetCapacity(), c.vertices * 3 / 2) << c.value;
    }
    script.Run("renderer.zBuffer = 'yes'; renderer.alwaysPad = false");
    EXPECT_TRUE(renderer.GetZBuffer());
    EXPECT_FALSE(renderer.GetAlwaysPad());
    // Write-only: nothing is read back through the class.
    EXPECT_TRUE(script.Run("return rawget(getClass('Renderer').__getters, 'vertices') == nil").ToBoolean());
}

TEST(Renderer, WindowMessagesResetAndReportTheCursor) {
    WindowedRenderer renderer;
    renderer.SetVertexCount(1000);

    renderer.OnMessage(Message(eMsgMinimizedChanged));
    EXPECT_EQ(renderer.resets, 0) << "a windowed renderer ignores minimising";
    EXPECT_EQ(renderer.GetVertexBuffer()->GetCapacity(), Renderer::kDefaultVertexCount);

    renderer.OnMessage(Message(eMsgFullscreenChanged));
    EXPECT_EQ(renderer.resets, 1);
    EXPECT_EQ(renderer.GetVertexBuffer()->GetCapacity(), 1000);

    renderer.fullscreen = true;
    renderer.OnMessage(Message(eMsgMinimizedChanged));
    EXPECT_EQ(renderer.resets, 2);

    renderer.OnMessage(Message(eMsgCursorChanged));
    renderer.OnMessage(Message(eMsgMouseMove));
    EXPECT_EQ(renderer.cursorChanges, 1);
    EXPECT_EQ(renderer.resets, 2);
}

}  // namespace
