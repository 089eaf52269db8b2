/*
 * Tests the path helpers, text-file splitting and atomic writing, the little-endian binary reader
 * and writer, and child-process launching. Each test that touches the disk works in its own folder
 * from MakeTestFolder. The text-file test writes through TTextFileWriter and WriteFileAtomic, then
 * reads back with ReadFileBytes and ReadTextLines. The binary tests feed the writer's buffer
 * straight into a TBinaryReader and check every field in the order it was written.
 */
#include "platform/Files.h"
#include "platform/BinaryIo.h"
#include "platform/Cp1251.h"
#include "platform/Process.h"

#include "platform/testing/TestFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>

#include <fstream>

using namespace arv;

// Both '\' and '/' end a path part. An extension is taken only from the last part, so
// "/home/x.y/abc" has none even though its folder name holds a dot.
TEST(Paths, BothSeparatorsCount) {
    EXPECT_EQ("C:\\mine\\", ExtractFilePath("C:\\mine\\a.grh"));
    EXPECT_EQ("a.grh", ExtractFileName("C:\\mine\\a.grh"));
    EXPECT_EQ("a.grh", ExtractFileName("/home/x/a.grh"));
    EXPECT_EQ(".grh", ExtractFileExt("/home/x.y/a.grh"));
    EXPECT_EQ("", ExtractFileExt("/home/x.y/abc"));
    EXPECT_EQ("/home/x.y/abc.dan", ChangeFileExt("/home/x.y/abc", ".dan"));
    EXPECT_EQ("C:\\m\\a.dan", ChangeFileExt("C:\\m\\a.grh", ".dan"));
    // An empty new extension strips the old one.
    EXPECT_EQ("a", ChangeFileExt("a.grh", ""));
    EXPECT_EQ("/home/x", ExtractFileDir("/home/x/a"));
    EXPECT_EQ("dir/", IncludeTrailingPathDelimiter("dir"));
    EXPECT_EQ("img/fire.bmp", NormalizeSeparators("img\\fire.bmp"));
}

TEST(Paths, LookUpWithoutLetterCase) {
    auto dir = test::MakeTestFolder();
    std::filesystem::create_directories(dir / "IMG");
    std::ofstream(dir / "IMG" / "Fire.BMP") << "x";
    std::ofstream(dir / "Kestrum.ini") << "x";
    std::string d = FromNativePath(dir);
    // Each part of the relative name is matched without letter case and may use either separator.
    // The result is the name as it is on disk, joined with '/'. A name that matches nothing gives
    // "".
    EXPECT_EQ(d + "/IMG/Fire.BMP", FindFileNoCase(d, "img\\fire.bmp"));
    EXPECT_EQ(d + "/Kestrum.ini", FindFileNoCase(d, "KESTRUM.INI"));
    EXPECT_EQ("", FindFileNoCase(d, "img/none.bmp"));
    std::ofstream(dir / "IMG" / "a.bmp") << "x";
    std::ofstream(dir / "IMG" / "B.bmp") << "x";
    std::ofstream(dir / "IMG" / "c.uo") << "x";
    // The extension is compared without case, so "c.uo" is left out. The expected order a, B, Fire
    // ignores case; plain byte order would put "B.bmp" and "Fire.BMP" before "a.bmp".
    auto list = ListFilesWithExt(d + "/IMG", ".BMP");
    ASSERT_EQ(3u, list.size());
    EXPECT_EQ(d + "/IMG/a.bmp", list[0]);
    EXPECT_EQ(d + "/IMG/B.bmp", list[1]);
    EXPECT_EQ(d + "/IMG/Fire.BMP", list[2]);

    // The program folder is process-wide, so the old one is put back for later tests.
    // SetProgramDir adds the trailing '/'. ProgramFile still gives the plain join for a name that
    // matches no file, as "rvust.txt" shows.
    std::string old = ProgramDir();
    SetProgramDir(d);
    EXPECT_EQ(d + "/", ProgramDir());
    EXPECT_EQ(d + "/IMG/Fire.BMP", ProgramFile("img/FIRE.bmp"));
    EXPECT_EQ(d + "/rvust.txt", ProgramFile("rvust.txt"));
    SetProgramDir(old);
}

