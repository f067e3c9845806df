// The effect-file reader against our writer: round trips, the format's edge
// cases, and damaged files (which must be refused, never crash or hang).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "engine/particles/ParticleDevice.h"
#include "engine/particles/kit/PyroEmitterReader.h"
#include "engine/particles/kit/PyroFileReader.h"
#include "engine/particles/kit/PyroFileWriter.h"
#include "engine/particles/kit/PyroLayout.h"
#include "engine/particles/kit/PyroMemoryIO.h"
#include "engine/particles/kit/PyroOutput.h"
#include "tests/engine/particles/PyroFixtures.h"

namespace {

using namespace PyroParticles;
using KX::ParticleTest::LoadError;
using KX::ParticleTest::RichFixture;

FileData ReadBytes(const std::vector<uint8_t>& bytes) {
    PyroMemoryIO io(bytes);
    return PyroFileReader(io).Read();
}

std::vector<uint8_t> Trailer() { return std::vector<uint8_t>(52, 0); }

// Magic, version, then the caller's geometry and content bytes, then the trailer.
std::vector<uint8_t> Framed(const std::vector<uint8_t>& body) {
    // The body starts at offset 8 with the bitmap count and must hold everything up to the
    // emitters; nothing is added for sections it leaves out.
    PyroOutput out;
    out.Value(kPyroMagic);
    out.Value(kPyroFileVersion);
    out.Bytes(body.data(), body.size());
    std::vector<uint8_t> bytes = out.TakeBytes();
    const std::vector<uint8_t> t = Trailer();
    bytes.insert(bytes.end(), t.begin(), t.end());
    return bytes;
}

TEST(PyroFileReader, RichFixtureRoundTripsFieldForFieldAndByteForByte) {
    const FileData rich = RichFixture();
    const std::vector<uint8_t> bytes = PyroFileWriter::Write(rich);
    const FileData read = ReadBytes(bytes);
    EXPECT_TRUE(read == rich);
    // Equality of the records checks what was read; writing them again must also give the same
    // bytes, which would catch a stored value that the comparison passes over.
    EXPECT_EQ(PyroFileWriter::Write(read), bytes);

    // References resolved while reading.
    const Geometry& g = read.geometry;
    // The file stores ids and the reader turns them into positions: bitmap, material, object and
    // mesh reference ids become indexes into their lists.
    EXPECT_EQ(g.materials[0].firstMap.bitmapIndex, 0);
    EXPECT_EQ(g.materials[0].secondMap.bitmapIndex, 1);
    EXPECT_EQ(g.objects[0].materialIndex, 0);
    EXPECT_EQ(g.meshReferences[1].objectIndex, 0);
    const EmitterRecord& spark = read.emitters[0];
    EXPECT_EQ(spark.layers[0].shapeIndex, 0);
    // Shape ids are the lenient case: an unknown one gives -1 and the file still loads, while an
    // unknown bitmap, material, object or mesh id has the file refused.
    EXPECT_EQ(spark.layers[1].shapeIndex, -1) << "an unknown shape id leaves the layer without shape";
    EXPECT_EQ(read.emitters[2].layers[0].shapeIndex, 1);
    EXPECT_EQ(spark.layers[0].meshes.entries[1].meshIndex, 1);
    EXPECT_EQ(spark.layers[0].meshes.weightSum, 4) << "weights 1 and 3";

    // Three levels of sub-emitters, each read completely before what follows it.
    const EmitterRecord* level = &read.emitters[3];
    for (int depth = 0; depth < 3; ++depth) {
        ASSERT_EQ(level->layers.size(), 1u);
        ASSERT_EQ(level->layers[0].subEmitters.size(), 1u) << "depth " << depth;
        level = &level->layers[0].subEmitters[0];
    }
    EXPECT_EQ(level->name, "level0");
    EXPECT_TRUE(level->layers[0].subEmitters.empty());
}

TEST(PyroFileReader, DuplicateEmitterNamesFindTheFirstAndCountBoth) {
    std::unique_ptr<IPyroParticleLibrary> library(CreateParticleLibrary(kPyroVersionCode));
    auto file = KX::ParticleTest::LoadBytes(*library, PyroFileWriter::Write(RichFixture()));
    ASSERT_EQ(file->GetNumEmitters(), 4);
    EXPECT_EQ(file->FindEmitter("spark"), file->GetEmitter(0));
    EXPECT_STREQ(file->GetEmitter(1)->GetName(), "spark");
    EXPECT_EQ(file->FindEmitter("Spark"), nullptr) << "names match byte for byte";
    // With 4 emitters index 4 is one past the end; both sides of the range give null rather than
    // throw.
    EXPECT_EQ(file->GetEmitter(4), nullptr);
    EXPECT_EQ(file->GetEmitter(-1), nullptr);
    // A missing name throws here, where FindEmitter returns null. The delete is for a returned
    // emitter, which the caller would own.
    EXPECT_THROW(delete file->CreateEmitter("missing"), CPyroException);
}

TEST(PyroFileReader, SmallestFileIs84BytesAndMustBeConsumedExactly) {
    const std::vector<uint8_t> smallest = PyroFileWriter::Write(FileData());
    // Magic and version take 8 bytes, the six zero counts (bitmaps, materials, objects, mesh
    // references, shapes, emitters) 24 and the trailer 52: 84 in all.
    ASSERT_EQ(smallest.size(), 84u);
    EXPECT_EQ(LoadError(smallest), "");

    std::vector<uint8_t> longer = smallest;
    longer.push_back(0);
    // One byte left over after a complete read is enough for refusal; tell is where reading ended.
    EXPECT_EQ(LoadError(longer), "Invalid or corrupted .pyro file -- tell: 84, size: 85");

    // Without its last 2 bytes the file ends inside the trailer, whose final 4-byte read then
    // finds only 2.
    std::vector<uint8_t> cut(smallest.begin(), smallest.end() - 2);
    EXPECT_EQ(LoadError(cut), "Archive serialization error: Cannot read 4 bytes, 2 read");
}

TEST(PyroFileReader, HeaderIsCheckedExactly) {
    EXPECT_EQ(LoadError({}), "Archive serialization error: Cannot read 4 bytes, 0 read");
    // The version must match exactly: one below and one above are both refused. Magic and version
    // are overwritten in place at offsets 0 and 4 of an otherwise good file.
    struct Case {
        uint32_t magic, version;
        bool loads;
    } cases[] = {
        {kPyroMagic, 0x24000, true},
        {kPyroMagic, 0x23FFF, false},
        {kPyroMagic, 0x24001, false},
        {0x4F525951, 0x24000, false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = PyroFileWriter::Write(FileData());
        std::memcpy(bytes.data(), &c.magic, 4);
        std::memcpy(bytes.data() + 4, &c.version, 4);
        EXPECT_EQ(LoadError(bytes).empty(), c.loads) << std::hex << c.magic << " " << c.version;
    }
}

// A file with one geometry bitmap whose name is written by hand.
std::vector<uint8_t> BitmapNamed(const std::vector<uint8_t>& nameBytes) {
    // nameBytes carries its own length prefix, so a test can try encodings the writer does not
    // choose. The name sits between the bitmap's id and its picture size, so a name read too long
    // or too short would shift everything after it.
    PyroOutput body;
    body.Int(1);  // bitmaps
    body.Int(77);
    body.Bytes(nameBytes.data(), nameBytes.size());
    body.Int(0);                              // picture bytes
    for (int i = 0; i < 5; ++i) body.Int(0);  // materials, objects, mesh references, shapes, emitters
    return Framed(body.GetBytes());
}

TEST(PyroFileReader, StringLengthPrefixes) {
    // Lengths below 255 take one byte. 255 announces a 16-bit length, and the 16-bit values 0xFFFE
    // and 0xFFFF announce a 32-bit one instead of being lengths. All are little-endian: 0x2C,
    // 0x01, 0, 0 is 0x12C, or 300.
    struct Case {
        const char* what;
        std::vector<uint8_t> prefix;
        size_t length;
    } cases[] = {
        {"one byte 254", {254}, 254},
        {"255 then 16-bit 0x0100", {255, 0x00, 0x01}, 256},
        {"255, 0xFFFE, then 32-bit", {255, 0xFE, 0xFF, 3, 0, 0, 0}, 3},
        {"255, 0xFFFF, then 32-bit", {255, 0xFF, 0xFF, 0x2C, 0x01, 0, 0}, 300},
        {"zero length", {0}, 0},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> name = c.prefix;
        name.insert(name.end(), c.length, 'n');
        const FileData data = ReadBytes(BitmapNamed(name));
        EXPECT_EQ(data.geometry.bitmaps.at(0).name, std::string(c.length, 'n')) << c.what;
    }
    // The text stops at a zero byte, but all of its bytes are consumed.
    const FileData zero = ReadBytes(BitmapNamed({5, 'a', 'b', 0, 'c', 'd'}));
    // Were reading to stop at the zero byte, c and d would be taken for part of the picture size.
    EXPECT_EQ(zero.geometry.bitmaps.at(0).name, "ab");

    // A file ending where a string's length begins asks for 1 byte.
    PyroOutput body;
    body.Int(1);
    body.Int(77);
    PyroOutput out;
    out.Value(kPyroMagic);
    out.Value(kPyroFileVersion);
    out.Bytes(body.GetBytes().data(), body.GetBytes().size());
    EXPECT_EQ(LoadError(out.GetBytes()), "Archive serialization error: Cannot read 1 bytes, 0 read");

    // The writer picks the shortest prefix.
    for (size_t n : {size_t(254), size_t(255), size_t(0xFFFD), size_t(0xFFFE), size_t(70000)}) {
        PyroOutput o;
        o.String(std::string(n, 'x'));
        // 0xFFFD is the longest 16-bit length, as the two values above it are markers: 254
        // characters take 255 bytes, 255 take 258, and 0xFFFE take 65541.
        const size_t prefix = n < 255 ? 1 : n < 0xFFFE ? 3 : 7;
        EXPECT_EQ(o.GetBytes().size(), n + prefix) << n;
        std::vector<uint8_t> name = o.GetBytes();
        EXPECT_EQ(ReadBytes(BitmapNamed(name)).geometry.bitmaps.at(0).name.size(), n);
    }
}

TEST(PyroFileReader, RecordSizesFollowTheLayout) {
    PyroFileWriter w;
    w.WriteCurve(Curve());
    EXPECT_EQ(w.GetOutput().GetBytes().size(), 8u) << "a curve without keys";
    PyroFileWriter one;
    one.WriteCurve(Curve::Constant(1));
    EXPECT_EQ(one.GetOutput().GetBytes().size(), 36u) << "a curve of one key";

    LayerRecord layer = DefaultLayer();
    layer.name = "q";
    PyroFileWriter without;
    without.WriteLayer(layer);
    layer.hasShape = true;
    layer.shapeId = 3;
    PyroFileWriter with;
    with.WriteLayer(layer);
    // The shape id, 4 bytes, is written only when hasShape is set, so the flag has to be read
    // before it is known where the name begins.
    EXPECT_EQ(with.GetOutput().GetBytes().size(), without.GetOutput().GetBytes().size() + 4);
    // Without shape the name follows the flag directly.
    EXPECT_EQ(without.GetOutput().GetBytes()[4], 1);
    EXPECT_EQ(without.GetOutput().GetBytes()[5], 'q');
    EXPECT_EQ(without.GetOutput().GetBytes().size(), 393u + 1) << "the smallest layer and one name byte";

    PyroFileWriter emitter;
    emitter.WriteEmitter(EmitterRecord());
    // Ties the constant to what the writer produces for an empty emitter, so a change of the
    // record has to change both.
    EXPECT_EQ(emitter.GetOutput().GetBytes().size(), size_t(kMinEmitterBytes));
}

TEST(PyroFileReader, OptionBitsBecomeThreeFlags) {
    PyroFileWriter w;
    w.WriteLayer(LayerRecord());
    std::vector<uint8_t> bytes = w.GetOutput().GetBytes();
    const size_t optionAt = 4 + 1 + 4 + 8 + 8;  // has-shape, empty name, flag, two values, two flags
    // All 32 option bits are set, yet only three flags come back: the other bits are dropped
    // without refusal, and GetRemaining shows that the rest of the layer is still read to its end.
    std::memset(bytes.data() + optionAt, 0xFF, 4);
    PyroMemoryIO io(bytes);
    PyroInput input(io);
    const PyroEmitterReader::IdMap none;
    PyroEmitterReader reader(input, none, none);
    LayerRecord layer;
    reader.ReadLayer(layer, 0);
    EXPECT_EQ(layer.options, (std::array<bool, 3>{true, true, true}));
    EXPECT_EQ(input.GetRemaining(), 0u);
}

TEST(PyroFileReader, MaterialWithOnlyASecondMapReadsIt) {
    FileData f;
    f.geometry.bitmaps.push_back({4, "b", {}});
    GeometryMaterial m;
    m.id = 1;
    m.hasSecondMap = true;
    m.secondMap.values = {9, 9, 9, 9, 9};
    m.secondMap.bitmapId = 4;
    f.geometry.materials.push_back(m);
    const FileData read = ReadBytes(PyroFileWriter::Write(f));
    EXPECT_FALSE(read.geometry.materials[0].hasFirstMap);
    // Each map has its own flag; the 9 shows that the values went to the second map although no
    // first one came before it.
    EXPECT_EQ(read.geometry.materials[0].secondMap.values[4], 9u);
}

// Damage that a count or a reference can do is refused before anything is
// made for it; nested sub-emitters stop at 16 levels.
TEST(PyroFileReader, DamagedCountsAndReferencesAreRefused) {
    // levels counts the sub-emitters below the top one. at points into a vector that has had its
    // single push_back, so it stays valid; the finished tree is copied into the file only at the
    // end.
    auto emitterNest = [](int levels) {
        FileData f;
        EmitterRecord e = DefaultEmitter("deep");
        EmitterRecord* at = &e;
        for (int i = 0; i < levels; ++i) {
            at->layers.push_back(DefaultLayer());
            at->layers[0].subEmitters.push_back(DefaultEmitter("sub"));
            at = &at->layers[0].subEmitters[0];
        }
        f.emitters.push_back(e);
        return PyroFileWriter::Write(f);
    };
    auto withGeometry = [](auto change) {
        FileData f = RichFixture();
        change(f);
        return PyroFileWriter::Write(f);
    };
    auto patchedCount = [](int32_t count) {
        std::vector<uint8_t> bytes = PyroFileWriter::Write(FileData());
        std::memcpy(bytes.data() + 8, &count, 4);  // the bitmap count
        return bytes;
    };
    // Limits are tried from both sides: 128 map channels load and 129 do not, 16 levels load and
    // 17 do not. The rows that load also show that such a changed file is otherwise sound, so the
    // refusal comes from the limit.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool loads;
    } cases[] = {
        {"negative count", patchedCount(-1), false},
        {"count past the end", patchedCount(0x7FFFFFFF), false},
        {"map names no bitmap", withGeometry([](FileData& f) { f.geometry.materials[0].secondMap.bitmapId = 8; }),
         false},
        {"object names no material", withGeometry([](FileData& f) { f.geometry.objects[0].materialId = 6; }), false},
        {"mesh reference names no object", withGeometry([](FileData& f) { f.geometry.meshReferences[0].objectId = 1; }),
         false},
        {"face names no vertex", withGeometry([](FileData& f) { f.geometry.objects[0].faces[1][2] = 4; }), false},
        {"texture face names no texture vertex",
         withGeometry([](FileData& f) { f.geometry.objects[0].channels[0].textureFaces[0][0] = -1; }), false},
        {"129 map channels", withGeometry([](FileData& f) { f.geometry.objects[0].channels.resize(129); }), false},
        {"128 map channels", withGeometry([](FileData& f) { f.geometry.objects[0].channels.resize(128); }), true},
        {"mesh choice names no mesh",
         withGeometry([](FileData& f) { f.emitters[0].layers[0].meshes.entries[0].meshReferenceId = 3; }), false},
        {"16 levels of sub-emitters", emitterNest(16), true},
        {"17 levels of sub-emitters", emitterNest(17), false},
    };
    for (const Case& c : cases) EXPECT_EQ(LoadError(c.bytes).empty(), c.loads) << c.what << ": " << LoadError(c.bytes);

    // An object of a type other than 1.
    std::vector<uint8_t> bytes = PyroFileWriter::Write(RichFixture());
    // Type 1 and then id 40, both little-endian, as the object's record begins. Searching for the
    // pair avoids a fixed offset, and the write below changes only the lowest byte of the type.
    const std::vector<uint8_t> typeAndId = {1, 0, 0, 0, 40, 0, 0, 0};
    auto at = std::search(bytes.begin(), bytes.end(), typeAndId.begin(), typeAndId.end());
    ASSERT_NE(at, bytes.end());
    *at = 2;
    EXPECT_EQ(LoadError(bytes), "Unknown geometry object type 2");
}

// Random truncations and byte flips of a rich file: every one is either
// loaded or refused with the kit's error, and a loaded one runs and draws.
TEST(PyroFileReader, TwoThousandDamagedFilesNeverCrash) {
    const std::vector<uint8_t> good = PyroFileWriter::Write(RichFixture());
    std::unique_ptr<IPyroParticleLibrary> library(CreateParticleLibrary(kPyroVersionCode));
    // A device without renderer: pictures are decoded and quads copied, nothing drawn.
    KX::ParticleDevice device(nullptr, nullptr);
    ASSERT_EQ(library->Init(&device), 0);
    // A fixed seed and a generator whose output the standard defines give the same 2000 files on
    // each run, so a failure can be repeated.
    std::mt19937 random(1234);
    int loaded = 0, refused = 0;
    for (int round = 0; round < 2000; ++round) {
        std::vector<uint8_t> bytes = good;
        if (round % 2 == 0) {
            // The new size is 0 to size - 1, so at least one byte is lost; all 1000 truncated
            // files must be refused.
            bytes.resize(random() % bytes.size());
        } else {
            const int flips = 1 + int(random() % 4);
            // One to four single-bit flips; two may hit the same bit and cancel out.
            for (int k = 0; k < flips; ++k) bytes[random() % bytes.size()] ^= uint8_t(1u << (random() % 8));
        }
        try {
            auto file = KX::ParticleTest::LoadBytes(*library, bytes);
            // Counted before the file is run, so an error thrown later would count it as refused
            // too.
            ++loaded;
            file->CreateTextures("damaged");
            for (int e = 0; e < file->GetNumEmitters(); ++e) {
                std::unique_ptr<IPyroParticleEmitter> emitter(file->CreateEmitter(file->GetEmitter(e)->GetName()));
                for (int step = 1; step <= 5; ++step) {
                    emitter->Move(step * 0.05f, 0.05f, float(step), 0.0f, 0.0f, true);
                    emitter->Update(step * 0.05f, 0.05f);
                }
                emitter->Render();
            }
        } catch (const CPyroException&) {
            ++refused;
        }
    }
    // Truncation accounts for 1000 refusals, so more than that means some flipped file was refused
    // too; loaded files can come only from the flips.
    EXPECT_GT(refused, 1000);
    EXPECT_GT(loaded, 0);
}

}  // namespace
