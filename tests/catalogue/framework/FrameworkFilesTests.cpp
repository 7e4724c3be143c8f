/*
 * Exercises file access, path joining and log formatting, mostly at their limits: missing files,
 * short reads, refused names and texts that do not fit. The file tests work in a temporary folder
 * and go through the opener directly or through the path handler, whose requests pass a
 * replaceable hook. The formatting checks need only local buffers.
 */
#include "catalogue/framework/DebugLog.h"
#include "catalogue/framework/FrameworkFiles.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace
{
using namespace Halden::T4M;

std::string pathOf (const juce::File& file)
{
    return file.getFullPathName().toStdString();
}

TEST (FrameworkFiles, OpenReadSeekAndWrite)
{
    vantor::test::TempFolder folder;
    const auto missing = pathOf (folder.file ("missing.bin"));

    // Mode 0 only opens what exists, while mode 1 below creates the file.
    EXPECT_EQ (t4OpenFile (missing.c_str(), 0), nullptr);
    EXPECT_EQ (t4OpenFile (nullptr, 0), nullptr);

    std::unique_ptr<T4File> created (t4OpenFile (missing.c_str(), 1));
    ASSERT_NE (created, nullptr);
    EXPECT_EQ (created->getSize(), 0);

    char bytes[100];
    for (int i = 0; i < 100; ++i)
        bytes[i] = (char) i;
    EXPECT_TRUE (created->write (bytes, 100));
    EXPECT_EQ (created->getPosition(), 100);
    // Destroys the writer before the same path is opened again for reading.
    created.reset();

    std::unique_ptr<T4File> file (t4OpenFile (missing.c_str(), 0));
    ASSERT_NE (file, nullptr);
    EXPECT_EQ (file->getSize(), 100);

    char buffer[100] {};
    EXPECT_EQ (file->read (buffer, 64), 64);
    // 100 bytes less the 64 already read leaves 36, so this read comes back short. The last byte
    // lands at index 35 and holds 64 + 35 = 99.
    EXPECT_EQ (file->read (buffer, 64), 36);
    EXPECT_EQ (buffer[35], 99);
    EXPECT_EQ (file->read (buffer, 64), 0);

    EXPECT_TRUE (file->seek (50));
    EXPECT_EQ (file->read (buffer, 100), 50);
    EXPECT_EQ (buffer[0], 50);

    EXPECT_FALSE (file->seek (-5));
    // The failed seek still moves the position to the requested value.
    EXPECT_EQ (file->getPosition(), -5);
    EXPECT_EQ (file->read (nullptr, 10), 0);
    EXPECT_EQ (file->read (buffer, -10), 0);
}

TEST (FrameworkFiles, PathHandlerOpensReadOnlyThroughTheHook)
{
    vantor::test::TempFolder folder;
    const auto path = pathOf (folder.file ("data.bin"));
    ASSERT_TRUE (folder.file ("data.bin").replaceWithText ("abc"));

    std::unique_ptr<T4PathHandler> handler (t4PathHandlerFactoryHook.load()());
    EXPECT_FALSE (handler->reservedQuery());
    EXPECT_EQ (handler->reservedPointer(), nullptr);

    std::unique_ptr<T4File> file (handler->openFile (path.c_str()));
    ASSERT_NE (file, nullptr);
    EXPECT_EQ (file->getSize(), 3);

    // A replaced opener sees every request, with the read-only mode.
    static int lastMode = -1;
    // The lambda must capture nothing to convert to a plain function pointer, which is why
    // lastMode is static. The exchange hands back the previous opener for restoring.
    const auto previous = t4FileOpenerHook.exchange (
        [] (const char*, int forWriting) -> T4File*
        {
            lastMode = forWriting;
            return nullptr;
        });
    EXPECT_EQ (handler->openFile (path.c_str()), nullptr);
    EXPECT_EQ (lastMode, 0);
    // The hook is global, so without this later file requests would still reach the lambda and get
    // null. The checks above are EXPECTs, so a failing one does not skip this line.
    t4FileOpenerHook = previous;
}

TEST (FrameworkFiles, JoiningKeepsNamesInsideTheFolder)
{
    // An empty result means the name was refused. Only whole segments of "." or ".." count, so
    // "file..txt" and "..." pass, while "sub/./file" is refused although it stays inside the
    // folder. Empty segments are refused too, which covers a leading, doubled or trailing slash.
    const std::pair<const char*, const char*> cases[] {
        { "file.txt", "/base/file.txt" },
        { "sub/file.txt", "/base/sub/file.txt" },
        { "file..txt", "/base/file..txt" },
        { "...", "/base/..." },
        { "", "" },
        { "..", "" },
        { ".", "" },
        { "../secret", "" },
        { "sub/../../secret", "" },
        { "sub/./file", "" },
        { "/etc/passwd", "" },
        { "sub//file", "" },
        { "sub/", "" },
        { "..\\secret", "" },
        { "C:secret", "" },
        { "line\nbreak", "" },
    };

    for (const auto& [name, expected] : cases)
    {
        SCOPED_TRACE (name);
        EXPECT_EQ (t4JoinPath ("/base", name), expected);
    }

    EXPECT_EQ (t4JoinPath ("/base/", "file"), "/base/file");
    // A zero byte in the base is kept and counted: 3 + 1 for the slash + 4 = 8. In the name, the
    // same byte leads to refusal.
    EXPECT_EQ (t4JoinPath (std::string_view ("a\0b", 3), "file").size(), 8u);
    EXPECT_EQ (t4JoinPath ("/base", std::string_view ("a\0b", 3)), "");
}

TEST (DebugLog, LinesAreBoundedAndTerminated)
{
    char line[t4LogLineCapacity];

    t4FormatLogLine (line, "hello");
    EXPECT_STREQ (line, "[T4] hello\n");

    t4FormatLogLine (line, nullptr);
    EXPECT_STREQ (line, "[T4] \n");

    const std::string longText (2000, 'x');
    t4FormatLogLine (line, longText.c_str());
    // The 5 characters of the prefix plus 1023 of text; a text cut at this limit leaves no newline
    // at the end.
    EXPECT_EQ (std::strlen (line), 1028u);
    EXPECT_EQ (std::string (line + 5), std::string (1023, 'x'));

    char small[8];
    EXPECT_EQ (t4FormatText (small, sizeof (small), "%s", "1234567"), 7);
    // Seven characters and the terminator fill the 8 bytes. One more returns -1, yet the buffer
    // still holds the first seven, terminated.
    EXPECT_EQ (t4FormatText (small, sizeof (small), "%s", "12345678"), -1);
    EXPECT_STREQ (small, "1234567");
    EXPECT_EQ (t4FormatText (small, 0, "%s", "x"), -1);
    EXPECT_EQ (t4FormatText (small, sizeof (small), nullptr), -1);

    // Goes to the platform's debug output; nothing to observe but that it returns.
    t4LogHook.load() ("framework log check");
}
} // namespace
