/*
 * Opens files through a real archive manager and checks their mode, size, position and content.
 * The tests write loose files or a pack into a temporary folder, mount them and open entries by
 * name; the latest mount is asked first, so a pack mounted after the work folder hides loose files
 * of the same name. Stored pack entries are read in place, compressed ones become memory files at
 * open, and loose files stay on disk until LoadIntoMemory. The whole-file LZMA tests also add a
 * row to the manager's archive list before opening, which makes a loose file decode at load.
 */
#include "engine/io/ArchiveFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/io/Archive.h"
#include "engine/io/ArchiveManager.h"
#include "engine/io/ArchiveScramble.h"
#include "tests/engine/io/ArchiveTestSupport.h"
#include "tools/packwriter/PackWriter.h"

namespace {

using archive_test::Bytes;
using archive_test::LogCapture;
using archive_test::RawPack;
using archive_test::TempFolder;
using archive_test::ToBytes;
using archive_test::ToText;
using archive_test::WriteFile;
using KX::ArchiveFile;
using KX::utf8string;
using packwriter::PackMethod;
using packwriter::PackWriter;

// Reads from the current position and trims the string to what Read returned; with an element size
// of 1 that count is in bytes. The default limit of 1048576 is larger than the content used here,
// so the length of the result shows where the file itself ended.
std::string ReadRest(ArchiveFile& file, size_t most = 1 << 20) {
    std::string text(most, '\0');
    text.resize(file.Read(text.data(), 1, most));
    return text;
}

// Gives the same lowercase text on every run. The i / 97 term shifts the letters every 97 bytes,
// so the text compresses well without being one short repeat: byte 1 is 31 % 26 = 5, 'f', and byte
// 97 is (3007 + 1) % 26 = 18, 's', where it would be 'r' without the shift.
Bytes Text(size_t size) {
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>('a' + (i * 31 + i / 97) % 26);
    return bytes;
}

class ArchiveFileTest : public ::testing::Test {
protected:
    // Mounts the loose folder "<tmp>/work" and, when given, a pack in front of it.
    void MountPack(const Bytes& pack) {
        WriteFile(m_Folder / "main.dat", pack);
        // A fatal assertion leaves only the function it stands in, so after a failed mount this
        // helper returns but the test body runs on.
        ASSERT_TRUE(m_Manager.AddArchive("main", utf8string(m_Folder / "main.dat")));
    }
    void MountWork() { ASSERT_TRUE(m_Manager.AddArchive("work", utf8string(m_Folder / "work"))); }
    // Returns a value, so it has to use EXPECT: the ASSERT macros contain a plain return and
    // compile only in void functions.
    Bytes BuildPack(PackWriter& writer) {
        Bytes pack;
        std::string error;
        EXPECT_TRUE(writer.Build(&pack, &error)) << error;
        return pack;
    }

