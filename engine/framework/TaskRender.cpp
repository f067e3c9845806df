/*
 * Draws the node tree once per frame, depth first. Update opens the frame and RenderOneFrame sets
 * the window scale and starts RenderNode at the root. For each visible node that recursion draws
 * the node, its children and then the node's closing part. State meant for the children is pushed
 * on the graphics stacks and popped in step, so siblings don't inherit from each other. A global
 * mask, shared by all render tasks, can hide whole subtrees.
 */
#include "engine/framework/TaskRender.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/framework/Application.h"
#include "engine/framework/GameNode.h"
#include "engine/framework/GameWindowAbstract.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Renderer.h"

namespace KX {

namespace {

constexpr float kTranslationEpsilon = 0.001f;

// Main thread only, like the whole walk.
uint32_t g_globalRenderMask = 0;

// A missing application or window counts as not paused, so drawing goes on without them.
bool IsApplicationWindowPaused() {
    const Application* application = Application::GetMain();
    if (!application) return false;
    const std::shared_ptr<GameWindowAbstract>& window = application->GetGameWindow();
    return window && window->IsPaused();
}

bool IsOpaqueWhite(const Color& color) {
    return color.alpha == 1.0f && color.red == 1.0f && color.green == 1.0f && color.blue == 1.0f;
}

// What a node pushed for its children, popped in a fixed order afterwards.
struct ChildFrame {
    bool color = false;
    bool transform = false;
    bool shader = false;
    bool secondShader = false;
};

// Pushes what the children inherit and records each push, so that PopChildFrame undoes exactly
// those. A node without graphics settings hands down its position alone; one with them hands down
// what its flags allow.
ChildFrame PushChildFrame(GameNode* node, Graphics& graphics) {
    ChildFrame frame;
    GraphicsSettings* settings = dynamic_cast<GraphicsSettings*>(node);
    if (!settings) {
        const float x = node->GetX();
        const float y = node->GetY();
        if (std::fabs(x) > kTranslationEpsilon || std::fabs(y) > kTranslationEpsilon) {
            graphics.PushTranslation(x, y);
            frame.transform = true;
        }
        return frame;
    }
    const uint32_t flags = settings->GetFlags();
    // Without this flag, nothing of the node's placement is pushed for its children.
    if ((flags & transformChildren) && settings->HasTransform()) {
        settings->UpdateTransform();
        graphics.PushTransform(settings->GetLocalMatrix());
        frame.transform = true;
    }
    if (flags & shaderChildren) {
        if (settings->GetOwnShader()) {
            graphics.PushShader(settings->GetOwnShader());
            frame.shader = true;
        }
        if (settings->GetOwnSecondShader()) {
            graphics.PushSecondShader(settings->GetOwnSecondShader());
            frame.secondShader = true;
        }
    }
    const Color& color = settings->GetColor();
    const bool colorChildrenSet = (flags & colorChildren) != 0;
    const bool alphaChildrenSet = (flags & alphaChildren) != 0;
    // Neutral values are not pushed. White at alpha 0.5 is pushed in full when both flags are set,
    // as alpha 0.5 with the alpha flag alone, and not at all with the color flag alone.
    if (colorChildrenSet && alphaChildrenSet) {
        if (!IsOpaqueWhite(color)) {
            graphics.PushColor(color);
            frame.color = true;
        }
    } else if (colorChildrenSet) {
        if (!(color.red == 1.0f && color.green == 1.0f && color.blue == 1.0f)) {
            graphics.PushRGB(color.red, color.green, color.blue);
            frame.color = true;
        }
    } else if (alphaChildrenSet) {
        if (color.alpha != 1.0f) {
            graphics.PushAlpha(color.alpha);
            frame.color = true;
        }
    }
    return frame;
}

void PopChildFrame(const ChildFrame& frame, Graphics& graphics) {
    // One pop serves PushColor, PushRGB and PushAlpha, since at most one of them was called.
    if (frame.color) graphics.PopColor();
    if (frame.transform) graphics.PopTransform();
    if (frame.shader) graphics.PopShader();
    if (frame.secondShader) graphics.PopSecondShader();
}

}  // namespace

TaskRender::TaskRender(const SmartPtr<GameNode>& root, Renderer* renderer)
    : iTask("RenderTask"), m_root(root), m_renderer(renderer) {}

TaskRender::~TaskRender() = default;

void TaskRender::Update(int) {
    // A paused window gets no frames, even when the window itself steps the
    // tasks (while it is being moved or resized); the update task runs on.
    if (!m_renderer || IsApplicationWindowPaused()) return;
    m_renderer->BeginFrame();
    if (RenderOneFrame(m_renderer->GetBackBufferGraphics())) m_renderer->EndFrame();
}

bool TaskRender::RenderOneFrame(const std::shared_ptr<Graphics>& graphics) {
    if (!graphics) {
        KX_LOG_ERROR("Create Backbuffer Graphics failed.");
        return false;
    }
    graphics->Begin();
    const float scale = m_renderer ? m_renderer->GetWindowMetrics().scaleFactor : 1.0f;
    const bool scaled = scale != 1.0f;
    // The scale goes on before the root is drawn, so it applies to the whole tree.
    if (scaled) graphics->PushTransform(Matrix3x3(scale, scale, 1.0f));
    if (m_root) RenderNode(m_root.Get(), *graphics);
    if (scaled) graphics->PopTransform();
    return graphics->End();
}

// With a global mask of 6, a node mask of 7 is drawn, while 5 lacks the bit of value 2 and is not.
// A hidden node takes its children with it, because RenderNode returns before reaching them.
bool TaskRender::IsNodeVisible(const GameNode* node) {
    if (!node->IsVisible() || node->IsObsolete()) return false;
    // Drawn unless the global mask has a bit the node's mask lacks.
    return g_globalRenderMask == 0 || (node->GetRenderMask() | ~g_globalRenderMask) == 0xFFFFFFFFu;
}

void TaskRender::SetGlobalRenderMask(uint32_t mask) { g_globalRenderMask = mask; }

uint32_t TaskRender::GetGlobalRenderMask() { return g_globalRenderMask; }

void TaskRender::RenderNode(GameNode* node, Graphics& graphics) {
    if (!IsNodeVisible(node)) return;
    // The node is still used after its own drawing and that of its children, so a reference is
    // held until the end.
    SmartPtr<GameNode> hold = HoldIfOwned(node);
    const std::shared_ptr<ClipShape>& clip = node->GetClipShape();
    const bool clipped = clip != nullptr;
    if (clipped) graphics.PushClipShape(*clip);
    node->Render(graphics);
    if (node->GetFirstChild()) {
        const ChildFrame frame = PushChildFrame(node, graphics);
        SmartPtr<GameNode> child(node->GetFirstChild());
        while (child) {
            SmartPtr<GameNode> next(child->GetNextSibling());
            RenderNode(child.Get(), graphics);
            // Drawing a child may change the sibling list. A child still under this node gives its
            // current next sibling, so one inserted right behind it is drawn too. If the child has
            // left, the sibling saved beforehand is used, provided it still belongs here;
            // otherwise the walk ends rather than straying into another parent's list.
            if (child->GetParent() == node)
                next = child->GetNextSibling();
            else if (next && next->GetParent() != node)
                next = nullptr;
            child = std::move(next);
        }
        PopChildFrame(frame, graphics);
    }
    // By now the children's color, transform and shaders are popped, but the node's clip shape
    // still applies.
    node->RenderAfterChildren(graphics);
    if (clipped) graphics.PopClipShape();
}

}  // namespace KX
