/*
 * Provides a scene node that doubles as an input listener and can be scripted by a test. Its input
 * handlers all end in Offered, which logs the offer, runs the test's callback and returns the
 * preset answer. AddListener builds such a node and hangs it into a tree; the log and the
 * destroyed flag belong to the test, and the node only points to them.
 */
#pragma once
// A node that takes input for the input handler and listener tests: it notes
// every offer ("name:handler"), answers as told, and counts its resets.

#include <functional>
#include <string>
#include <vector>

#include "engine/framework/GameNode.h"
#include "engine/framework/KeyboardMessageData.h"
#include "engine/framework/MouseMessageData.h"
#include "engine/framework/ScaleMessageData.h"
#include "engine/framework/ScrollMessageData.h"
#include "engine/framework/TouchMessageData.h"
#include "engine/framework/iInputListener.h"

namespace KX {
namespace test {

class ListenerNode : public GameNode, public iInputListener {
public:
    ListenerNode(const char* name, std::vector<std::string>* log) : GameNode(utf8string(name)), m_log(log) {}
    ~ListenerNode() override {
        // Lets a test see the node's end without reading the node, whose memory is gone by then.
        if (destroyed) *destroyed = true;
    }

    bool IsInputListener() const override { return true; }
    void ResetInputState() override { ++resets; }
    bool KeepsChildrenInputState() const override { return keepsChildren; }

    bool OnKeyDown(const KeyboardMessageData&) override { return Offered("keyDown"); }
    bool OnKeyUp(const KeyboardMessageData&) override { return Offered("keyUp"); }
    bool OnChar(const KeyboardMessageData&) override { return Offered("char"); }
    // The data is copied before the offer is answered, so moves also holds those that were
    // declined.
    bool OnMouseMove(const MouseMessageData& mouse) override {
        moves.push_back(mouse);
        return Offered("move");
    }
    bool OnMouseLeftDown(const MouseMessageData&) override { return Offered("leftDown"); }
    bool OnMouseLeftUp(const MouseMessageData&) override { return Offered("leftUp"); }
    bool OnMouseMiddleDown(const MouseMessageData&) override { return Offered("middleDown"); }
    bool OnMouseMiddleUp(const MouseMessageData&) override { return Offered("middleUp"); }
    bool OnMouseRightDown(const MouseMessageData&) override { return Offered("rightDown"); }
    bool OnMouseRightUp(const MouseMessageData&) override { return Offered("rightUp"); }
    bool OnScroll(const ScrollMessageData&) override { return Offered("scroll"); }
    bool OnCancel() override { return Offered("cancel"); }
    bool OnTouchBegin(const TouchMessageData&) override { return Offered("touchBegin"); }
    bool OnTouchMove(const TouchMessageData&) override { return Offered("touchMove"); }
    bool OnTouchEnd(const TouchMessageData&) override { return Offered("touchEnd"); }
    bool OnScale(const ScaleMessageData&) override { return Offered("scale"); }

    bool accepts = false;
    bool keepsChildren = false;
    int resets = 0;
    bool* destroyed = nullptr;
    std::vector<MouseMessageData> moves;
    // Runs on every offer, before answering.
    std::function<void(const std::string& handler)> onOffer;

private:
    // The answer is read last, so a callback that changes accepts already affects the current
    // offer. A null log is allowed and turns off the recording only.
    bool Offered(const std::string& handler) {
        if (m_log) m_log->push_back(std::string(GetName().c_str()) + ":" + handler);
        if (onOffer) onOffer(handler);
        return accepts;
    }

    std::vector<std::string>* m_log;
};

// The tree decides how long the node lives: the returned pointer is for inspection, must not be
// deleted by the caller, and dangles once the node is released.
inline ListenerNode* AddListener(GameNode* parent, const char* name, std::vector<std::string>* log,
                                 bool accepts = false) {
    auto* node = new ListenerNode(name, log);
    node->accepts = accepts;
    parent->AddChild(node);
    return node;
}

}  // namespace test
}  // namespace KX
