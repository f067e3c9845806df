/*
 * Builds effect files as plain records in memory, which the callers turn into bytes with the
 * writer, and reads such bytes back through the kit. Records point at one another by id and not by
 * position: a layer names a shape or mesh references, a mesh reference names an object, an object
 * its material, and a material its bitmaps. An id therefore has to be changed at both ends. Most
 * values in the rich fixture are small and distinct, so a field that ends up in the wrong place
 * can be recognised.
 */
#include "tests/engine/particles/PyroFixtures.h"

#include <png.h>

#include "engine/particles/kit/PyroFileWriter.h"
#include "engine/particles/kit/PyroLayout.h"
#include "engine/particles/kit/PyroMemoryIO.h"
#include "tests/support/ImageFixtures.h"

namespace KX::ParticleTest {

using namespace PyroParticles;

// Repeats one four-byte pixel width x height times with no padding between rows, so a 3x3 picture
// passes 36 bytes to the encoder.
std::vector<uint8_t> SolidPng(uint32_t width, uint32_t height, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    std::vector<uint8_t> rows;
    for (uint32_t i = 0; i < width * height; ++i) rows.insert(rows.end(), {r, g, b, a});
    return TestSupport::EncodePng({width, height, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, rows});
}

namespace {

// Calls itself once per level and stops at 0, whose layer has no sub-emitter. Nest(3) gives level3
// holding level2, level1 and level0: four emitters, three of them nested.
EmitterRecord Nest(int levels) {
    EmitterRecord e = DefaultEmitter("level" + std::to_string(levels));
    e.values2 = {FloatToRaw(0.2f), 0};
    LayerRecord layer = DefaultLayer();
    layer.name = "nest layer " + std::to_string(levels);
    layer.value10 = IntToRaw(2);
    layer.curves9[kLayerLife] = Curve::Constant(0.05f);
    // The sub-emitter must be added before the layer is pushed below, because the push stores a
    // copy.
    if (levels > 0) layer.subEmitters.push_back(Nest(levels - 1));
    e.layers.push_back(layer);
    return e;
}

}  // namespace

FileData RichFixture() {
    FileData f;
    Geometry& g = f.geometry;
    g.bitmaps.push_back({30, "skin", SolidPng(3, 3, 10, 20, 30, 255)});
    g.bitmaps.push_back({31, "", SolidPng(1, 1, 0, 0, 0, 0)});
    GeometryMaterial material;
    material.id = 5;
    // Gives 1, 4, 7 and so on: no slot is zero and no two are equal.
    for (size_t i = 0; i < material.values.size(); ++i) material.values[i] = RawValue(i * 3 + 1);
    material.hasFirstMap = true;
    material.firstMap.values = {1, 2, 3, 4, 5};
    material.firstMap.bitmapId = 30;
    material.hasSecondMap = true;
    material.secondMap.values = {6, 7, 8, 9, 10};
    material.secondMap.bitmapId = 31;
    g.materials.push_back(material);

    GeometryObject object;
    object.id = 40;
    object.name = "coin";
    object.values[11] = 99;
    // Four corners of a square, with the third raised to 0.25 so that the mesh is not flat. The
    // two faces share the diagonal from 0 to 2.
    object.vertices = {{-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.25f}, {-0.5f, 0.5f, 0.0f}};
    object.faces = {{0, 1, 2}, {0, 2, 3}};
    MapChannel channel;
    channel.textureVertices = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // These indices refer to the channel's texture vertices, not to the object's vertices, with
    // one texture face for each face.
    channel.textureFaces = {{0, 1, 2}, {0, 2, 3}};
    object.channels.push_back(channel);
    object.materialId = 5;
    g.objects.push_back(object);
    // Both references use object 40. Their own ids, 50 and 51, are what the spark layer's mesh
    // list names.
    g.meshReferences.push_back({50, 40, {7, 8, 9}});
    g.meshReferences.push_back({51, 40, {0, 0, 0}});

    Shape star;
    star.name = "star";
    star.id = 7;
    // At 5x3 the picture is not square, so swapped width and height would show, which the 4x4 coin
    // frames could not reveal.
    star.frames.push_back({SolidPng(5, 3, 255, 255, 0, 255), {1, 2}});
    star.values = {3, 4};
    star.flags = {true, false};
    Shape coin;
    coin.name = "coin";
    coin.id = 9;
    // Green is 0, 60 and 120 and the first offset 0, 1 and 2, so the three frames can be told
    // apart.
    for (uint8_t k = 0; k < 3; ++k) coin.frames.push_back({SolidPng(4, 4, 200, uint8_t(60 * k), 0, 255), {k, 0}});
    coin.flags = {false, true};
    // The order counts: texture cache keys use a shape's position, so star is 0 and coin is 1.
    f.shapes = {star, coin};

    EmitterRecord spark = DefaultEmitter("spark");
    spark.curves1[kEmitterSizeScale] = Curve::Keys({{0, 1}, {1, 2}}, true);
    spark.values2 = {FloatToRaw(0.5f), 17};
    spark.curve3 = Curve::Constant(3);
    LayerRecord sparkLayer = DefaultLayer();
    sparkLayer.hasShape = true;
    sparkLayer.shapeId = 7;
    sparkLayer.name = "sparks";
    sparkLayer.flag4 = true;
    sparkLayer.flags6 = {true, true};
    sparkLayer.options = {true, true, true};
    sparkLayer.keyList.keys.push_back({1, 2, 3, 4, 5});
    sparkLayer.keyList.value = 6;
    sparkLayer.keyList.flag = true;
    sparkLayer.curves9[kLayerRate] = Curve::Keys({{0, 100}, {0.5f, 0}});
    sparkLayer.curves9[kLayerAlpha] = Curve::Keys({{0, 1}, {1, 0}}, true);
    // Has to follow the assignment of the rate curve above, which would otherwise replace the key
    // and lose these values.
    sparkLayer.curves9[kLayerRate].keys[0].extra = {1, 2, 3, 4, 5};
    sparkLayer.value10 = IntToRaw(12);
    sparkLayer.flag11 = true;
    sparkLayer.curves12[2] = Curve::Constant(-1);
    sparkLayer.values15 = {1, 2, 3, 4};
    sparkLayer.curves16[8] = Curve::Constant(8);
    // The weights 1 and 3 add up to 4, so the second mesh holds three quarters of the total.
    sparkLayer.meshes.entries.push_back({50, 1, 0.5f, true, -1});
    sparkLayer.meshes.entries.push_back({51, 3, 0.0f, false, -1});
    sparkLayer.flag18 = true;
    sparkLayer.value19 = IntToRaw(500);
    sparkLayer.curves20[0] = Curve::Constant(20);
    sparkLayer.values21 = {21, 22};
    spark.layers.push_back(sparkLayer);
    LayerRecord plain = DefaultLayer();
    plain.hasShape = true;
    plain.shapeId = 1234;  // names no shape: the layer has none
    spark.layers.push_back(plain);
    spark.values7 = {7, 7, 7, 7};
    spark.flag8 = true;
    spark.value9 = 9;
    spark.flag10 = true;
    spark.flag11 = false;
    spark.value12 = 12;
    spark.flag13 = true;
    spark.curves14[1] = Curve::Constant(14);
    spark.value15 = 15;
    spark.value16 = 16;

    // Shares its name with the first but has no layers added and a value9 of 2 instead of 9, which
    // shows which of the two a lookup returned.
    EmitterRecord secondSpark = DefaultEmitter("spark");
    secondSpark.value9 = 2;

    EmitterRecord trail = DefaultEmitter("trail");
    LayerRecord trailLayer = DefaultLayer();
    trailLayer.hasShape = true;
    trailLayer.shapeId = 9;
    trailLayer.curves9[kLayerRate] = Curve::Constant(30);
    trail.layers.push_back(trailLayer);

    EmitterRecord nest = Nest(3);
    // Renames only the outermost emitter; the nested ones keep level2, level1 and level0.
    nest.name = "nest";

    f.emitters = {spark, secondSpark, trail, nest};
    for (size_t i = 0; i < f.trailer.size(); ++i) f.trailer[i] = RawValue(0x100 + i);
    return f;
}

// Constant curves keep the count predictable: a rate of 10 and a life of 2 settle at about 20 live
// particles while it emits.
FileData SteadyFixture(float rate, float life, float size, float duration) {
    FileData f;
    Shape shape;
    shape.name = "dot";
    shape.id = 7;
    shape.frames.push_back({SolidPng(4, 4, 255, 255, 255, 255), {0, 0}});
    f.shapes.push_back(shape);
    EmitterRecord e = DefaultEmitter("steady");
    e.values2[kEmitterDurationValue] = FloatToRaw(duration);
    LayerRecord layer = DefaultLayer();
    layer.hasShape = true;
    layer.shapeId = 7;
    layer.curves9[kLayerRate] = Curve::Constant(rate);
    layer.curves9[kLayerLife] = Curve::Constant(life);
    layer.curves9[kLayerSize] = Curve::Constant(size);
    e.layers.push_back(layer);
    f.emitters.push_back(e);
    return f;
}

// The memory stream ends with this call, so the returned file must not need it afterwards. The
// caller owns the file.
std::unique_ptr<IPyroFile> LoadBytes(IPyroParticleLibrary& library, const std::vector<uint8_t>& bytes) {
    PyroMemoryIO io(bytes);
    return std::unique_ptr<IPyroFile>(library.LoadPyroFile(&io));
}

std::string LoadError(const std::vector<uint8_t>& bytes) {
    std::unique_ptr<IPyroParticleLibrary> library(CreateParticleLibrary(kPyroVersionCode));
    try {
        LoadBytes(*library, bytes);
    } catch (const CPyroException& e) {
        // An exception without text is given a placeholder, because an empty result means that the
        // bytes loaded.
        return e.GetExceptionMessage()[0] ? e.GetExceptionMessage() : "(no text)";
    }
    return "";
}

}  // namespace KX::ParticleTest
