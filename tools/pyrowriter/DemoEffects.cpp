/*
 * Builds particle effect files in code: a set of named effects with the pictures they use, and
 * small files that serve as fuzzing seeds. Small helpers start from default records, and each
 * effect function then sets only the values that differ. Some effects are made by changing
 * another's result, and FuzzSeeds reaches into them by layer index, so the order of layers matters
 * beyond the function that sets it. Layers refer to pictures by shape id, which the file's shape
 * list has to supply.
 */
#include "tools/pyrowriter/DemoEffects.h"

#include "engine/particles/kit/PyroGraphics.h"
#include "engine/particles/kit/PyroLayout.h"
#include "tools/pyrowriter/Pictures.h"

namespace PyroTool {

using namespace PyroParticles;

namespace {

// These numbers tie a layer's shapeId to a shape's id.
enum ShapeId : int32_t { kDot = 1, kSparkle = 2, kCoin = 3 };

// Additive layers: source alpha, one (the device's blend codes).
constexpr int32_t kBlendSrcAlpha = PyroGraphics::kBlendSrcAlpha;
constexpr int32_t kBlendOne = PyroGraphics::kBlendOne;

Shape MakeShape(const char* name, int32_t id, std::vector<std::vector<uint8_t>> pictures) {
    Shape shape;
    shape.name = name;
    shape.id = id;
    // Each picture becomes one frame, in the order given. The pictures come in by value, so they
    // can be moved out.
    for (auto& picture : pictures) shape.frames.push_back({std::move(picture), {0, 0}});
    return shape;
}

LayerRecord Layer(const char* name, int32_t shape, bool additive) {
    LayerRecord layer = DefaultLayer();
    layer.name = name;
    layer.hasShape = true;
    layer.shapeId = shape;
    // Adds the picture, weighted by its alpha, to what is behind it, so overlapping particles grow
    // brighter. Other layers keep the default blend values.
    if (additive) layer.values5 = {IntToRaw(kBlendSrcAlpha), IntToRaw(kBlendOne)};
    return layer;
}

// The enum value is the curve's index in curves9, so it must stay within that array.
void Set(LayerRecord& layer, LayerCurve curve, Curve value) { layer.curves9[size_t(curve)] = std::move(value); }
void Set(LayerRecord& layer, LayerCurve curve, float value) { Set(layer, curve, Curve::Constant(value)); }

// In this file a duration of 0 is used for endless effects and for those that only burst; 0.01 is
// used for one-off bursts.
EmitterRecord Emitter(const char* name, float duration) {
    EmitterRecord e = DefaultEmitter(name);
    e.values2[kEmitterDurationValue] = FloatToRaw(duration);
    return e;
}

// FuzzSeeds gives new shapes to layers 0 and 1 of this effect, so it needs at least two layers.
EmitterRecord SparkleBurst() {
    EmitterRecord e = Emitter("sparkle_burst", 0.01f);
    LayerRecord stars = Layer("stars", kSparkle, true);
    // value10 holds how many particles come out at once. Effects that stream set kLayerRate
    // instead.
    stars.value10 = IntToRaw(24);
    Set(stars, kLayerLife, 0.6f);
    Set(stars, kLayerLifeSpread, 0.2f);
    Set(stars, kLayerSpeed, 120.0f);
    Set(stars, kLayerSpeedSpread, 60.0f);
    Set(stars, kLayerDirectionSpread, 180.0f);
    Set(stars, kLayerSize, 22.0f);
    Set(stars, kLayerSizeSpread, 6.0f);
    Set(stars, kLayerSizeOverLife, Curve::Keys({{0.0f, 0.6f}, {0.2f, 1.0f}, {1.0f, 0.5f}}, true));
    Set(stars, kLayerGreen, Curve::Keys({{0.0f, 1.0f}, {1.0f, 0.85f}}));
    // Blue drops from 0.7 to 0.3 while green loses only 0.15, so the stars turn warmer as they
    // age.
    Set(stars, kLayerBlue, Curve::Keys({{0.0f, 0.7f}, {1.0f, 0.3f}}));
    // Stays near full until 0.6 of the life and then fades to nothing, so stars don't vanish
    // abruptly.
    Set(stars, kLayerAlpha, Curve::Keys({{0.0f, 1.0f}, {0.6f, 0.9f}, {1.0f, 0.0f}}, true));
    // Stars shoot out and then slow down, ending at 0.15 of the starting factor.
    Set(stars, kLayerVelocityOverLife, Curve::Keys({{0.0f, 1.0f}, {1.0f, 0.15f}}));
    Set(stars, kLayerGravityY, 60.0f);
    Set(stars, kLayerSpin, 240.0f);
    Set(stars, kLayerRotationSpread, 180.0f);
    e.layers.push_back(stars);

    // Softer, slower dots that grow from 0.5 to 1.3 while they fade, a short flash beneath the
    // faster stars.
    LayerRecord glow = Layer("glow", kDot, true);
    glow.value10 = IntToRaw(10);
    Set(glow, kLayerLife, 0.4f);
    Set(glow, kLayerLifeSpread, 0.1f);
    Set(glow, kLayerSpeed, 30.0f);
    Set(glow, kLayerSpeedSpread, 25.0f);
    Set(glow, kLayerDirectionSpread, 180.0f);
    Set(glow, kLayerSize, 28.0f);
    Set(glow, kLayerSizeOverLife, Curve::Keys({{0.0f, 0.5f}, {1.0f, 1.3f}}));
    Set(glow, kLayerBlue, 0.6f);
    Set(glow, kLayerAlpha, Curve::Keys({{0.0f, 0.7f}, {1.0f, 0.0f}}, true));
    e.layers.push_back(glow);
    return e;
}

// EndlessSparkle starts from this record, so changes to the twinkles show up there too.
EmitterRecord SparkleTable() {
    EmitterRecord e = Emitter("sparkle_table", 0.7f);
    LayerRecord twinkles = Layer("twinkles", kSparkle, true);
    // At 30 over a duration of 0.7, about 21 twinkles come out in all.
    Set(twinkles, kLayerRate, 30.0f);
    Set(twinkles, kLayerAreaWidth, 120.0f);
    Set(twinkles, kLayerAreaHeight, 40.0f);
    Set(twinkles, kLayerLife, 0.7f);
    Set(twinkles, kLayerLifeSpread, 0.2f);
    Set(twinkles, kLayerSpeed, 15.0f);
    Set(twinkles, kLayerSpeedSpread, 10.0f);
    // Upwards: the falling coins use 90 together with a positive gravity, so y grows downwards.
    Set(twinkles, kLayerDirection, -90.0f);
    Set(twinkles, kLayerDirectionSpread, 40.0f);
    Set(twinkles, kLayerSize, 14.0f);
    Set(twinkles, kLayerSizeSpread, 4.0f);
    Set(twinkles, kLayerSizeOverLife, Curve::Keys({{0.0f, 0.2f}, {0.3f, 1.0f}, {1.0f, 0.3f}}, true));
    Set(twinkles, kLayerRed, Curve::Keys({{0.0f, 0.8f}, {1.0f, 1.0f}}));
    Set(twinkles, kLayerBlue, 1.0f);
    Set(twinkles, kLayerAlpha, Curve::Keys({{0.0f, 0.0f}, {0.2f, 1.0f}, {1.0f, 0.0f}}, true));
    Set(twinkles, kLayerSpin, 180.0f);
    e.layers.push_back(twinkles);
    return e;
}

// CoinShower hangs this under its coins, and FuzzSeeds nests it once more.
EmitterRecord Glints() {
    EmitterRecord e = Emitter("glints", 0.0f);  // bursts only
    LayerRecord glints = Layer("glints", kSparkle, true);
    glints.value10 = IntToRaw(4);
    Set(glints, kLayerLife, 0.3f);
    Set(glints, kLayerSpeed, 50.0f);
    Set(glints, kLayerSpeedSpread, 20.0f);
    Set(glints, kLayerDirection, -90.0f);
    Set(glints, kLayerDirectionSpread, 70.0f);
    Set(glints, kLayerSize, 10.0f);
    Set(glints, kLayerBlue, 0.4f);
    Set(glints, kLayerAlpha, Curve::Keys({{0.0f, 1.0f}, {1.0f, 0.0f}}));
    e.layers.push_back(glints);
    return e;
}

EmitterRecord CoinShower() {
    EmitterRecord e = Emitter("coin_shower", 1.5f);
    LayerRecord coins = Layer("coins", kCoin, false);
    // Coins start on different pictures, so they don't all turn in step.
    coins.options[kLayerRandomFrameOption] = true;
    // 18 over a duration of 1.5 makes about 27 coins.
    Set(coins, kLayerRate, 18.0f);
    Set(coins, kLayerAreaWidth, 160.0f);
    Set(coins, kLayerAreaHeight, 10.0f);
    Set(coins, kLayerLife, 1.1f);
    Set(coins, kLayerLifeSpread, 0.2f);
    Set(coins, kLayerSpeed, 40.0f);
    Set(coins, kLayerSpeedSpread, 20.0f);
    Set(coins, kLayerDirection, 90.0f);
    Set(coins, kLayerDirectionSpread, 20.0f);
    Set(coins, kLayerGravityY, 420.0f);
    Set(coins, kLayerSize, 20.0f);
    Set(coins, kLayerSizeSpread, 3.0f);
    // The coin has six pictures in DemoEffects, so one pass takes 6 / 12 = 0.5, less than half of
    // a coin's life of 1.1.
    Set(coins, kLayerFrameRate, 12.0f);
    Set(coins, kLayerAlpha, Curve::Keys({{0.0f, 0.0f}, {0.1f, 1.0f}, {0.85f, 1.0f}, {1.0f, 0.0f}}));
    // Has to come before coins is added to e.layers, which takes a copy; FuzzSeeds also relies on
    // this sub-emitter being there.
    coins.subEmitters.push_back(Glints());
    e.layers.push_back(coins);
    return e;
}

EmitterRecord FairyDust() {
    EmitterRecord e = Emitter("fairy_dust", 0.0f);  // endless
    LayerRecord dust = Layer("dust", kDot, true);
    // With a life of 0.9, about 60 * 0.9 = 54 specks are alive at a time, which is what an endless
    // effect keeps costing.
    Set(dust, kLayerRate, 60.0f);
    Set(dust, kLayerLife, 0.9f);
    Set(dust, kLayerLifeSpread, 0.3f);
    Set(dust, kLayerSpeed, 12.0f);
    Set(dust, kLayerSpeedSpread, 8.0f);
    Set(dust, kLayerDirectionSpread, 180.0f);
    Set(dust, kLayerAreaWidth, 6.0f);
    Set(dust, kLayerAreaHeight, 6.0f);
    // Negative, so the dust drifts upwards.
    Set(dust, kLayerGravityY, -30.0f);
    Set(dust, kLayerSize, 18.0f);
    Set(dust, kLayerSizeSpread, 5.0f);
    Set(dust, kLayerSizeOverLife, Curve::Keys({{0.0f, 1.0f}, {1.0f, 0.2f}}));
    // Red falls while green rises and blue stays full, which takes the dust from pink to pale
    // blue.
    Set(dust, kLayerRed, Curve::Keys({{0.0f, 1.0f}, {1.0f, 0.6f}}));
    Set(dust, kLayerGreen, Curve::Keys({{0.0f, 0.7f}, {1.0f, 0.9f}}));
    Set(dust, kLayerBlue, 1.0f);
    Set(dust, kLayerAlpha, Curve::Keys({{0.0f, 0.0f}, {0.1f, 1.0f}, {1.0f, 0.0f}}, true));
    e.layers.push_back(dust);
    return e;
}

// The feedback effects below are sized for the game's 2048-unit-wide screen.

// A puff of stars where a bonus leaves for the score.
EmitterRecord DeliverBonusStart() {
    EmitterRecord e = Emitter("deliver_bonus_start", 0.01f);
    LayerRecord stars = Layer("stars", kSparkle, true);
    stars.value10 = IntToRaw(16);
    Set(stars, kLayerLife, 0.45f);
    Set(stars, kLayerLifeSpread, 0.1f);
    Set(stars, kLayerSpeed, 220.0f);
    Set(stars, kLayerSpeedSpread, 80.0f);
    Set(stars, kLayerDirectionSpread, 180.0f);
    Set(stars, kLayerSize, 36.0f);
    Set(stars, kLayerSizeSpread, 10.0f);
    Set(stars, kLayerSizeOverLife, Curve::Keys({{0.0f, 1.0f}, {1.0f, 0.3f}}));
    Set(stars, kLayerBlue, 0.5f);
    Set(stars, kLayerAlpha, Curve::Keys({{0.0f, 1.0f}, {1.0f, 0.0f}}, true));
    // Drops to a tenth, so the puff opens fast and then nearly stands still.
    Set(stars, kLayerVelocityOverLife, Curve::Keys({{0.0f, 1.0f}, {1.0f, 0.1f}}));
    e.layers.push_back(stars);
    return e;
}

// Gold dust behind a flying coin: it streams while the coin flies and the
// effect ends a little after the longest jump.
EmitterRecord CoinTrail(const char* name, float red, float green, float blue) {
    // The streaming stops at 1.2, and the last specks then live about 0.35 more. Trail replaces
    // this value to get a stream without end.
    EmitterRecord e = Emitter(name, 1.2f);
    LayerRecord dust = Layer("dust", kDot, true);
    // About 90 * 0.35 = 31 specks are alive at once, enough to look like a line behind a moving
    // emitter.
    Set(dust, kLayerRate, 90.0f);
    Set(dust, kLayerLife, 0.35f);
    Set(dust, kLayerLifeSpread, 0.1f);
    Set(dust, kLayerSpeed, 20.0f);
    Set(dust, kLayerSpeedSpread, 15.0f);
    Set(dust, kLayerDirectionSpread, 180.0f);
    Set(dust, kLayerSize, 28.0f);
    Set(dust, kLayerSizeSpread, 6.0f);
    Set(dust, kLayerSizeOverLife, Curve::Keys({{0.0f, 1.0f}, {1.0f, 0.2f}}));
    Set(dust, kLayerRed, red);
    Set(dust, kLayerGreen, green);
    Set(dust, kLayerBlue, blue);
    Set(dust, kLayerAlpha, Curve::Keys({{0.0f, 0.9f}, {1.0f, 0.0f}}, true));
    e.layers.push_back(dust);
    return e;
}

// A ring of sparkles flying out at once: a count of stars, how fast they
// leave and how big they are, tinted.
EmitterRecord Ring(const char* name, int32_t count, float speed, float size, float blue) {
    EmitterRecord e = Emitter(name, 0.01f);
    LayerRecord ring = Layer("ring", kSparkle, true);
    ring.value10 = IntToRaw(count);
    Set(ring, kLayerLife, 0.7f);
    Set(ring, kLayerLifeSpread, 0.15f);
    Set(ring, kLayerSpeed, speed);
    // Only 15 percent of the speed, so the stars stay close together as a ring: 260 gives a spread
    // of 39.
    Set(ring, kLayerSpeedSpread, speed * 0.15f);
    Set(ring, kLayerDirectionSpread, 180.0f);
    Set(ring, kLayerSize, size);
    Set(ring, kLayerSizeSpread, size * 0.25f);
    Set(ring, kLayerSizeOverLife, Curve::Keys({{0.0f, 0.4f}, {0.25f, 1.0f}, {1.0f, 0.4f}}, true));
    // Red and green are left at their defaults, so this one number sets the tint; lower values
    // look more golden.
    Set(ring, kLayerBlue, blue);
    Set(ring, kLayerAlpha, Curve::Keys({{0.0f, 1.0f}, {0.7f, 0.9f}, {1.0f, 0.0f}}, true));
    Set(ring, kLayerVelocityOverLife, Curve::Keys({{0.0f, 1.0f}, {1.0f, 0.2f}}));
    Set(ring, kLayerSpin, 200.0f);
    e.layers.push_back(ring);

    // The glow must stay the last layer, because ThreeStarFireworks removes it with pop_back. It
    // has six dots whatever the count, and scales with the ring: speed 260 and size 30 give dots
    // of speed 52 and size 60.
    LayerRecord glow = Layer("glow", kDot, true);
    glow.value10 = IntToRaw(6);
    Set(glow, kLayerLife, 0.5f);
    Set(glow, kLayerSpeed, speed * 0.2f);
    Set(glow, kLayerDirectionSpread, 180.0f);
    Set(glow, kLayerSize, size * 2.0f);
    Set(glow, kLayerSizeOverLife, Curve::Keys({{0.0f, 0.5f}, {1.0f, 1.5f}}));
    Set(glow, kLayerBlue, blue);
    Set(glow, kLayerAlpha, Curve::Keys({{0.0f, 0.6f}, {1.0f, 0.0f}}, true));
    e.layers.push_back(glow);
    return e;
}

// Endless twinkles over an area: the result card's sparkles by its score.
EmitterRecord EndlessSparkle() {
    EmitterRecord e = SparkleTable();
    // The copied record still carries the name "sparkle_table", so both the name and the duration
    // have to be replaced.
    e.name = "endless_sparkle";
    e.values2[kEmitterDurationValue] = FloatToRaw(0.0f);
    return e;
}

// A stream that follows its emitter: the count-up's star trail and the
// episode card's fairy trail.
EmitterRecord Trail(const char* name, float red, float green, float blue) {
    // Takes everything but the duration from CoinTrail, so tuning the coin trail changes these
    // streams too.
    EmitterRecord e = CoinTrail(name, red, green, blue);
    e.values2[kEmitterDurationValue] = FloatToRaw(0.0f);
    return e;
}

// The map's fireworks for a day's third star: a wide golden ring, then
// sparks that fall away in warm colours.
EmitterRecord ThreeStarFireworks() {
    // 56 stars at speed 520 and size 46; the low blue of 0.35 makes them golden.
    EmitterRecord e = Ring("3_star_fireworks", 56, 520.0f, 46.0f, 0.35f);
    // Without the ring's soft glow: doubled on a light map it would hide the day.
    e.layers.pop_back();
    // Slower than the ring, 300 against 520, so the sparks fill its inside, and with a life of 1.1
    // against 0.7 they outlast it.
    LayerRecord sparks = Layer("sparks", kDot, true);
    sparks.value10 = IntToRaw(40);
    Set(sparks, kLayerLife, 1.1f);
    Set(sparks, kLayerLifeSpread, 0.3f);
    Set(sparks, kLayerSpeed, 300.0f);
    Set(sparks, kLayerSpeedSpread, 120.0f);
    Set(sparks, kLayerDirectionSpread, 180.0f);
    Set(sparks, kLayerGravityY, 260.0f);
    Set(sparks, kLayerSize, 20.0f);
    Set(sparks, kLayerSizeSpread, 6.0f);
    Set(sparks, kLayerSizeOverLife, Curve::Keys({{0.0f, 1.0f}, {1.0f, 0.3f}}));
    // Green halves and blue falls to a third, which takes the sparks from pale yellow to orange.
    Set(sparks, kLayerGreen, Curve::Keys({{0.0f, 0.9f}, {1.0f, 0.45f}}));
    Set(sparks, kLayerBlue, Curve::Keys({{0.0f, 0.6f}, {1.0f, 0.2f}}));
    Set(sparks, kLayerAlpha, Curve::Keys({{0.0f, 1.0f}, {0.7f, 0.8f}, {1.0f, 0.0f}}, true));
    Set(sparks, kLayerVelocityOverLife, Curve::Keys({{0.0f, 1.0f}, {1.0f, 0.3f}}));
    e.layers.push_back(sparks);
    return e;
}

}  // namespace

FileData DemoEffects() {
    FileData f;
    std::vector<std::vector<uint8_t>> coin;
    // Frame k of 6, pushed in order, so that playing the frames in turn shows the coin rotating.
    for (int k = 0; k < 6; ++k) coin.push_back(CoinFrame(24, k, 6));
    // Every shape id the effects below use needs an entry here.
    f.shapes = {MakeShape("dot", kDot, {SoftDot(32)}), MakeShape("sparkle", kSparkle, {Sparkle(32)}),
                MakeShape("coin", kCoin, std::move(coin))};
    // The numbers after a Ring's name are count, speed, size and blue, so bigger events get more,
    // faster and larger stars; those of CoinTrail and Trail are red, green and blue.
    f.emitters = {SparkleBurst(), CoinShower(), FairyDust(), SparkleTable(), DeliverBonusStart(),
                  CoinTrail("coin_trail", 1.0f, 0.85f, 0.35f), CoinTrail("tip_trail", 0.55f, 1.0f, 0.5f),
                  Ring("ring_sparkle", 20, 260.0f, 30.0f, 0.8f), Ring("target_reached", 40, 420.0f, 44.0f, 0.5f),
                  Ring("got_target", 30, 360.0f, 40.0f, 0.6f), Ring("got_expert", 48, 480.0f, 48.0f, 0.3f),
                  Ring("expert_reached", 60, 560.0f, 52.0f, 0.2f),
                  // The cards around a shift.
                  Trail("star_trail", 1.0f, 0.9f, 0.4f), Trail("fairy_trail", 0.8f, 0.7f, 1.0f), EndlessSparkle(),
                  Ring("corra_heart_gain", 24, 300.0f, 36.0f, 0.7f), Ring("flashing", 16, 200.0f, 40.0f, 1.0f),
                  Ring("map_star_unlock", 36, 380.0f, 40.0f, 0.4f),
                  // The map's celebration of a third star and the puff where a day's pins appear.
                  ThreeStarFireworks(), Ring("click_fix", 14, 170.0f, 28.0f, 0.9f),
                  // The trophy room's burst as a new trophy appears.
                  Ring("shop_bought", 28, 340.0f, 40.0f, 0.5f),
                  // The decoratable room's puff as an item changes its look.
                  Ring("metagameItemChange", 22, 320.0f, 36.0f, 0.9f)};
    return f;
}

std::vector<std::pair<std::string, FileData>> FuzzSeeds() {
    std::vector<std::pair<std::string, FileData>> seeds;
    // A file with no shapes, effects or geometry of its own, only what a default FileData holds.
    seeds.emplace_back("smallest.pyro", FileData());

    // Tiny pictures keep the seeds small.
    FileData shapes;
    // Only the dot and the coin are included, the coin with two frames so that a shape with
    // several pictures is covered.
    shapes.shapes = {MakeShape("dot", kDot, {SoftDot(2)}),
                     MakeShape("coin", kCoin, {CoinFrame(2, 0, 2), CoinFrame(2, 1, 2)})};
    EmitterRecord burst = SparkleBurst();
    // The stars normally use the sparkle, which this file does not hold, so both layers are
    // pointed at shapes that it does. FairyDust already uses the dot.
    burst.layers[0].shapeId = kDot;
    burst.layers[1].shapeId = kCoin;
    shapes.emitters = {burst, FairyDust()};
    seeds.emplace_back("shapes.pyro", shapes);

    FileData nested;
    EmitterRecord coins = CoinShower();
    // Puts a second Glints inside the first, giving three levels: the shower, its glints and
    // theirs. The file has no shapes, so its layers' shape ids have no record here.
    coins.layers[0].subEmitters[0].layers[0].subEmitters.push_back(Glints());
    nested.emitters = {coins};
    seeds.emplace_back("nested.pyro", nested);

    // The parts are linked by id: the layer names mesh reference 4, which names object 3, which
    // uses material 2, whose first map is bitmap 1. An id changed in one place must be changed
    // where it is referred to as well.
    FileData mesh;
    mesh.geometry.bitmaps.push_back({1, "skin", SoftDot(2)});
    GeometryMaterial material;
    material.id = 2;
    material.hasFirstMap = true;
    material.firstMap.bitmapId = 1;
    mesh.geometry.materials.push_back(material);
    GeometryObject square;
    square.id = 3;
    square.name = "square";
    square.vertices = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    // Two triangles that share the diagonal from corner 0 to corner 2.
    square.faces = {{0, 1, 2}, {0, 2, 3}};
    MapChannel channel;
    channel.textureVertices = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // The texture corners are listed in the same order as the vertices, so the same indices fit
    // both.
    channel.textureFaces = square.faces;
    square.channels.push_back(channel);
    square.materialId = 2;
    mesh.geometry.objects.push_back(square);
    // The first number is the reference's own id, the second the object's.
    mesh.geometry.meshReferences.push_back({4, 3, {}});
    EmitterRecord meshes = FairyDust();
    // The leading 4 picks the mesh reference added above.
    meshes.layers[0].meshes.entries.push_back({4, 1, 0.0f, false, -1});
    mesh.emitters = {meshes};
    seeds.emplace_back("mesh.pyro", mesh);
    return seeds;
}

}  // namespace PyroTool