    // Declared before the manager, so it is destroyed after it and the folder outlives the
    // archives mounted from it.
    TempFolder m_Folder;
    KX::ArchiveManager m_Manager;
};

// Seeks clamp to the content in every mode; reads of a pack entry stop at it.
TEST_F(ArchiveFileTest, SeeksClampAndPackReadsStopAtTheEntryInEveryMode) {
    WriteFile(m_Folder / "work/four.bin", "abcd");
    MountWork();
    PackWriter writer;
    writer.Add("four.raw", ToBytes("wxyz"), PackMethod::Raw);
    writer.Add("four.zlib", Bytes(4, 'q'), PackMethod::Zlib);  // grows: stays compressed
    writer.Add("eight.raw", ToBytes("01234567"), PackMethod::Raw);
    // Gives the pack more content than eight.raw, so that the short reads below show the entry's
    // own bound and not just a lack of further data.
    writer.Add("after.raw", ToBytes("NEXT"), PackMethod::Raw);
    MountPack(BuildPack(writer));

    for (const char* name : {"four.bin", "four.raw", "four.zlib"}) {
        auto file = m_Manager.OpenFile(name);
        ASSERT_TRUE(file) << name;
        // Each seek starts from the one before: 4 - 10 clamps to 0, 100 clamps to the end at 4,
        // and 4 - 3 gives 1, which the unknown origin then leaves alone.
        EXPECT_EQ(file->Seek(-10, ArchiveFile::kSeekEnd), 0u) << name;
        EXPECT_EQ(file->Seek(100, ArchiveFile::kSeekStart), 4u) << name;
        EXPECT_EQ(file->Seek(-3, ArchiveFile::kSeekCurrent), 1u) << name;
        EXPECT_EQ(file->Seek(5, 7), 1u) << name;  // unknown origin: unchanged
        EXPECT_EQ(file->GetSize(), 4u) << name;
    }
    // A zlib stream has a 2-byte header and a 4-byte checksum, so four bytes of content cannot fit
    // in four stored bytes. The sizes differ, and the entry is decoded into memory.
    EXPECT_EQ(m_Manager.OpenFile("four.zlib")->GetMode(), ArchiveFile::kMemory);

    auto eight = m_Manager.OpenFile("eight.raw");
    ASSERT_TRUE(eight);
    EXPECT_EQ(eight->GetMode(), ArchiveFile::kPack);
    eight->Seek(6, ArchiveFile::kSeekStart);
    char buffer[10];
    // From position 6 of 8 two bytes are left, however many are asked for.
    EXPECT_EQ(eight->Read(buffer, 1, 10), 2u);
    EXPECT_EQ(std::string(buffer, 2), "67");
    EXPECT_EQ(eight->Read(buffer, 1, 10), 0u);
    eight->Seek(1, ArchiveFile::kSeekStart);
    // Seven bytes are left from position 1, which makes two elements of 3. The position moves by
    // those 6 bytes to 7, and the odd last byte stays unread.
    EXPECT_EQ(eight->Read(buffer, 3, 3), 2u);  // whole elements only
    EXPECT_EQ(eight->GetPosition(), 7u);
}

TEST_F(ArchiveFileTest, EntriesWithEqualOrZeroUnpackedSizeAreReadAsStoredWhateverTheirKind) {
    RawPack raw;
    const uint32_t a = raw.Data("plain-a");
    const uint32_t b = raw.Data("plain-b");
    // The arguments after the name are where the data lies, its stored size, its unpacked size and
    // the kind. Both rows carry the kind of a compressed entry over plain bytes, so they can only
    // be read if equal sizes (7 and 7) or an unpacked size of 0 are tested before the kind.
    raw.File("equal", a, 7, 7, 2).File("zero", b, 7, 0, 4).End();
    MountPack(raw.Build());
    for (const auto& [name, content] : {std::pair{"equal", "plain-a"}, {"zero", "plain-b"}}) {
        auto file = m_Manager.OpenFile(name);
        ASSERT_TRUE(file) << name;
        EXPECT_EQ(file->GetMode(), ArchiveFile::kPack);
        EXPECT_EQ(ReadRest(*file), content);
    }
}

TEST_F(ArchiveFileTest, CompressedEntriesBecomeMemoryFilesWithIdenticalContent) {
    const Bytes content = Text(300000);
    PackWriter writer;
    writer.Add("t.brotli", content, PackMethod::Brotli);
    writer.Add("t.lzma", content, PackMethod::Lzma);
    writer.Add("t.zlib", content, PackMethod::Zlib);
    MountPack(BuildPack(writer));
    for (const char* name : {"t.brotli", "t.lzma", "t.zlib"}) {
        auto file = m_Manager.OpenFile(name);
        ASSERT_TRUE(file) << name;
        EXPECT_EQ(file->GetMode(), ArchiveFile::kMemory);
        EXPECT_EQ(file->GetSize(), content.size());
        ASSERT_NE(file->GetMemory(), nullptr);
        EXPECT_EQ(std::memcmp(file->GetMemory(), content.data(), content.size()), 0) << name;
        // The decoded content is already in memory, so loading hands back the same buffer and
        // pointers taken earlier still hold.
        EXPECT_EQ(file->LoadIntoMemory(), file->GetMemory());
        file->Seek(-5, ArchiveFile::kSeekEnd);
        EXPECT_EQ(ReadRest(*file), ToText(content.data() + content.size() - 5, 5));
    }
}

// A decode that fails is never content: the entry is refused when opened, and
// the decoder is only given the bytes that were actually read.
TEST_F(ArchiveFileTest, EntriesThatDoNotDecodeAreRefusedAtOpen) {
    const Bytes content = Text(5000);
    Bytes zlib;
    ASSERT_TRUE(PackWriter::CompressZlib(content, 9, &zlib));
    Bytes damaged = zlib;
    // Flipping two bytes in the middle leaves the header and the trailer of the stream as they
    // were, so the failure has to come from the compressed data or its checksum.
    damaged[damaged.size() / 2] ^= 0xFF;
    damaged[damaged.size() / 2 + 1] ^= 0xFF;

    RawPack raw;
    const uint32_t good = raw.Data(zlib);
    const uint32_t bad = raw.Data(damaged);
    const uint32_t odd = raw.Data(zlib);
    const uint32_t size = static_cast<uint32_t>(zlib.size());
    // The rows good, short and brotli share the same intact bytes, so their different outcomes
    // come from the row alone: the promised size or the kind.
    raw.File("good", good, size, 5000, 4)
        .File("damaged", bad, size, 5000, 4)
        .File("short", good, size, 6000, 4)   // promises more than the stream holds
        .File("brotli", good, size, 5000, 1)  // zlib bytes labelled Brotli
        .File("unknown", odd, size, 5000, 3)  // no such kind
        .End();
    WriteFile(m_Folder / "work/damaged", "loose fallback");
    MountWork();
    MountPack(raw.Build());

    LogCapture log;
    EXPECT_TRUE(m_Manager.OpenFile("good"));
    for (const char* name : {"damaged", "short", "brotli", "unknown"}) {
        // Asks the pack itself, which was mounted last and so stands first. Through the manager,
        // the loose copy of "damaged" would answer and hide the refusal.
        EXPECT_FALSE(m_Manager.GetArchives()[0]->OpenFile(name)) << name;
    }
    EXPECT_TRUE(log.Contains("does not decode"));
    EXPECT_TRUE(log.Contains("is damaged and is not opened"));
    // The manager goes on to the next archive, as for any file it cannot open.
    auto fallback = m_Manager.OpenFile("damaged");
    ASSERT_TRUE(fallback);
    EXPECT_EQ(ReadRest(*fallback), "loose fallback");
}

TEST_F(ArchiveFileTest, PackCutShortAfterMountingRefusesTheEntryItCut) {
    const Bytes content = Text(40000);
    PackWriter writer;
    writer.Add("big.lzma", content, PackMethod::Lzma);
    const Bytes pack = BuildPack(writer);
    MountPack(pack);
    // The pack on disk loses its last bytes while mounted.
    WriteFile(m_Folder / "main.dat", Bytes(pack.begin(), pack.end() - 100));
    LogCapture log;
    // The entry was listed when the pack was mounted and still names its full stored size. Fewer
    // bytes now come back, and the decoder cannot finish with them.
    EXPECT_FALSE(m_Manager.OpenFile("big.lzma"));
    EXPECT_TRUE(log.Contains("does not decode"));
}

TEST_F(ArchiveFileTest, LoadIntoMemoryAppendsZeroBytesAndSwitchesToMemory) {
    WriteFile(m_Folder / "work/script.lua", "x = 1");
    MountWork();
    auto file = m_Manager.OpenFile("script.lua");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->GetMode(), ArchiveFile::kDisk);
    EXPECT_NE(file->GetFileHandle(), nullptr);
    EXPECT_EQ(file->GetMemory(), nullptr);
    EXPECT_EQ(file->GetFullPath(), m_Folder / "work/script.lua");
    EXPECT_EQ(ReadRest(*file, 2), "x ");

