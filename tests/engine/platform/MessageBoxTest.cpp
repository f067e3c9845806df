/*
 * Covers message boxes that answer without a user: each kind has a default result, and an
 * installed handler can answer instead, while caption and text go to the debug sink.
 */
#include "engine/platform/MessageBox.h"

#include "engine/platform/DebugOutput.h"

#include <gtest/gtest.h>

namespace {

TEST(MessageBox, DefaultAnswersLetTheProgramGoOnWithoutWaiting) {
    using namespace KX::MessageBoxResults;
    // Indexed by kind; the kinds tried outside 0 to 4 are answered with Ok.
    const KX::MessageBoxResult expected[] = {Ok, Ok, Yes, Yes, Ignore};
    for (int kind = 0; kind <= 4; ++kind)
        EXPECT_EQ(KX::ShowMessageBox("text", "caption", kind), expected[kind]) << kind;
    EXPECT_EQ(KX::ShowMessageBox("text", "caption", 9), Ok);
    EXPECT_EQ(KX::ShowMessageBox("text", "caption", -1), Ok);
}

TEST(MessageBox, HandlerAnswersAndCaptionAndTextGoToTheDebugOutput) {
    std::string captured;
    KX::DebugSink previousSink = KX::SetDebugSink([&](const std::string& text) { captured += text; });
    std::vector<std::pair<std::string, KX::MessageBoxKind>> asked;
    KX::MessageBoxResult answer = KX::MessageBoxResults::Ignore;
    KX::SetMessageBoxHandler([&](const KX::utf8string& text, const KX::utf8string& caption, KX::MessageBoxKind kind) {
        asked.emplace_back((caption + "|" + text).Bytes(), kind);
        return answer;
    });

    EXPECT_EQ(KX::ShowMessageBox("Disk is full", "Saving", 4, "a", "b", "c"), 202);
    answer = KX::MessageBoxResults::Cancel;  // closing a kind 1 box
    EXPECT_EQ(KX::ShowMessageBox("Quit?", "Question", 1), 2);
    answer = 7;  // not a listed answer
    // 7 is not an answer of kind 2, so 2 comes back, as it did for Cancel above.
    EXPECT_EQ(KX::ShowMessageBox("x", "y", 2), 2);

    // Both lambdas hold references to locals, so they are removed before the first ASSERT, which
    // could leave the test early.
    KX::SetMessageBoxHandler(nullptr);
    KX::SetDebugSink(previousSink);
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0], std::make_pair(std::string("Saving|Disk is full"), 4));
    EXPECT_NE(captured.find("Saving"), std::string::npos);
    EXPECT_NE(captured.find("\n\tDisk is full\n"), std::string::npos);
    EXPECT_NE(captured.find("Question"), std::string::npos);
}

}  // namespace
