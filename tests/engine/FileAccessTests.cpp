// The engine's file classes: the stdio file, PosixFileIO and the content-folder file and factory.
#include "engine/MorrowFile_stdio.h"
#include "engine/PosixFileIO.h"
#include "engine/QRXMorrowFile.h"
#include "tests/engine/ContentFixture.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace vantor::test;

namespace
{
class FixedFolder final : public ContentFolderProvider
{
public:
    explicit FixedFolder (std::string f) : folder (std::move (f)) {}
    std::string contentFolder() const override { return folder; }

private:
    std::string folder;
};

// Bytes up to the terminator, which is not included, so that a file's size equals the number of
// characters shown.
Bytes textBytes (const char* text)
{
    return Bytes (text, text + std::strlen (text));
}
} // namespace

TEST (EngineFiles, StdioFileReadsByPositionAndCountsAnEmptyFileAsClosed)
{
    TempFolder folder;
    // The file exists but holds no bytes, and still reports as not open, so a caller cannot tell
    // it from a missing one by isOpen alone.
    MorrowFile_stdio empty (writeFile (folder, "empty", {}), "rb");
    EXPECT_FALSE (empty.isOpen());

    MorrowFile_stdio missing (folder.file ("none").getFullPathName().toStdString(), "rb");
    EXPECT_FALSE (missing.isOpen());
    char buffer[8] = {};
    // Reads on an object that never opened report 0 bytes or false, so callers can go by the
    // result alone.
    EXPECT_EQ (missing.read (buffer, 4), 0u);
    EXPECT_EQ (missing.readAt (0, buffer, 4), 0u);
    EXPECT_FALSE (missing.readLine (buffer, sizeof (buffer)));

    MorrowFile_stdio file (writeFile (folder, "data", textBytes ("line one\nline two\n")), "rb");
    ASSERT_TRUE (file.isOpen());
    EXPECT_EQ (file.size(), 18);
    // "line " takes offsets 0 to 4, so three bytes from offset 5 are "one".
    EXPECT_EQ (file.readAt (5, buffer, 3), 3u);
    EXPECT_EQ (std::string (buffer, 3), "one");
    char line[32];
    ASSERT_TRUE (file.readLine (line, sizeof (line))); // the position was not moved by readAt
    EXPECT_STREQ (line, "line one\n");
    ASSERT_TRUE (file.seek (14));
    // Offset 14 of 18 leaves 4 bytes: a request for 8 returns those 4, a short count rather than a
    // failure.
    EXPECT_EQ (file.read (buffer, 8), 4u);
    EXPECT_EQ (file.readAt (16, buffer, 8), 2u);
    EXPECT_FALSE (file.seek (-1));
}

TEST (EngineFiles, QrxFileOfAMissingPathOpensNothing)
{
    TempFolder folder;
    for (const std::string& path : { std::string(), folder.file ("none").getFullPathName().toStdString(),
                                     folder.path().getFullPathName().toStdString() })
    {
        QRXMorrowFile file (path, "rb");
        char buffer[8];
        EXPECT_FALSE (file.isOpen()) << path;
        EXPECT_EQ (file.size(), 0);
        EXPECT_EQ (file.read (buffer, 4), 0u);
        EXPECT_FALSE (file.readLine (buffer, sizeof (buffer)));
        EXPECT_FALSE (file.seek (0));
    }
    // This file exists, so it is the mode that is refused.
    QRXMorrowFile wrongMode (writeFile (folder, "data", textBytes ("abc")), "w");
    EXPECT_FALSE (wrongMode.isOpen());
}

