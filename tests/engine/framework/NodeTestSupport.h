/*
 * Gives node tests a GameNode that writes its ticks, draws and destruction into a log that several
 * nodes can share. Its hooks run inside those moments, so a test can change the tree from there.
 * The helper functions build roots and children of this kind and read back the order of a parent's
 * children.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/framework/GameNode.h"

namespace KX {
namespace test {

// A node that reports its ticks, draws and destruction into a shared log.
class RecordingNode : public GameNode {
public:
    explicit RecordingNode(const char* name, std::vector<std::string>* log = nullptr)
        : GameNode(utf8string(name)), m_log(log) {}
    ~RecordingNode() override {
        // The hook comes first, so whatever it logs stands before this node's own "~" entry.
        if (onDestroy) onDestroy();
        Note("~");
    }

    void Tick(int ms) override {
        Note("tick " + std::to_string(ms) + " ");
        if (onTick) onTick();
    }
    void Render(Graphics& graphics) override {
        Note("draw ");
        if (onRender) onRender(graphics);
    }
    void RenderAfterChildren(Graphics&) override { Note("after "); }

    std::function<void()> onTick;
    std::function<void()> onDestroy;
    std::function<void(Graphics&)> onRender;

private:
    void Note(const std::string& what) {
        if (m_log) m_log->push_back(what + GetName().c_str());
    }
    std::vector<std::string>* m_log;
};

// A root held the way the application holds it.
inline SmartPtr<GameNode> MakeNode(const char* name, std::vector<std::string>* log = nullptr) {
    return SmartPtr<GameNode>(new RecordingNode(name, log));
}

inline RecordingNode* AddRecording(GameNode* parent, const char* name, std::vector<std::string>* log = nullptr) {
    auto* node = new RecordingNode(name, log);
    // The node now belongs to the tree, and the pointer returned is borrowed.
    parent->AddChild(node);
    return node;
}

inline std::vector<std::string> ChildNames(const GameNode* parent) {
    std::vector<std::string> names;
    for (GameNode::ChildIterator it(parent); it; ++it) names.emplace_back((*it)->GetName().c_str());
    return names;
}

}  // namespace test
}  // namespace KX