    const uint8_t* memory = file->LoadIntoMemory();
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(file->GetMode(), ArchiveFile::kMemory);
    EXPECT_EQ(file->GetFileHandle(), nullptr);
    // The five bytes of the script are followed by two zero bytes. The expected string is built
    // with an explicit length of 7, since a bare literal would end at the first zero.
    EXPECT_EQ(ToText(memory, 7), std::string("x = 1\0\0", 7));
    EXPECT_EQ(ReadRest(*file), "= 1");  // the position carries over

    // Closing drops the buffer but keeps the mode, so a later load does not go back to the disk.
    file->Close();
    EXPECT_EQ(file->GetMemory(), nullptr);
    EXPECT_EQ(file->GetMode(), ArchiveFile::kMemory);
    EXPECT_EQ(file->LoadIntoMemory(), nullptr);  // a closed memory file stays empty
}

// Close keeps the position. A read on a closed file returns 0, while even a seek by 0 opens it
// again at the old place, here 5, and reading goes on from there.
TEST_F(ArchiveFileTest, ClosedDiskAndPackFilesReopenOnSeekButNotOnRead) {
    WriteFile(m_Folder / "work/a.txt", "disk content");
    MountWork();
    PackWriter writer;
    writer.Add("b.txt", ToBytes("pack content"), PackMethod::Raw);
    writer.Add("c.txt", ToBytes("other"), PackMethod::Raw);
    MountPack(BuildPack(writer));
    for (const auto& [name, content] : {std::pair{"a.txt", "disk content"}, {"b.txt", "pack content"}}) {
        auto file = m_Manager.OpenFile(name);
        ASSERT_TRUE(file);
        file->Seek(5, ArchiveFile::kSeekStart);
        file->Close();
        char byte;
        EXPECT_EQ(file->Read(&byte, 1, 1), 0u) << name;
        EXPECT_EQ(file->Seek(0, ArchiveFile::kSeekCurrent), 5u) << name;
        EXPECT_EQ(ReadRest(*file), std::string(content).substr(5)) << name;
        file->Close();
        // Loading also reopens a closed file, and it gives the whole content although the position
        // stood at the end.
        ASSERT_NE(file->LoadIntoMemory(), nullptr) << name;
        EXPECT_EQ(ToText(file->GetMemory(), file->GetSize()), content) << name;
    }
}

