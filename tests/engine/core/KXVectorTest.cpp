/*
 * Checks a growable array: how its capacity grows, what copies allocate, when elements are built
 * and destroyed, and how edits through element pointers keep order. Contents copies the array into
 * a std::vector so that a whole sequence is compared in one expectation. The random test applies
 * the same edits to a std::vector and compares both after each step.
 */
#include "engine/core/KXVector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/core/utf8string.h"

using KX::KXVector;
using KX::utf8string;

namespace {

// Counts live instances so that tests see every construction matched by a
// destruction.
struct Tracked {
    static int live;
    int value;
    Tracked() : value(0) { ++live; }
    Tracked(int v) : value(v) { ++live; }
    Tracked(const Tracked& o) : value(o.value) { ++live; }
    // A moved-from object is still destroyed later, so moving has to count as a construction too.
    Tracked(Tracked&& o) noexcept : value(o.value) { ++live; }
    // Assignment neither creates nor ends an instance, so the count stays as it is.
    Tracked& operator=(const Tracked&) = default;
    ~Tracked() { --live; }
    bool operator==(const Tracked& o) const { return value == o.value; }
};
int Tracked::live = 0;

template <typename T>
std::vector<T> Contents(const KXVector<T>& v) {
    return std::vector<T>(v.begin(), v.end());
}

}  // namespace

TEST(KXVector, GrowsFrom16ByDoubling) {
    KXVector<int> v;
    // An empty vector owns no storage until something is added.
    EXPECT_EQ(v.Data(), nullptr);
    EXPECT_EQ(v.Capacity(), 0);
    v.PushBack(1);
    EXPECT_EQ(v.Capacity(), 16);
    for (int i = 2; i <= 16; ++i) v.PushBack(i);
    EXPECT_EQ(v.Capacity(), 16);
    v.PushBack(17);
    EXPECT_EQ(v.Capacity(), 32);

    KXVector<int> reserved;
    // Reserve works in growth steps while Reallocate takes the exact number: 5 becomes 16,
    // Reallocate(100) gives 100, and Reserve(150) doubles that to 200. Reserve(10) then changes
    // nothing, because Reserve does not shrink.
    reserved.Reserve(5);
    EXPECT_EQ(reserved.Capacity(), 16);
    reserved.Reallocate(100);
    EXPECT_EQ(reserved.Capacity(), 100);
    reserved.Reserve(150);
    EXPECT_EQ(reserved.Capacity(), 200);
    reserved.Reserve(10);
    EXPECT_EQ(reserved.Capacity(), 200);

    KXVector<int> twenty;
    // Twenty elements need 16 doubled to 32, but a copy allocates just 20, so its next growth
    // doubles 20 to 40.
    twenty.Resize(20);
    EXPECT_EQ(twenty.Capacity(), 32);
    KXVector<int> copy(twenty);
    EXPECT_EQ(copy.Capacity(), 20);
    copy.PushBack(0);
    EXPECT_EQ(copy.Capacity(), 40);

    KXVector<int> big;
    big.Resize(100);
    KXVector<int> hundred(big);
    EXPECT_EQ(hundred.Capacity(), 100);
    const int one = 1;
    // The copy is full at 100, so inserting one element doubles it to 200.
    hundred.Insert(hundred.begin() + 50, &one, &one + 1);
    EXPECT_EQ(hundred.Capacity(), 200);
}

TEST(KXVector, CopiesHoldExactlyTheirCount) {
    KXVector<utf8string> v;
    v.PushBack("a");
    v.PushBack("b");
    v.PushBack("c");
    KXVector<utf8string> copy(v);
    EXPECT_EQ(copy.Capacity(), 3);
    EXPECT_EQ(Contents(copy), Contents(v));
    // Doubling 3 would give 6, but growth does not go below the first step of 16.
    copy.PushBack("d");
    EXPECT_EQ(copy.Capacity(), 16);

    KXVector<utf8string> empty;
    KXVector<utf8string> emptyCopy(empty);
    EXPECT_EQ(emptyCopy.Data(), nullptr);
    EXPECT_EQ(emptyCopy.Capacity(), 0);

    KXVector<utf8string> assigned;
    assigned = v;
    EXPECT_EQ(assigned.Capacity(), 3);
    EXPECT_EQ(Contents(assigned), Contents(v));
}

TEST(KXVector, ResizeValueInitialisesAndDestroys) {
    KXVector<int*> pointers;
    pointers.Resize(40);
    for (int* p : pointers) EXPECT_EQ(p, nullptr);

    // The counter is static, so it is reset to keep the expectations independent of earlier use.
    Tracked::live = 0;
    {
        KXVector<Tracked> v;
        v.Resize(10);
        EXPECT_EQ(Tracked::live, 10);
        v.Resize(3);
        EXPECT_EQ(Tracked::live, 3);
        // AppendDefault returns a reference to the new element, here index 3 after the three that
        // were kept.
        v.AppendDefault().value = 7;
        EXPECT_EQ(v[3].value, 7);
        v.Clear();
        EXPECT_EQ(Tracked::live, 0);
        // Leaves one element alive, so the zero after the scope shows that the destructor destroys
        // it and that the temporary was balanced.
        v.PushBack(Tracked(5));
    }
    EXPECT_EQ(Tracked::live, 0);
}