TEST (EngineFiles, QrxFileReadsWholeCountsOnlyAndTextModeHasNoSize)
{
    TempFolder folder;
    const auto path = writeFile (folder, "data", textBytes ("first\r\nsecond\r\n"));

    QRXMorrowFile binary (path, "rb");
    ASSERT_TRUE (binary.isOpen());
    // "first" and its line end take 7 bytes, "second" and its line end 8, which puts "second" at
    // offset 7.
    EXPECT_EQ (binary.size(), 15);
    char buffer[32];
    EXPECT_EQ (binary.read (buffer, 5), 5u);
    // 10 bytes are left, yet asking for 100 gives 0 and not 10: unlike the stdio file, a count
    // that does not fit is refused whole.
    EXPECT_EQ (binary.read (buffer, 100), 0u); // past the end
    EXPECT_EQ (binary.readAt (7, buffer, 6), 6u);
    EXPECT_EQ (std::string (buffer, 6), "second");
    EXPECT_EQ (binary.readAt (10, buffer, 6), 0u);

    QRXMorrowFile text (path, "r");
    ASSERT_TRUE (text.isOpen());
    EXPECT_EQ (text.size(), -1);

    // The factory always opens in binary mode, so line reads keep their carriage returns.
    QRXMorrowFileFactory factory;
    auto viaFactory = factory.open (path, "r");
    ASSERT_TRUE (viaFactory->isOpen());
    EXPECT_EQ (viaFactory->size(), 15);
    ASSERT_TRUE (viaFactory->readLine (buffer, sizeof (buffer)));
    EXPECT_STREQ (buffer, "first\r\n");
}

TEST (EngineFiles, QrxFactoryWithAContentFolderOpensOnlyFilesInsideIt)
{
    TempFolder folder;
    folder.file ("content").createDirectory();
    const auto inside = writeFile (folder, "content/item.phr", textBytes ("inside"));
    // Both files exist, so a refusal below can come only from where the path lies.
    const auto outside = writeFile (folder, "secret.phr", textBytes ("outside"));
    const auto contentFolder = folder.file ("content").getFullPathName().toStdString();

    const FixedFolder provider (contentFolder);
    QRXMorrowFileFactory factory (&provider);
    EXPECT_TRUE (factory.open (inside, "rb")->isOpen());
    EXPECT_FALSE (factory.open (outside, "rb")->isOpen());
    // This path starts with the content folder's own text but leads out of it, so comparing the
    // beginnings of the strings would not be enough.
    EXPECT_FALSE (factory.open (contentFolder + "/../secret.phr", "rb")->isOpen());
    EXPECT_FALSE (factory.open (contentFolder, "rb")->isOpen());

    const FixedFolder none ("");
    QRXMorrowFileFactory closed (&none);
    EXPECT_FALSE (closed.open (inside, "rb")->isOpen());
}

TEST (EngineFiles, PosixFileIoReportsEveryFailure)
{
    TempFolder folder;
    PosixFileIO file;
    char buffer[8];
    EXPECT_EQ (file.read (buffer, 1).code, StatusResult::E_FAIL);
    EXPECT_EQ (file.read (buffer, 1).message, "File Not Opened");

    // The two ways to open differ in the code they report for the same missing file: E_FAIL from
    // openBinary, E_ACCESSDENIED from FOpen.
    const auto missing = file.openBinary (folder.file ("none").getFullPathName().toStdString(), "rb");
    EXPECT_EQ (missing.code, StatusResult::E_FAIL);
    EXPECT_EQ (missing.message, "Error Opening File");
    EXPECT_EQ (file.FOpen (folder.file ("none").getFullPathName().toStdString(), "rb").code,
               StatusResult::E_ACCESSDENIED);

    const auto path = writeFile (folder, "data", textBytes ("abcd"));
    ASSERT_TRUE (file.openBinary (path, "rb").ok());
    EXPECT_EQ (file.size(), 4);
    // A second open is refused and leaves the first in place: the reads that follow still work on
    // the file opened before.
    const auto again = file.FOpen (path, "rb");
    EXPECT_EQ (again.code, StatusResult::E_FAIL);
    EXPECT_EQ (again.message, "File Already Opened");
    EXPECT_TRUE (file.read (buffer, 3).ok());
    // One of the 4 bytes is left, so asking for 3 is reported as the end of the file and not as
    // success with a short count.
    EXPECT_EQ (file.read (buffer, 3).code, StatusResult::endOfFile);
    EXPECT_EQ (file.readLine (buffer, sizeof (buffer)).message, "Error Reading Line");
    file.close();
    EXPECT_FALSE (file.isOpen());
}