TEST_F(ArchiveFileTest, UnscrambleWorksOnceOnTheDecodedContent) {
    Bytes scrambled = ToBytes("return 'plain text'");
    KX::ApplyScramble(scrambled.data(), 0, static_cast<int64_t>(scrambled.size()));
    WriteFile(m_Folder / "work/s.lua", scrambled);
    MountWork();
    PackWriter writer;
    // The last argument asks for scrambling. The entry is decoded at open and unscrambled
    // afterwards, so the writer has to scramble before it compresses.
    writer.Add("p.lua", ToBytes("return 'plain text'"), PackMethod::Brotli, true);
    MountPack(BuildPack(writer));

    for (const char* name : {"s.lua", "p.lua"}) {
        auto file = m_Manager.OpenFile(name);
        ASSERT_TRUE(file) << name;
        // Opening does not look into the content; the state stays unknown until Unscramble is
        // called.
        EXPECT_EQ(file->GetScrambleState(), ArchiveFile::kScrambleUnknown);
        EXPECT_TRUE(file->Unscramble()) << name;
        EXPECT_EQ(file->GetScrambleState(), ArchiveFile::kPlain);
        // The loose file was never loaded explicitly: Unscramble brings the content into memory
        // itself.
        EXPECT_EQ(ToText(file->GetMemory(), file->GetSize()), "return 'plain text'") << name;
        // Once the state is plain, a further call reports false and must leave the bytes
        // untouched.
        EXPECT_FALSE(file->Unscramble()) << name;
        EXPECT_EQ(ToText(file->GetMemory(), file->GetSize()), "return 'plain text'") << name;
    }
}

// Puts a whole-file LZMA stream on disk as a loose file. Nothing marks it as compressed until List
// adds its row, which the tests do before they open it.
class ArchiveFileWholeLzmaTest : public ArchiveFileTest {
protected:
    void SetUp() override {
        m_Content = Text(250000);
        ASSERT_TRUE(PackWriter::CompressLzmaWholeFile(m_Content, 6, &m_Packed));
        WriteFile(m_Folder / "work/gfx/tex.pvr", m_Packed);
        MountWork();
    }
    // The key is the path below the mounted folder. The manager keeps the first row for a path, so
    // a second call in the same test would change nothing.
    void List(uint32_t fileSize, uint32_t decompressed) {
        m_Manager.AddArchiveInfo("gfx/tex.pvr", true, fileSize, decompressed, "");
    }

    Bytes m_Content;
    Bytes m_Packed;
};

