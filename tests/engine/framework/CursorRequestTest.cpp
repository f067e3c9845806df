// Cursor requests: the window shows the most recently switched-on request
// that is still on, the arrow when none is, and hears only of changes.

#include "engine/framework/CursorRequest.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using KX::CursorRequest;

namespace {

class CursorRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        CursorRequest::SetSink([this](int id) { shown.push_back(id); });
        shown.clear();
    }
    void TearDown() override { CursorRequest::SetSink(nullptr); }

    std::vector<int> shown;
};

}  // namespace

TEST_F(CursorRequestTest, TheLatestActiveRequestWinsAndTheArrowIsLeftWhenNoneIs) {
    CursorRequest hand(2);
    CursorRequest text(3);
    hand.SetActive(true);
    hand.SetActive(true);  // already on: nothing new
    text.SetActive(true);
    EXPECT_EQ(CursorRequest::GetChosenCursorId(), 3);
    text.SetActive(false);
    hand.SetActive(false);
    EXPECT_EQ(shown, (std::vector<int>{2, 3, 2, 0}));
    // Switched on again, the older one comes first.
    text.SetActive(true);
    hand.SetActive(true);
    EXPECT_EQ(CursorRequest::GetChosenCursorId(), 2);
    hand.SetCursorId(1);
    EXPECT_EQ(shown.back(), 1);
    text.Clear();
    hand.Clear();
    EXPECT_EQ(CursorRequest::GetChosenCursorId(), 0);
}

TEST_F(CursorRequestTest, ARequestDestroyedWhileActiveLeavesTheChoice) {
    CursorRequest below(3);
    below.SetActive(true);
    {
        auto gone = std::make_unique<CursorRequest>(2);
        gone->SetActive(true);
        // A copy starts off, so its owner's state decides for it alone.
        CursorRequest copy(*gone);
        EXPECT_FALSE(copy.IsActive());
        EXPECT_EQ(copy.GetCursorId(), 2);
    }
    EXPECT_EQ(CursorRequest::GetChosenCursorId(), 3);
    below.Clear();
    EXPECT_EQ(shown, (std::vector<int>{3, 2, 3, 0}));
}

TEST_F(CursorRequestTest, ANewSinkHearsTheCurrentChoiceAtOnce) {
    CursorRequest startup(5);
    startup.SetActive(true);
    std::vector<int> window;
    CursorRequest::SetSink([&](int id) { window.push_back(id); });
    EXPECT_EQ(window, std::vector<int>{5});
    startup.SetActive(false);
    EXPECT_EQ(window, (std::vector<int>{5, 0}));
}