TEST(KXVector, InsertEraseAndRemoveKeepOrder) {
    KXVector<utf8string> v;
    const utf8string range[] = {"x", "y"};
    // Insert returns the position just past the inserted range. It may move the storage, so the
    // result is compared with a begin() taken afterwards.
    utf8string* after = v.Insert(v.begin(), range, range + 2);
    EXPECT_EQ(after, v.begin() + 2);
    v.PushBack("z");
    after = v.Insert(v.begin() + 1, range, range + 2);
    EXPECT_EQ(after, v.begin() + 3);
    EXPECT_EQ(Contents(v), (std::vector<utf8string>{"x", "x", "y", "y", "z"}));
    // An empty range inserts nothing and returns the given position.
    EXPECT_EQ(v.Insert(v.begin() + 2, range, range), v.begin() + 2);

    // A range taken from the vector itself.
    v.Insert(v.begin(), v.begin() + 3, v.begin() + 5);
    // The source was indices 3 and 4, "y" and "z", which must be read correctly even though the
    // insertion shifts them.
    EXPECT_EQ(Contents(v), (std::vector<utf8string>{"y", "z", "x", "x", "y", "y", "z"}));

    // The end is exclusive: indices 1 and 2 ("z" and "x") go, and the result points at the element
    // that followed them.
    utf8string* next = v.Erase(v.begin() + 1, v.begin() + 3);
    EXPECT_EQ(next, v.begin() + 1);
    EXPECT_EQ(Contents(v), (std::vector<utf8string>{"y", "x", "y", "y", "z"}));

    // Only the first equal element goes; the later two "y" stay.
    v.Remove("y");
    EXPECT_EQ(Contents(v), (std::vector<utf8string>{"x", "y", "y", "z"}));
    v.Remove("absent");
    EXPECT_EQ(Contents(v), (std::vector<utf8string>{"x", "y", "y", "z"}));
    v.Remove(v[3]);  // a value that lives in the vector
    EXPECT_EQ(Contents(v), (std::vector<utf8string>{"x", "y", "y"}));

    // Appending an element of the vector itself while it grows.
    KXVector<utf8string> self;
    for (int i = 0; i < 16; ++i) self.PushBack(utf8string::Format("s%d", i));
    // Sixteen elements fill the first block, so this push reallocates while its argument still
    // refers to the old one.
    self.PushBack(self[3]);
    EXPECT_EQ(self[16], "s3");
}

// Random edits of short strings (stored inside the std::string object by
// libstdc++) checked against std::vector after every step. Under
// AddressSanitizer this also catches any element moved as raw bytes.
TEST(KXVector, SurvivesRandomEditsOfShortStrings) {
    // The fixed seed repeats the same edits on each run, so a failing step number can be
    // reproduced.
    std::mt19937 random(20240611);
    KXVector<utf8string> v;
    std::vector<utf8string> expected;
    for (int i = 0; i < 100; ++i) {
        const utf8string s = utf8string::Format("s%d\xC3\xA9", i);
        v.PushBack(s);
        expected.push_back(s);
    }
    auto pick = [&](int bound) { return static_cast<int>(random() % static_cast<unsigned>(bound)); };
    int serial = 100;
    for (int step = 0; step < 10000; ++step) {
        const int n = static_cast<int>(expected.size());
        switch (pick(5)) {
            case 0: {  // Insert a small range
                // n + 1 choices let the insertion land at the end as well, and on an empty vector.
                const int at = pick(n + 1);
                const int k = pick(4);
                std::vector<utf8string> range;
                for (int j = 0; j < k; ++j) range.push_back(utf8string::Format("i%d", serial++));
                v.Insert(v.begin() + at, range.data(), range.data() + k);
                expected.insert(expected.begin() + at, range.begin(), range.end());
                break;
            }
            case 1: {  // Erase a small range
                if (n == 0) break;
                const int at = pick(n);
                // Clamps the range to the end: with n = 5 and at = 4, at most one element is
                // erased.
                const int k = std::min(pick(4), n - at);
                v.Erase(v.begin() + at, v.begin() + at + k);
                expected.erase(expected.begin() + at, expected.begin() + at + k);
                break;
            }
            case 2: {  // Remove the first equal value
                if (n == 0) break;
                // Taken from the model, so the find below always succeeds. Growing by Resize adds
                // equal empty strings, which makes removing the first match matter.
                const utf8string value = expected[pick(n)];
                v.Remove(value);
                expected.erase(std::find(expected.begin(), expected.end(), value));
                break;
            }
            case 3: {
                const utf8string s = utf8string::Format("p%d", serial++);
                v.PushBack(s);
                expected.push_back(s);
                break;
            }
            case 4: {
                // Sizes from 0 to 159 make this step both shrink and grow the vector.
                const int size = pick(160);
                v.Resize(size);
                expected.resize(size);
                break;
            }
        }
        // Counts must agree before the loop indexes both containers, so a mismatch ends the test
        // here.
        ASSERT_EQ(v.Count(), static_cast<int>(expected.size())) << "step " << step;
        ASSERT_GE(v.Capacity(), v.Count());
        for (int i = 0; i < v.Count(); ++i) ASSERT_EQ(v[i], expected[i]) << "step " << step << " index " << i;
    }
}

TEST(KXVector, TrivialElementsMoveWithTheirValues) {
    KXVector<int> v;
    for (int i = 0; i < 20; ++i) v.PushBack(i);
    const int values[] = {100, 101};
    v.Insert(v.begin() + 5, values, values + 2);
    v.Erase(v.begin(), v.begin() + 3);
    v.Remove(101);
    // After the insert the values run 0 to 4, 100, 101, 5 to 19. Erasing three drops 0, 1 and 2,
    // and Remove takes out 101.
    std::vector<int> expected{3, 4, 100};
    for (int i = 5; i < 20; ++i) expected.push_back(i);
    EXPECT_EQ(Contents(v), expected);
}
