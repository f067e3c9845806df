// The players file's watcher: the sizes it accepts, and each distinct text
// handed in waits once, whichever notification brought it.

#include "engine/io/ObservedPlayerFile.h"

#include <gtest/gtest.h>

#include <cstring>

using KX::ObservedPlayerFile;
using KX::utf8string;

TEST(ObservedPlayerFile, AcceptsAnyContentsButNoneAndKeepsEachTextOnce) {
    ObservedPlayerFile file("/saves/players.dtt");
    EXPECT_EQ(file.GetFileName(), utf8string("players.dtt"));
    EXPECT_FALSE(file.AcceptsSize(0));
    EXPECT_TRUE(file.AcceptsSize(1));
    EXPECT_FALSE(file.IsObserved());

    const char* text = "playerManager = {}";
    const char* other = "playerManager = { current = 1 }";
    EXPECT_TRUE(file.OnContentsRead(text, std::strlen(text), utf8string()));
    EXPECT_TRUE(file.OnContentsChanged(utf8string(), text, std::strlen(text), utf8string()));
    // A null text is accepted even with a length of 5 and adds nothing. The four calls return
    // true, yet only two entries remain, in order of arrival: the repeated text does not wait a
    // second time.
    EXPECT_TRUE(file.OnContentsChanged(utf8string(), nullptr, 5, utf8string()));
    EXPECT_TRUE(file.OnContentsRead(other, std::strlen(other), utf8string()));
    // The queue is read with the file's own mutex held, and the lock lasts to the end of the test.
    KX::MutexLock lock(file.GetMutex());
    ASSERT_EQ(file.GetQueue().Count(), 2);
    EXPECT_EQ(file.GetQueue()[0], utf8string(text));
    EXPECT_EQ(file.GetQueue()[1], utf8string(other));
}
