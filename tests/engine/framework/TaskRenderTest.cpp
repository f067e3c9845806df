/*
 * Draws small node trees through TaskRender and checks the order in which nodes draw and the
 * drawing context each probed node finds. The context has to be captured during the draw, because
 * the graphics stacks are unwound again when the walk returns: a probe node copies their depths
 * and top entries into `seen` from its render hook. The fixture's Draw runs one walk and checks
 * that the stacks are balanced afterwards. Later tests run whole frames and cover the window's
 * scale factor, a missing back buffer, a missing renderer and a paused window.
 */
#include "engine/framework/TaskRender.h"

#include <gtest/gtest.h>

#include "NodeTestSupport.h"
#include "engine/core/Log.h"
#include "engine/framework/Application.h"
#include "engine/framework/GameWindowAbstract.h"
#include "engine/framework/TaskTickUpdate.h"
#include "engine/graphics/Graphics.h"
#include "engine/script/LuaState.h"
#include "tests/engine/framework/ApplicationTestSupport.h"
#include "tests/support/DisplayTurn.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RecordingRenderer.h"

namespace {

using KX::GameNode;
using KX::Graphics;
using KX::SmartPtr;
using KX::test::AddRecording;
using KX::test::MakeNode;
using KX::test::RecordingNode;
using Names = std::vector<std::string>;

// What a node saw of the drawing context when it drew itself.
struct Seen {
    // The integer fields are stack depths. The offsets and the scale default to an identity
    // transform, which is what stays when nothing was pushed.
    int transforms = 0;
    float tx = 0, ty = 0, sx = 1;
    int colors = 0;
    KX::Color color;
    int clips = 0;
    int shaders = 0;
};

Seen Look(Graphics& g) {
    Seen seen;
    const auto& transforms = g.GetTransformStack();
    seen.transforms = transforms.Count();
    // With an empty stack the index below would be -1.
    if (!transforms.IsEmpty()) {
        const KX::Matrix3x3& top = transforms[transforms.Count() - 1];
        // The matrix is read row by row: elements 2 and 5 are the translation, element 0 the
        // horizontal scale.
        seen.tx = top.m[2];
        seen.ty = top.m[5];
        seen.sx = top.m[0];
    }
    seen.colors = g.GetColorStack().Count();
    if (seen.colors) seen.color = g.GetColorStack()[seen.colors - 1];
    seen.clips = g.GetClipStack().Count();
    // Both shader stacks are added up, so a shader counts whichever of them it was pushed on.
    seen.shaders = g.GetShaderStack().Count() + g.GetSecondShaderStack().Count();
    return seen;
}

// A node with render settings, as every sprite has.
class SettingsNode : public GameNode, public KX::GraphicsSettings {
public:
    explicit SettingsNode(const char* name) : GameNode(KX::utf8string(name)) {}
};

// A node with a clip shape of its own.
class ClippedNode : public RecordingNode {
public:
    ClippedNode() : RecordingNode("clipped"), m_clip(std::make_shared<KX::ClipShape>()) {
        m_clip->SetRectangle(KX::Rectf(0, 0, 10, 10));
    }
    // The shape is handed out by reference, so it has to be a member and not a temporary.
    const std::shared_ptr<KX::ClipShape>& GetClipShape() override { return m_clip; }

private:
    std::shared_ptr<KX::ClipShape> m_clip;
};

class TaskRenderTest : public ::testing::Test {
protected:
    TaskRenderTest()
        : target(std::make_shared<KX::test::RecordingTarget>(&renderer, 1024, 768)),
          graphics(target->CreateGraphics()) {}

