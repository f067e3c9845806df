// The order in which a pass's commands are drawn once those of one blend mode
// are brought together: a command only moves in front of commands it lies
// apart from, and commands of one blend mode keep their order.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/graphics/CommandGrouping.h"
#include "engine/math/Rand.h"

using namespace KX;

namespace {

using Item = CommandGrouping::Item;

constexpr int32_t kBody = 0;    // "blend"
constexpr int32_t kShadow = 3;  // "multiply"
constexpr int32_t kGlow = 1;    // "additive"

// With the default size of 10, squares at x = 0 and x = 20 leave a gap of 10 pixels.
Item At(int32_t key, float x, float y, float w = 10.0f, float h = 10.0f) { return Item{key, Rectf(x, y, w, h)}; }

// Returns the drawing order: entry i is the index of the item drawn as number i.
std::vector<int32_t> OrderOf(const std::vector<Item>& items) {
    CommandGrouping grouping;
    std::vector<int32_t> order;
    grouping.Plan(items.data(), int32_t(items.size()), order);
    return order;
}

// Counts the stretches of neighbours with one key, so fewer means better grouping. Keys body,
// shadow, body make 3 runs in the order 0, 1, 2 but 2 runs in the order 0, 2, 1.
int32_t RunsOfKeys(const std::vector<Item>& items, const std::vector<int32_t>& order) {
    int32_t runs = 0;
    for (size_t i = 0; i < order.size(); ++i)
        if (i == 0 || items[size_t(order[i])].key != items[size_t(order[i - 1])].key) ++runs;
    return runs;
}

}  // namespace

TEST(CommandGrouping, CommandsMoveForwardOnlyPastCommandsTheyLieApartFrom) {
    struct Case {
        const char* what;
        std::vector<Item> items;
        std::vector<int32_t> order;
    };
    // In the third case the body spans x 25 to 35, clear of the glow at 40 but over the shadow at
    // 20 to 30, so it cannot pass both and stays last. In the last case body 2 overlaps shadow 1
    // and opens a second group. Shadow 3 is clear of it and joins shadow 1; body 4 then joins body
    // 2, the nearest group, although it could reach body 0.
    const Case cases[] = {
        {"bodies and shadows apart come together",
         {At(kBody, 0, 0), At(kShadow, 20, 0), At(kBody, 40, 0), At(kShadow, 60, 0)},
         {0, 2, 1, 3}},
        {"a body on the shadow before it stays behind it",
         {At(kBody, 0, 0), At(kShadow, 20, 0), At(kBody, 25, 5)},
         {0, 1, 2}},
        {"an overlap farther back stops the move as well",
         {At(kBody, 0, 0), At(kShadow, 20, 0), At(kGlow, 40, 0), At(kBody, 25, 5)},
         {0, 1, 2, 3}},
        {"a move passes several groups",
         {At(kBody, 0, 0), At(kShadow, 20, 0), At(kGlow, 40, 0), At(kBody, 60, 0)},
         {0, 3, 1, 2}},
        {"a gap below half a pixel is no gap", {At(kBody, 0, 0), At(kShadow, 20, 0), At(kBody, 30.4f, 0)}, {0, 1, 2}},
        {"half a pixel apart is apart", {At(kBody, 0, 0), At(kShadow, 20, 0), At(kBody, 30.5f, 0)}, {0, 2, 1}},
        {"apart in one direction is enough", {At(kBody, 0, 0), At(kShadow, 0, 20), At(kBody, 5, 40)}, {0, 2, 1}},
        {"a command joins the nearest group of its mode it reaches",
         {At(kBody, 0, 0), At(kShadow, 20, 0), At(kBody, 20, 5), At(kShadow, 40, 0), At(kBody, 60, 0)},
         {0, 1, 3, 2, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(OrderOf(c.items), c.order);
    }
}

TEST(CommandGrouping, BoundsThatAreNotNumbersAreNeverApart) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Rectf here(0, 0, 10, 10);
    EXPECT_TRUE(CommandGrouping::KeepApart(here, Rectf(20, 0, 10, 10)));
    EXPECT_FALSE(CommandGrouping::KeepApart(here, Rectf(nan, 0, 10, 10)));
    // The first rectangle starts at 20, past the other's right edge at 10, so its width is not
    // even needed to see the gap; a NaN still has to rule it out. Treating doubtful bounds as
    // overlapping keeps the original order. The next line shows the same for a NaN in y when x
    // alone would separate the two.
    EXPECT_FALSE(CommandGrouping::KeepApart(Rectf(20, 0, nan, 10), here));
    EXPECT_FALSE(CommandGrouping::KeepApart(here, Rectf(20, nan, 10, 10)));
}

// Crowded scenes of three blend modes: whatever moves, no two commands that
// share a pixel change places, commands of one mode keep their order, and
// there are never more runs of one mode than before.
TEST(CommandGrouping, NoTwoCommandsThatMayShareAPixelChangePlaces) {
    // A fixed seed makes each run build the same scenes, so a failure can be repeated.
    Rand rand(7);
    for (int scene = 0; scene < 40; ++scene) {
        SCOPED_TRACE(scene);
        std::vector<Item> items;
        const int count = 20 + int(rand.NextFloat() * 300.0f);
        // The area's side varies from scene to scene, which mixes densely overlapping items with
        // loosely spread ones.
        const float side = 40.0f + rand.NextFloat() * 400.0f;
        // The factor 2.999 below keeps the index at 2 or less even for a random value of 1.
        const int32_t keys[3] = {kBody, kShadow, kGlow};
        for (int i = 0; i < count; ++i)
            items.push_back(At(keys[int(rand.NextFloat() * 2.999f)], rand.NextFloat() * side, rand.NextFloat() * side,
                               1.0f + rand.NextFloat() * 30.0f, 1.0f + rand.NextFloat() * 30.0f));
        const std::vector<int32_t> order = OrderOf(items);
        ASSERT_EQ(order.size(), items.size());
        // The inverse of order: place[item] is the position at which it is drawn, and -1 means not
        // yet drawn. Equal sizes, valid indices and no repeats together prove that order is a
        // permutation.
        std::vector<int32_t> place(items.size(), -1);
        for (size_t at = 0; at < order.size(); ++at) {
            // The range has to be checked before the value is used as an index; ASSERT leaves the
            // test at once, where EXPECT would read out of bounds.
            ASSERT_GE(order[at], 0);
            ASSERT_LT(size_t(order[at]), items.size());
            ASSERT_EQ(place[size_t(order[at])], -1) << "drawn twice";
            place[size_t(order[at])] = int32_t(at);
        }
        for (size_t a = 0; a < items.size(); ++a)
            for (size_t b = a + 1; b < items.size(); ++b) {
                // Item a came before b. If it is still drawn first, nothing changed for the pair;
                // what remains are swapped pairs, which need different keys and separate bounds.
                if (place[a] < place[b]) continue;
                ASSERT_NE(items[a].key, items[b].key) << a << " and " << b << " of one mode changed places";
                ASSERT_TRUE(CommandGrouping::KeepApart(items[a].bounds, items[b].bounds))
                    << a << " and " << b << " overlap and changed places";
            }
        // The identity order gives the number of runs without any grouping, the upper limit for
        // the planned order.
        std::vector<int32_t> unchanged(items.size());
        for (size_t i = 0; i < unchanged.size(); ++i) unchanged[i] = int32_t(i);
        EXPECT_LE(RunsOfKeys(items, order), RunsOfKeys(items, unchanged));
    }
}
