#pragma once

// Test modifiers that write what happens to them into a shared log, so timing
// cases can be checked frame by frame against the expected entries:
//   "name:<frame>:<ms>"   a Tick with ms in the tree's frame <frame>
//   "name:end:<frame>"    the modifier finished in that frame
//   "name:start:<frame>"  Start ran (only logged when asked for)

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/framework/AnimTree.h"
#include "engine/modifiers/Modifier.h"

namespace KXTest {

using Log = std::vector<std::string>;

class RecordingModifier : public KX::Modifier {
public:
    // Finishes once it has been given `duration` ms (never when negative) and
    // returns what it did not use.
    RecordingModifier(Log& log, std::string name, int duration, bool logStart = false)
        : m_Log(log), m_LogName(std::move(name)), m_Duration(duration), m_LogStart(logStart) {}

    int Tick(int ms) override {
        m_Log.push_back(m_LogName + ":" + std::to_string(Frame()) + ":" + std::to_string(ms));
        if (onTick) onTick(*this);
        if (IsFinishedBit()) return returnWhenFinished >= 0 ? returnWhenFinished : ms;
        if (m_Duration < 0) return -1;
        m_Used += ms;
        if (m_Used < m_Duration) return -1;
        Finish();
        return m_Used - m_Duration;
    }

    void Start() override {
        if (m_LogStart) m_Log.push_back(m_LogName + ":start:" + std::to_string(Frame()));
        KX::Modifier::Start();
    }

    void Finish() override {
        if (!IsFinishedBit()) m_Log.push_back(m_LogName + ":end:" + std::to_string(Frame()));
        KX::Modifier::Finish();
    }

    // Runs inside every Tick; when it finishes the modifier, Tick returns
    // returnWhenFinished (the whole tick when that is negative).
    std::function<void(RecordingModifier&)> onTick;
    int returnWhenFinished = -1;

private:
    int Frame() const {
        std::shared_ptr<KX::AnimTree> tree = GetTree();
        return tree ? tree->GetFrameCounter() : -1;
    }

    Log& m_Log;
    std::string m_LogName;
    int m_Duration;
    int m_Used = 0;
    bool m_LogStart;
};

inline std::shared_ptr<RecordingModifier> Recording(Log& log, const std::string& name, int duration,
                                                    bool logStart = false) {
    return std::make_shared<RecordingModifier>(log, name, duration, logStart);
}

// A global animation tree for the length of a test.
struct TreeScope {
    TreeScope() : tree(std::make_shared<KX::AnimTree>(nullptr)) { KX::AnimTree::SetGlobal(tree); }
    ~TreeScope() {
        tree->SetDone(true);
        KX::AnimTree::SetGlobal(nullptr);
    }
    void Run(const std::vector<int>& ticks) {
        for (int ms : ticks) tree->Advance(ms);
    }
    std::shared_ptr<KX::AnimTree> tree;
};

// One timing case: modifiers built on the tree, the ticks given to it, and
// the log they must leave.
struct TreeCase {
    const char* name;
    std::function<void(KX::AnimTree&, Log&)> build;
    std::vector<int> ticks;
    Log expected;
};

// Runs each case on a global tree of its own and checks its log.
template <size_t N>
void ExpectTreeCases(const TreeCase (&cases)[N]) {
    for (const TreeCase& c : cases) {
        SCOPED_TRACE(c.name);
        TreeScope scope;
        Log log;
        c.build(*scope.tree, log);
        scope.Run(c.ticks);
        EXPECT_EQ(log, c.expected);
    }
}

}  // namespace KXTest