TEST(Paths, CyrillicNamesReachTheFileSystem) {
    auto dir = test::MakeTestFolder();
    // Ru gives CP1251 bytes. The file must still land under its UTF-8 name, as the u8 path check
    // shows, and the case-free lookup must fold Cyrillic letters as well ("шахта" finds "Шахта").
    std::string name = FromNativePath(dir) + "/" + Ru("Шахта.txt");
    ASSERT_TRUE(WriteFileAtomic(name, "abc"));
    EXPECT_TRUE(std::filesystem::exists(dir / std::filesystem::path(u8"Шахта.txt")));
    EXPECT_TRUE(FileExists(name));
    EXPECT_EQ(FromNativePath(dir) + "/" + Ru("Шахта.txt"),
              FindFileNoCase(FromNativePath(dir), Ru("шахта.TXT")));
}

TEST(TextFiles, LinesEndAtEveryCarriageReturnOrLineFeed) {
    // LF CR counts as one line end, so "b\n\r\nc" gives "b", then an empty line, then "c".
    EXPECT_EQ((std::vector<std::string>{"a", "b", "", "c"}), SplitLines("a\r\nb\n\r\nc"));
    // A line end at the very end of the text adds no empty last line.
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), SplitLines("a\r\nb\r\n"));
    // A lone CR ends its line; LF CR is one line end, as CR LF is.
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), SplitLines("a\rb"));
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), SplitLines("a\n\rb\n\rc\n\r"));
    EXPECT_EQ((std::vector<std::string>{"", ";"}), SplitLines("\r;"));
    // CRs not followed by LF each end a line, so two of them leave an empty line between "a" and
    // "b".
    EXPECT_EQ((std::vector<std::string>{"a", "", "b"}), SplitLines("a\r\rb"));
    // A run of CRs before LF is one line end: a file converted twice.
    EXPECT_EQ((std::vector<std::string>{"a", "b", "", "c"}), SplitLines("a\r\r\nb\r\n\r\r\nc"));
    // With the second argument true, the text stops at the Ctrl-Z byte (0x1A) and everything after
    // it is dropped.
    EXPECT_EQ((std::vector<std::string>{"a"}), SplitLines("a\r\n\x1A garbage", true));
    // Empty text gives no lines, not one empty line.
    EXPECT_TRUE(SplitLines("").empty());
}

TEST(TextFiles, AtomicWriteReplacesWholeOrNothing) {
    auto dir = test::MakeTestFolder();
    std::string name = FromNativePath(dir) + "/data.txt";
    // The writer collects lines and touches the file only on Commit. Each line is ended with CR
    // LF, as the byte check below shows.
    TTextFileWriter w(name);
    w.WriteLine(Ru("Строка"));
    w.WriteLine("2");
    ASSERT_TRUE(w.Commit());
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(name, bytes));
    EXPECT_EQ(Ru("Строка") + "\r\n2\r\n", bytes);
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadTextLines(name, lines));
    EXPECT_EQ(2u, lines.size());
    // A failed write leaves the old file and no temporary behind.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_read |
                                          std::filesystem::perms::owner_exec);
    std::string err;
    bool wrote = WriteFileAtomic(name, "new", &err);
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
    if (!wrote) { // root may write anyway
        EXPECT_FALSE(err.empty());
        ASSERT_TRUE(ReadFileBytes(name, bytes));
        EXPECT_EQ(Ru("Строка") + "\r\n2\r\n", bytes);
    }
    EXPECT_FALSE(WriteFileAtomic("/nonexistent-folder/x", "a"));
    // Why, in Russian (CP1251) whatever the locale's language and encoding.
    std::setlocale(LC_ALL, "ru_RU.UTF-8");
    // The expected text keeps the error number and an English description even under a Russian
    // UTF-8 locale. The locale is set back to "C" so later tests are not affected.
    EXPECT_EQ(Ru("системная ошибка 131 (State not recoverable)"), SystemErrorText(ENOTRECOVERABLE));
    std::setlocale(LC_ALL, "C");
    // A folder given for a file is no file to read.
    EXPECT_FALSE(ReadFileBytes(FromNativePath(dir), bytes));
    // Only data.txt is left in the folder, so none of the writes above left a temporary file
    // behind.
    EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(dir), {}));
}

