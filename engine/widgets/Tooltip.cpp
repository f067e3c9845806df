/*
 * Shows one shared label for whichever node under the pointer has a tooltip. Mouse messages only
 * record the pointer position; the timed Update searches the node tree at that position and runs
 * two countdowns, one before the label appears and one while it is visible. AttachLabel must have
 * put the label under the root node before it can be seen, which both Start and a new renderer in
 * Setup take care of.
 */
#include "engine/widgets/Tooltip.h"

#include "engine/core/ObjectFactory.h"
#include "engine/framework/Application.h"
#include "engine/framework/GameNode.h"
#include "engine/framework/GameWindowAbstract.h"
#include "engine/framework/Message.h"
#include "engine/framework/MessageTypes.h"
#include "engine/framework/MouseMessageData.h"
#include "engine/framework/TaskManagerTimed.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaState.h"
#include "engine/widgets/Dialog.h"
#include "engine/widgets/LuaNodeValue.h"
#include "engine/widgets/Sprite.h"

namespace KX {

namespace {

// Near the bottom the label moves this far right of the pointer; near the
// right edge it keeps this gap to the pointer's left.
constexpr float kBesidePointer = 16.0f;
constexpr float kGapLeftOfPointer = 2.0f;
// The label's box is this much larger than the label.
constexpr float kBoxMargin = 3.0f;

Pointf ApplicationUnitSize() {
    Application* application = Application::GetMain();
    GameWindowAbstract* window = application ? application->GetGameWindow().get() : nullptr;
    return window ? Pointf(window->GetUnitWidth(), window->GetUnitHeight()) : Pointf();
}

}  // namespace

Tooltip::Tooltip(const WeakPtr<GameNode>& root, int showDelayMs, int removeDelayMs, const SmartPtr<Sprite>& label)
    : iTask("Tooltip"),
      m_Label(label),
      m_Root(root),
      m_ShowDelay(showDelayMs),
      m_RemoveDelay(removeDelayMs),
      m_UnitSize(&ApplicationUnitSize) {}

// The label was also handed to the root node, so it is marked obsolete before this reference is
// dropped.
Tooltip::~Tooltip() {
    if (m_Label) m_Label->SetObsolete(true);
    m_Label = nullptr;
}

void Tooltip::JoinApplication(const std::shared_ptr<Tooltip>& tooltip) {
    Application* application = Application::GetMain();
    if (!tooltip || !application) return;
    // The task manager drives Update, while the listener entry below delivers the mouse messages;
    // the tooltip needs both to work.
    if (const auto& tasks = application->GetTaskManager()) tasks->AddTask(tooltip);
    application->AddListener(tooltip.get());
}

// ---------------------------------------------------------------------------
// Task

void Tooltip::Start() { AttachLabel(); }

void Tooltip::AttachLabel() {
    SmartPtr<GameNode> root = m_Root.Lock();
    if (!root || !m_Label) return;
    // Hidden before it joins the tree, so it does not appear until Update has decided to show it.
    m_Label->SetVisible(false);
    root->AddChildShared(m_Label);
}

void Tooltip::Forget() {
    if (m_Label) m_Label->SetVisible(false);
    // Clearing the node makes a return to the same one count as new, which restarts the show
    // delay.
    m_Shown = nullptr;
}

// The last match in visiting order wins, so a later node replaces an earlier one. A visible dialog
// that is not itself a hit discards the candidates found before it, wherever the pointer is; nodes
// visited after it can still match.
Sprite* Tooltip::FindTooltipNode(GameNode* root) const {
    Sprite* candidate = nullptr;
    GameNode::VisitTree(root, [&](GameNode* node) {
        // Skips the whole subtree, so children of a hidden node cannot supply a tooltip.
        if (node->IsObsolete() || !node->IsVisible()) return eTraverseSkipChildren;
        const bool dialog = dynamic_cast<Dialog*>(node) != nullptr;
        if (node->HasTooltip()) {
            if (node->IsInside(m_MousePosition.x, m_MousePosition.y))
                candidate = dynamic_cast<Sprite*>(node);
            else if (dialog)
                candidate = nullptr;
        } else if (dialog) {
            candidate = nullptr;
        }
        return eTraverseContinue;
    });
    return candidate;
}

void Tooltip::Update(int elapsedMs) {
    if (!m_Label) {
        m_Shown = nullptr;
        return;
    }
    SmartPtr<GameNode> root = m_Root.Lock();
    if (!root) {
        Forget();
        return;
    }
    SmartPtr<Sprite> node(FindTooltipNode(root.Get()));
    m_UnderPointer = node;
    if (!node || !node->HasTooltip()) {
        Forget();
        return;
    }
    // A new node restarts both countdowns and sets the text now, so the label has its final size
    // when PlaceLabel measures it. With a delay of 500 and updates of 100, the label is placed on
    // the fifth update after this one.
    if (node != m_Shown.Lock()) {
        m_Shown = node;
        m_ShowCountdown = m_ShowDelay;
        m_RemoveCountdown = m_RemoveDelay;
        m_Label->SetTooltip(node->GetTooltip());
    } else if (m_ShowCountdown > 0) {
        m_ShowCountdown -= elapsedMs;
        // Runs once per node, since the countdown is then no longer positive; the label does not
        // follow the pointer afterwards.
        if (m_ShowCountdown <= 0) PlaceLabel();
    }
    const bool visible = m_ShowCountdown <= 0 && m_RemoveCountdown > 0;
    m_Label->SetVisible(visible);
    // Counts only while the label is visible. Once used up, the label stays hidden until the
    // pointer moves to another node or leaves this one.
    if (visible) m_RemoveCountdown -= elapsedMs;
}

// Places the label below the pointer, or beside it when the bottom edge is too close. In an 800 by
// 600 area with a box of 100 by 30 and the pointer at (750, 590), y becomes 570 and x becomes 750
// - 100 - 2 = 648.
void Tooltip::PlaceLabel() {
    const Pointf unit = m_UnitSize ? m_UnitSize() : Pointf();
    const float mx = m_MousePosition.x;
    const float my = m_MousePosition.y;
    const float w = m_Label->GetWidth() + kBoxMargin;
    const float h = m_Label->GetHeight() + kBoxMargin;
    float x = mx;
    float y = my + kBelowPointer;
    bool moved = false;
    if (y + h > unit.y) {
        x += kBesidePointer;
        y = my;
        if (y + h > unit.y) y = unit.y - h;
        moved = true;
    }
    // A label beside the pointer flips to its left, since sliding it back from the edge could
    // cover the pointer. One still below the pointer only slides left.
    if (x + w > unit.x) x = moved ? mx - w - kGapLeftOfPointer : unit.x - w;
    m_Label->SetLocation(x, y);
}

// ---------------------------------------------------------------------------
// Input

bool Tooltip::OnMouseMove(const MouseMessageData& mouse) {
    m_MousePosition = Pointf(mouse.x, mouse.y);
    return false;
}

void Tooltip::OnMessage(const Message& message) {
    if (message.type != eMsgMouseMove) return;
    if (auto mouse = message.GetData<MouseMessageData>()) OnMouseMove(*mouse);
}

void Tooltip::Setup(const LuaVar& description) {
    iInputListener::Setup(description);
    if (!description.IsTable()) return;
    const LuaVar renderer = description.Get("renderer");
    if (renderer.IsTable()) {
        SmartPtr<Sprite> made;
        NodeFromLuaValue(renderer, made);
        // If the description yields no sprite, the old label is still retired and Update then does
        // nothing.
        if (made != m_Label) {
            if (m_Label) m_Label->SetObsolete(true);
            m_Label = made;
            AttachLabel();
        }
    }
    float delay = 0.0f;
    // Fractions are cut off, so 250.9 becomes 250. Countdowns already running keep their old
    // values until the next node.
    if (description.TryGetFloat("showDelay", delay)) m_ShowDelay = static_cast<int32_t>(delay);
    if (description.TryGetFloat("removeDelay", delay)) m_RemoveDelay = static_cast<int32_t>(delay);
}

void Tooltip::RegisterLuaClass(LuaState* state) {
    if (!state) return;
    DefineLuaClass(state, "Tooltip", utf8string());
}

std::shared_ptr<BaseObject> Tooltip::TooltipFactory::Create(const LuaVar& description) {
    auto tooltip = std::make_shared<Tooltip>(m_Root, kDefaultShowDelayMs, kDefaultRemoveDelayMs, nullptr);
    tooltip->Setup(LuaVar(description));
    // Joined after Setup, so the description is applied before the application can call it.
    JoinApplication(tooltip);
    return tooltip;
}

}  // namespace KX