    // Draws the tree and returns what the probe node saw.
    void Draw(GameNode* root) {
        // RenderNode is static: a tree can be drawn without a task, a window or a frame around it.
        KX::TaskRender::RenderNode(root, *graphics);
        // Every push was popped again.
        EXPECT_EQ(graphics->GetTransformStack().Count(), 0);
        EXPECT_EQ(graphics->GetColorStack().Count(), 0);
        // The clip stack holds one entry of its own outside any node, so balanced means 1 here and
        // 0 for the other stacks.
        EXPECT_EQ(graphics->GetClipStack().Count(), 1);
        EXPECT_EQ(graphics->GetShaderStack().Count(), 0);
    }

    // All probes of a test write to the same `seen`, so the one drawn last wins. A walk that draws
    // no probe leaves the values of the walk before.
    RecordingNode* Probe(GameNode* parent) {
        RecordingNode* probe = AddRecording(parent, "probe", &log);
        probe->onRender = [this](Graphics& g) { seen = Look(g); };
        return probe;
    }

    // The order of these members matters: the target takes the renderer's address and the graphics
    // is created from the target, and members are initialised in the order they are declared.
    KX::test::RecordingRenderer renderer;
    std::shared_ptr<KX::test::RecordingTarget> target;
    std::shared_ptr<Graphics> graphics;
    Names log;
    Seen seen;
};

TEST_F(TaskRenderTest, DrawsParentsBeforeChildrenAndSkipsHiddenSubtrees) {
    SmartPtr<GameNode> root = MakeNode("root", &log);
    RecordingNode* a = AddRecording(root.Get(), "a", &log);
    AddRecording(a, "a1", &log);
    RecordingNode* hidden = AddRecording(root.Get(), "hidden", &log);
    AddRecording(hidden, "hiddenChild", &log);
    hidden->SetVisible(false);
    RecordingNode* gone = AddRecording(root.Get(), "gone", &log);
    // Marking a node obsolete leaves it in the tree; the walk has to pass over it just as it does
    // over a hidden one.
    gone->SetObsolete(true);
    AddRecording(root.Get(), "b", &log);
    Draw(root.Get());
    // A node's "after" entry follows those of its children, as "after a" follows "after a1", so
    // the second call closes the whole subtree.
    EXPECT_EQ(log, (Names{"draw root", "draw a", "draw a1", "after a1", "after a", "draw b", "after b", "after root"}));
}

TEST_F(TaskRenderTest, PlainNodesTranslateTheirChildrenBeyondAThousandth) {
    SmartPtr<GameNode> root = MakeNode("root");
    // Half a thousandth is below the threshold, so the root pushes no transform for its children.
    root->SetLocation(0.0005f, 0);
    GameNode* moved = AddRecording(root.Get(), "moved");
    moved->SetLocation(10, 5);
    RecordingNode* direct = Probe(root.Get());
    Draw(root.Get());
    EXPECT_EQ(seen.transforms, 0);

    // This probe comes behind `moved` and would draw last, overwriting what the new probe saw.
    direct->SetVisible(false);
    Probe(moved);
    Draw(root.Get());
    EXPECT_EQ(seen.transforms, 1);
    // Exactly 10, not 10.0005: the root's tiny offset is left out altogether.
    EXPECT_EQ(seen.tx, 10);
    EXPECT_EQ(seen.ty, 5);
}

TEST_F(TaskRenderTest, RenderSettingsFrameTheChildren) {
    SmartPtr<SettingsNode> sprite(new SettingsNode("sprite"));
    Probe(sprite.Get());

    // colorChildren only, with only the alpha changed: nothing to push.
    sprite->SetFlag(KX::alphaChildren, false);
    sprite->SetFlag(KX::colorChildren, true);
    // The arguments are alpha, red, green, blue, so only the alpha differs from white here.
    sprite->SetColor(KX::Color(0.5f, 1, 1, 1));
    Draw(sprite.Get());
    EXPECT_EQ(seen.colors, 0);
    EXPECT_EQ(seen.transforms, 0);  // an identity transform is not pushed

    sprite->SetColor(KX::Color(0.5f, 1, 0.25f, 1));
    Draw(sprite.Get());
    ASSERT_EQ(seen.colors, 1);
    EXPECT_EQ(seen.color.green, 0.25f);
    // The sprite's alpha is 0.5, but without alphaChildren the pushed colour carries 1 in its
    // place.
    EXPECT_EQ(seen.color.alpha, 1.0f);

    sprite->SetFlag(KX::colorChildren, false);
    sprite->SetFlag(KX::alphaChildren, true);
    Draw(sprite.Get());
    ASSERT_EQ(seen.colors, 1);
    EXPECT_EQ(seen.color.alpha, 0.5f);
    // The reverse case: alpha alone is passed on, and green is held at 1 although the sprite has
    // 0.25.
    EXPECT_EQ(seen.color.green, 1.0f);

    sprite->SetFlag(KX::colorChildren, true);
    Draw(sprite.Get());
    // With both flags set, colour and alpha travel in one entry, not in two.
    ASSERT_EQ(seen.colors, 1);
    EXPECT_EQ(seen.color.alpha, 0.5f);
    EXPECT_EQ(seen.color.green, 0.25f);

    // Opaque white changes nothing, so no colour is pushed although both flags are still set.
    sprite->SetColor(KX::Color(1, 1, 1, 1));
    sprite->SetScale(KX::Pointf(2, 2));
    // A bare Interface object is enough, since the test looks only at the depth of the shader
    // stacks.
    sprite->SetShader(std::make_shared<KX::Interface>());
    sprite->SetFlag(KX::shaderChildren, true);
    Draw(sprite.Get());
    EXPECT_EQ(seen.colors, 0);
    ASSERT_EQ(seen.transforms, 1);
    EXPECT_EQ(seen.sx, 2);
    EXPECT_EQ(seen.shaders, 1);

    // The scale of 2 is still set on the sprite; only its effect on the children is switched off.
    sprite->SetFlag(KX::transformChildren, false);
    Draw(sprite.Get());
    EXPECT_EQ(seen.transforms, 0);
}

TEST_F(TaskRenderTest, ClipShapeCoversTheNodeAndItsChildren) {
    SmartPtr<GameNode> root = MakeNode("root");
    auto* clipped = new ClippedNode();
    root->AddChild(clipped);
    int clipsAtDraw = 0;
    clipped->onRender = [&](Graphics& g) { clipsAtDraw = g.GetClipStack().Count(); };
    Probe(clipped);
    Draw(root.Get());
    // One entry is the stack's own and one is the node's shape, pushed before the node draws
    // itself and still there when its child draws.
    EXPECT_EQ(clipsAtDraw, 2);
    EXPECT_EQ(seen.clips, 2);
}

TEST_F(TaskRenderTest, FrameScalesByTheWindowFactorOnlyWhenNotOne) {
    SmartPtr<GameNode> root = MakeNode("root", &log);
    Probe(root.Get());
    KX::TaskRender task(root, &renderer);
    task.RenderOneFrame(graphics);
    EXPECT_EQ(seen.transforms, 0);
    // The factor is changed after the task was built: it is read anew for each frame.
    renderer.window.scaleFactor = 2.0f;
    task.RenderOneFrame(graphics);
    ASSERT_EQ(seen.transforms, 1);
    EXPECT_EQ(seen.sx, 2.0f);
    EXPECT_EQ(graphics->GetTransformStack().Count(), 0);
}

// A renderer that notes its frames; its back buffer has no context until one is set.
class FrameRenderer : public KX::test::RecordingRenderer {
public:
    void BeginFrame() override { Note("BeginFrame"); }
    void EndFrame() override { Note("EndFrame"); }
    void SetBackBuffer(std::shared_ptr<Graphics> g) { m_backBufferGraphics = std::move(g); }
};

TEST_F(TaskRenderTest, MissingBackBufferIsReportedAndNothingPresented) {
    KX::TestSupport::DebugCapture written;
    KX::Log appLog(KX::LogFlag::Error | KX::LogFlag::ToScreen, "test", "test");
    KX::SetLog(&appLog);
    FrameRenderer frames;
    SmartPtr<GameNode> root = MakeNode("root", &log);
    KX::TaskRender task(root, &frames);
    EXPECT_EQ(task.GetName(), "RenderTask");
    frames.ClearRecords();
    task.Update(16);
    // The frame was begun, but without a drawing context the task gives up: the tree is not drawn
    // and EndFrame is not called.
    EXPECT_EQ(frames.calls, (Names{"BeginFrame"}));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(written.Count("\tCreate Backbuffer Graphics failed.\n"), 1);
    EXPECT_TRUE(written.Contains("[KX::TaskRender::RenderOneFrame]"));
    // The log object is local to this test, so the registered pointer must not outlast it.
    KX::SetLog(nullptr);

    auto backTarget = std::make_shared<KX::test::RecordingTarget>(&frames, 640, 480);
    frames.SetBackBuffer(backTarget->CreateGraphics());
    frames.ClearRecords();
    task.Update(16);
    EXPECT_EQ(log, (Names{"draw root", "after root"}));
    ASSERT_FALSE(frames.calls.empty());
    EXPECT_EQ(frames.calls.front(), "BeginFrame");
    // Only the first and last calls are fixed; drawing may record others between them.
    EXPECT_EQ(frames.calls.back(), "EndFrame");

    // With no renderer at all, Update returns without touching the tree.
    KX::TaskRender noRenderer(root, nullptr);
    log.clear();
    noRenderer.Update(16);
    EXPECT_TRUE(log.empty());
}

// An application whose fatal start-up failure ends the test instead of the program.
class WindowedApplication : public KX::Application {
public:
    WindowedApplication() : Application("script/Application.lua") {}
    struct Ended {};
    // Throwing keeps the noreturn promise, as control never comes back to the caller, and lets the
    // test report the failure.
    [[noreturn]] void EndProcess(int) override { throw Ended{}; }
};

// While the application's window is paused the update task still ticks the
// tree, but the render task neither begins nor presents a frame.
TEST(TaskRenderWindow, APausedWindowGetsNoFramesWhileTheTreeTicks) {
    KX::Test::DisplayTurn turn;  // its window opens on the shared display
    KX::test::ContentFolder content;
    content.WriteScript("");
    WindowedApplication application;
    ASSERT_TRUE(application.DetermineWorkingDirectory("script/Application.lua"));
    application.InitScripting();
    try {
        application.ParseCommand(
            application.GetLuaState()->DoString("return { name = 'GameWindow', width = 320, height = 240 }"));
    } catch (const WindowedApplication::Ended&) {
        FAIL() << "no display for a window";
    }
    ASSERT_TRUE(application.GetGameWindow());

    Names log;
    SmartPtr<GameNode> root = MakeNode("root", &log);
    FrameRenderer frames;
    auto backTarget = std::make_shared<KX::test::RecordingTarget>(&frames, 320, 240);
    frames.SetBackBuffer(backTarget->CreateGraphics());
    KX::TaskTickUpdate update(root, nullptr);
    KX::TaskRender render(root, &frames);

    // The render task is handed neither the application nor its window, only the root and
    // `frames`, yet it has to notice this pause.
    application.GetGameWindow()->SetPaused(true);
    frames.ClearRecords();
    update.Update(16);
    render.Update(16);
    // The tick is there and "draw root" is not, so the pause stopped the render task alone.
    EXPECT_EQ(log, (Names{"tick 16 root"}));
    EXPECT_TRUE(frames.calls.empty());

    application.GetGameWindow()->SetPaused(false);
    render.Update(16);
    ASSERT_FALSE(frames.calls.empty());
    EXPECT_EQ(frames.calls.front(), "BeginFrame");
    EXPECT_EQ(frames.calls.back(), "EndFrame");
}

}  // namespace