TEST(BinaryIo, LittleEndianFieldsRoundTrip) {
    TBinaryWriter w;
    w.U8(0xAB);
    w.I16(-2);
    w.U32(0x12345678);
    w.I64(-5);
    w.F64(2.5);
    w.F32(1.5f);
    // The text is padded with zero bytes up to the fixed length of 6.
    w.FixedText("G878", 6);
    // A placeholder is written and filled in afterwards. PatchU32 overwrites it in place, so the
    // buffer's size does not change.
    size_t sizePos = w.Size();
    w.U32(0);
    w.PatchU32(sizePos, 77);
    // U8 fills byte 0 and I16 fills bytes 1 and 2, so the U32 starts at byte 3. Being
    // little-endian, that byte is the low byte, 0x78.
    EXPECT_EQ('\x78', w.Data()[3]);
    TBinaryReader r(w.Data());
    EXPECT_EQ(0xAB, r.U8());
    EXPECT_EQ(-2, r.I16());
    EXPECT_EQ(0x12345678u, r.U32());
    EXPECT_EQ(-5, r.I64());
    EXPECT_EQ(2.5, r.F64());
    EXPECT_EQ(1.5f, r.F32());
    EXPECT_EQ(std::string("G878\0\0", 6), r.Bytes(6));
    EXPECT_EQ(77u, r.U32());
    EXPECT_TRUE(r.AtEnd());
    EXPECT_FALSE(r.Failed());
}

TEST(BinaryIo, ReadingPastTheEndIsReportedNotUndefined) {
    std::string bytes("\x01\x02\x03", 3);
    TBinaryReader r(bytes);
    // The bytes 01 02 read little-endian give 0x0201.
    EXPECT_EQ(0x0201, r.U16());
    EXPECT_EQ(0u, r.U32()); // one byte left: fails, reads zero
    EXPECT_TRUE(r.Failed());
    EXPECT_EQ(2u, r.FailurePosition());
    EXPECT_EQ(0, r.U8()); // sticky
    TBinaryReader r2(bytes);
    EXPECT_FALSE(r2.Has(4));
    // Bytes refuses a length longer than what remains, so a bad length stored in a file cannot
    // trigger a huge allocation.
    EXPECT_EQ("", r2.Bytes(size_t(-1))); // a huge length read from a file allocates nothing
    EXPECT_TRUE(r2.Failed());
    TBinaryReader r3(bytes);
    EXPECT_FALSE(r3.Seek(4));
    EXPECT_TRUE(r3.Failed());
    TBinaryReader r4(bytes);
    // Skipping up to exactly the end succeeds; one byte further fails.
    EXPECT_TRUE(r4.Skip(3));
    EXPECT_TRUE(r4.AtEnd());
    EXPECT_FALSE(r4.Skip(1));
}

TEST(Process, RunsWaitsAndReportsMissingPrograms) {
    int code = -1;
    // The timeout is in milliseconds and the exit code comes back through the out parameter.
    // "sleep 5" cannot finish within 50 ms, so it reports TimedOut. The optional last argument is
    // the working folder, which is why out.txt appears in the test folder.
    EXPECT_EQ(TRunResult::Finished, RunAndWait("sh", {"-c", "exit 3"}, 5000, code));
    EXPECT_EQ(3, code);
    EXPECT_EQ(TRunResult::TimedOut, RunAndWait("sleep", {"5"}, 50, code));
    EXPECT_EQ(TRunResult::NotStarted, RunAndWait("/nonexistent/program", {}, 1000, code));
    EXPECT_FALSE(StartDetached("/nonexistent/program", {}));
    auto dir = test::MakeTestFolder();
    EXPECT_EQ(TRunResult::Finished,
              RunAndWait("sh", {"-c", "echo x > out.txt"}, 5000, code, FromNativePath(dir)));
    EXPECT_TRUE(std::filesystem::exists(dir / "out.txt"));
}
