/*
 * Collects input messages as they arrive and hands them to the listeners of the node tree once per
 * update. OnMessage filters and queues; Update then gathers the listeners in one walk of the tree,
 * drains the queue through Deliver and drops the list again. Each message goes down that list,
 * last visited node first, until a listener accepts it. The queue is shared between the two sides
 * under m_mutex, which Update holds during delivery as well.
 */
#include "engine/framework/InputHandler.h"

#include <algorithm>

#include "engine/framework/GameNode.h"
#include "engine/framework/GameWindowAbstract.h"
#include "engine/framework/GameWindowGLFW.h"
#include "engine/framework/KeyboardMessageData.h"
#include "engine/framework/MessageTypes.h"
#include "engine/framework/MouseMessageData.h"
#include "engine/framework/ScaleMessageData.h"
#include "engine/framework/ScrollMessageData.h"
#include "engine/framework/TemplateMessageData.h"
#include "engine/framework/TouchMessageData.h"
#include "engine/framework/iInputListener.h"
#include "engine/platform/Mouse.h"

namespace KX {

namespace {

// How one kind of input message reaches a listener: the payload cast to the
// class its handler expects. A message without that payload is offered to no
// one.
template <class Data, bool (iInputListener::*Handler)(const Data&)>
bool Offer(iInputListener* listener, const Message& message) {
    // Casting a null payload gives null too, so the result is false, which Deliver takes as
    // declined.
    const Data* data = dynamic_cast<const Data*>(message.data.get());
    return data && (listener->*Handler)(*data);
}

bool OfferCancel(iInputListener* listener, const Message&) { return listener->OnCancel(); }

// The handlers take different payload classes, so each is wrapped in a plain function of one
// signature that a table can hold.
struct InputRoute {
    int type;
    bool (*offer)(iInputListener*, const Message&);
};

using L = iInputListener;
// This table also decides what OnMessage queues: an input type without a row here is dropped on
// arrival.
const InputRoute kInputRoutes[] = {
    {eMsgMouseMove, &Offer<MouseMessageData, &L::OnMouseMove>},
    {eMsgMouseLeftDown, &Offer<MouseMessageData, &L::OnMouseLeftDown>},
    {eMsgMouseLeftUp, &Offer<MouseMessageData, &L::OnMouseLeftUp>},
    {eMsgMouseMiddleDown, &Offer<MouseMessageData, &L::OnMouseMiddleDown>},
    {eMsgMouseMiddleUp, &Offer<MouseMessageData, &L::OnMouseMiddleUp>},
    {eMsgMouseRightDown, &Offer<MouseMessageData, &L::OnMouseRightDown>},
    {eMsgMouseRightUp, &Offer<MouseMessageData, &L::OnMouseRightUp>},
    {eMsgScroll, &Offer<ScrollMessageData, &L::OnScroll>},
    {eMsgCancel, &OfferCancel},
    {eMsgTouchBegan, &Offer<TouchMessageData, &L::OnTouchBegin>},
    {eMsgTouchMoved, &Offer<TouchMessageData, &L::OnTouchMove>},
    {eMsgTouchEnded, &Offer<TouchMessageData, &L::OnTouchEnd>},
    {eMsgPinchScale, &Offer<ScaleMessageData, &L::OnScale>},
    {eMsgKeyDown, &Offer<KeyboardMessageData, &L::OnKeyDown>},
    {eMsgKeyUp, &Offer<KeyboardMessageData, &L::OnKeyUp>},
    {eMsgChar, &Offer<KeyboardMessageData, &L::OnChar>},
};

const InputRoute* FindRoute(int type) {
    for (const InputRoute& route : kInputRoutes)
        if (route.type == type) return &route;
    return nullptr;
}

// Relies on the mouse types lying together in the enumeration, from the move to the right button's
// release.
bool IsMouseMessage(int type) { return type >= eMsgMouseMove && type <= eMsgMouseRightUp; }

}  // namespace

InputHandler::InputHandler(GameWindowAbstract* window, GameNode* root)
    : iTask(utf8string("InputHandler")),
      inputLock(std::make_shared<Lockable>()),
      m_window(window),
      m_root(root),
      m_mutex(Mutex::Create(utf8string("InputHandler"))) {}

InputHandler::~InputHandler() = default;

void InputHandler::OnMessage(const Message& message) {
    // Input arriving under the lock is discarded, not postponed; messages queued earlier are still
    // delivered.
    if (inputLock && inputLock->GetLockCount() > 0) return;
    MutexLock lock(m_mutex.get());
    // Has to be tested before the route lookup, which also knows moves and would queue them for an
    // inactive window.
    if (message.type == eMsgMouseMove) {
        // Moves over an inactive window are not the player's.
        if (!m_window || m_window->IsActive()) m_queue.push_back(message);
    } else if (FindRoute(message.type)) {
        m_queue.push_back(message);
    } else if (message.type == eMsgActiveChanged) {
        // Whatever was hovered or pressed when the window lost the focus is
        // stale now.
        auto active = message.GetData<TemplateMessageData<bool>>();
        if (active && active->value) iInputListener::ResetInputStateOfChildren(m_root.Get());
    }
}

int InputHandler::GetQueuedCount() const {
    MutexLock lock(m_mutex.get());
    return static_cast<int>(m_queue.size());
}

void InputHandler::Update(int) {
    // The window's size callback can run a whole frame. Returning here leaves the queue intact for
    // the next ordinary update.
    if (GameWindowGLFW::IsInsideSizeCallback()) return;
    // Stays held while listeners react, so a reaction that gets back to OnMessage on this thread
    // takes the same mutex again.
    MutexLock lock(m_mutex.get());
    if (!m_queue.empty() || continuousMouseMove) CollectListeners();
    // Reset on each update, so afterwards it holds the position of the last mouse message
    // delivered in this one, or kNoMousePosition.
    lastMousePosition = Pointf(kNoMousePosition, kNoMousePosition);

    // Messages that arrive while these are delivered (a reaction that sends
    // a mouse message at once) join the end and go to the same listeners.
    while (!m_queue.empty()) {
        // Copied, because pop_front destroys the queued element.
        const Message message = m_queue.front();
        m_queue.pop_front();
        if (IsMouseMessage(message.type)) {
            if (auto mouse = message.GetData<MouseMessageData>()) lastMousePosition = Pointf(mouse->x, mouse->y);
        }
        Deliver(message);
    }

    // This extra move comes after the queued input and bypasses the queue, so OnMessage's checks
    // do not apply to it and lastMousePosition stays as it was.
    if (continuousMouseMove) {
        const Pointf pointer = GetMousePosition(m_window);
        Deliver(Message(eMsgMouseMove, std::make_shared<MouseMessageData>(pointer.x, pointer.y, 0, 0, -1)));
    }
    m_listeners.Clear();
}

// A parent is visited before its children, and the final reversal puts the latest visited first:
// visits A, B, C give the order C, B, A. If C is modal, only C remains.
void InputHandler::CollectListeners() {
    m_listeners.Clear();
    GameNode::VisitTree(m_root.Get(), [this](GameNode* node) {
        // Skipped nodes receive no input, so their state is reset here along with that of
        // everything below them.
        if (node->IsObsolete() || !node->IsVisible()) {
            node->ResetInputState();
            iInputListener::ResetInputStateOfChildren(node);
            return eTraverseSkipChildren;
        }
        if (!node->IsInputListener()) return eTraverseContinue;
        iInputListener* listener = dynamic_cast<iInputListener*>(node);
        if (!listener) return eTraverseContinue;
        if (listener->IsModal()) {
            // Everything drawn before a modal listener lies below it.
            KXVector<Collected> hidden;
            // Swapping with an empty list empties m_listeners, so only the modal listener and
            // nodes visited after it can be collected.
            hidden.Swap(m_listeners);
            for (Collected& entry : hidden) entry.listener->ResetInputState();
        }
        if (listener->IsSelfInputActive()) Append(listener, node);
        // The node itself may already be in the list; only its descendants are left out.
        if (!listener->IsChildrenInputActive()) {
            if (!listener->KeepsChildrenInputState()) iInputListener::ResetInputStateOfChildren(node);
            return eTraverseSkipChildren;
        }
        return eTraverseContinue;
    });
    std::reverse(m_listeners.begin(), m_listeners.end());
}

void InputHandler::Append(iInputListener* listener, GameNode* node) {
    // Keeps a listener in the list once, at its latest place: appending P to [P, Q] gives [Q, P].
    // Otherwise one that declines a message would be offered it twice.
    for (int i = 0; i < m_listeners.Count(); ++i) {
        if (m_listeners[i].listener == listener) {
            m_listeners.Erase(m_listeners.begin() + i);
            break;
        }
    }
    Collected entry;
    entry.listener = listener;
    entry.node = HoldIfOwned(node);
    m_listeners.PushBack(entry);
}

// Asked again for each message, since an earlier reaction may have made the node obsolete or
// detached it from the root after the list was built.
bool InputHandler::IsReachable(const Collected& entry) const {
    const GameNode* node = entry.node.Get();
    if (!node) return true;  // a node nobody holds cannot have been released
    if (node->IsObsolete()) return false;
    return GameNode::IsSelfOrAncestor(m_root.Get(), node);
}

void InputHandler::Deliver(const Message& message) {
    const InputRoute* route = FindRoute(message.type);
    if (!route) return;
    for (int i = 0; i < m_listeners.Count(); ++i) {
        const Collected& entry = m_listeners[i];
        if (!IsReachable(entry)) continue;
        // The first listener to return true ends the delivery; if none does, the message is
        // dropped.
        if (route->offer(entry.listener, message)) return;
    }
}

}  // namespace KX