TEST_F(ArchiveFileWholeLzmaTest, ListedFileDecodesOnLoadAndReadsToItsDecodedEnd) {
    List(static_cast<uint32_t>(m_Packed.size()), static_cast<uint32_t>(m_Content.size()));
    auto file = m_Manager.OpenFile("gfx/tex.pvr");
    ASSERT_TRUE(file);
    // The decoded size comes from the list row and is known before anything has been decoded.
    EXPECT_EQ(file->GetSize(), m_Content.size());
    EXPECT_EQ(file->GetStoredSize(), m_Packed.size());

    LogCapture log;
    const uint8_t* memory = file->LoadIntoMemory();
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(std::memcmp(memory, m_Content.data(), m_Content.size()), 0);
    // Zero bytes follow decoded content too, just as they follow a plain file.
    EXPECT_EQ(memory[m_Content.size()], 0);
    EXPECT_TRUE(log.Contains("Decompressed time"));
    EXPECT_TRUE(log.Contains("SZ_OK"));

    // Reads and seeks are bounded by the decoded length, not the stored one.
    EXPECT_EQ(file->Seek(0, ArchiveFile::kSeekEnd), m_Content.size());
    file->Seek(0, ArchiveFile::kSeekStart);
    EXPECT_EQ(ReadRest(*file).size(), m_Content.size());
}

TEST_F(ArchiveFileWholeLzmaTest, FailedDecodeGivesNoContent) {
    Bytes damaged = m_Packed;
    // Alters 20 bytes well behind the start of the stream, so the properties can still be read and
    // the decode itself fails.
    for (size_t i = 40; i < 60; ++i) damaged[i] ^= 0xA5;
    WriteFile(m_Folder / "work/gfx/tex.pvr", damaged);
    List(static_cast<uint32_t>(damaged.size()), static_cast<uint32_t>(m_Content.size()));
    auto file = m_Manager.OpenFile("gfx/tex.pvr");
    // Opening succeeds because a listed loose file is decoded at load, unlike a compressed pack
    // entry, which is refused at open.
    ASSERT_TRUE(file);
    LogCapture log;
    EXPECT_EQ(file->LoadIntoMemory(), nullptr);
    EXPECT_EQ(file->GetMemory(), nullptr);
    // After the failed load neither unscrambling nor reading may fall back to the compressed
    // bytes.
    EXPECT_FALSE(file->Unscramble());
    char byte;
    EXPECT_EQ(file->Read(&byte, 1, 1), 0u);
    EXPECT_TRUE(log.Contains("SZ_ERROR"));
}

TEST_F(ArchiveFileWholeLzmaTest, ListedSizeLargerThanTheFileDecodesOnlyWhatWasRead) {
    // The list claims more stored bytes than the file has: the decoder gets
    // the real bytes (ASan would see any read past them).
    List(static_cast<uint32_t>(m_Packed.size() + 100000), static_cast<uint32_t>(m_Content.size()));
    auto file = m_Manager.OpenFile("gfx/tex.pvr");
    ASSERT_TRUE(file);
    ASSERT_NE(file->LoadIntoMemory(), nullptr);
    EXPECT_EQ(std::memcmp(file->GetMemory(), m_Content.data(), m_Content.size()), 0);
}

TEST_F(ArchiveFileWholeLzmaTest, TooShortForItsPropertiesFails) {
    WriteFile(m_Folder / "work/gfx/tex.pvr", "abc");
    // The listed size matches the three bytes on disk, so the failure comes from the missing
    // properties and not from a wrong row.
    List(3, 100);
    auto file = m_Manager.OpenFile("gfx/tex.pvr");
    ASSERT_TRUE(file);
    LogCapture log;
    EXPECT_EQ(file->LoadIntoMemory(), nullptr);
    EXPECT_TRUE(log.Contains("SZ_ERROR_INPUT_EOF"));
}

TEST(ArchiveFileWithoutArchiveTest, PlainDiskFileHasNoOwnerAndMeasuresItself) {
    TempFolder folder;
    WriteFile(folder / "loose.txt", "123456");
    FILE* handle = std::fopen((folder / "loose.txt").c_str(), "rb");
    ASSERT_NE(handle, nullptr);
    // The open handle is handed to the file: the test does not fclose it, and Close below ends its
    // use.
    ArchiveFile file(nullptr, utf8string(folder / "loose.txt"), ArchiveFile::kDisk, handle, nullptr);
    EXPECT_EQ(file.GetFullPath(), folder / "loose.txt");
    // No list row exists for this file, so both sizes are measured from the six bytes on disk.
    EXPECT_EQ(file.GetStoredSize(), 6u);
    EXPECT_EQ(file.GetSize(), 6u);
    file.Close();
    // Seeking reopens the file by its path even without an owner; 6 - 2 gives 4, which leaves
    // "56".
    EXPECT_EQ(file.Seek(-2, ArchiveFile::kSeekEnd), 4u);
    EXPECT_EQ(ReadRest(file), "56");
}

}  // namespace
