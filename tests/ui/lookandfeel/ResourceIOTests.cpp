/*
 * Checks the shared reader that loads named files from the Resources folder under REZURA_HOME. A
 * successful read is kept for the life of the process, a failed one throws and leaves no trace,
 * and image names gain the graphics folder and the .png ending on the way. The fixture gives each
 * test a fresh home, but the reader stays the same throughout.
 */
#include "ui/lookandfeel/ResourceIO.h"

#include "tests/support/ScopedEnvironmentVariable.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
struct ResourceIOTest : ::testing::Test
{
    // Keep this above homeVariable, whose initialiser needs the path.
    vantor::test::TempFolder home;
    vantor::test::ScopedEnvironmentVariable homeVariable { "REZURA_HOME", home.path().getFullPathName().toStdString() };

    juce::File resource (const juce::String& name) { return home.file ("Resources/" + name); }

    // Resources are cached for the life of the reader, so every test uses names of its own.
    static juce::String unique (const juce::String& name)
    {
        // The count is shared by the tests of the run: the first call turns "data/blob" into
        // "data/blob1".
        static int counter = 0;
        return name + juce::String (++counter);
    }
};
} // namespace

TEST_F (ResourceIOTest, ReadsAFileOnceAndKeepsIt)
{
    const auto name = unique ("data/blob");
    // File::create also makes the missing parent folders, here Resources/data.
    ASSERT_TRUE (resource (name).create());
    ASSERT_TRUE (resource (name).replaceWithText ("first"));

    auto& io = ResourceIO::getInstance();
    const auto& block = io.get (name);
    EXPECT_EQ (block.toString(), "first");

    ASSERT_TRUE (resource (name).replaceWithText ("changed"));
    // The address is compared and not just the content, because callers may hold the reference
    // across later calls.
    EXPECT_EQ (&io.get (name), &block);
    EXPECT_EQ (io.get (name).toString(), "first");
    EXPECT_EQ (&ResourceIO::getInstance(), &io);
}

TEST_F (ResourceIOTest, MissingResourcesThrowWithTheirName)
{
    const auto name = unique ("missing");

    try
    {
        ResourceIO::getInstance().getImage (name);
        FAIL() << "no exception";
    }
    catch (const ResourceMissing& missing)
    {
        EXPECT_EQ (juce::String (missing.what()), "Resource missing: graphics/" + name + ".png");
    }

    // Nothing was cached: once the file exists it is found.
    juce::Image picture (juce::Image::ARGB, 4, 4, true);
    ASSERT_TRUE (resource ("graphics").createDirectory());
    juce::FileOutputStream out (resource ("graphics/" + name + ".png"));
    ASSERT_TRUE (out.openedOk());
    juce::PNGImageFormat().writeImageToStream (picture, out);
    // The stream is still open in this scope, so its buffer must be flushed before the reader
    // opens the file.
    out.flush();

    EXPECT_EQ (ResourceIO::getInstance().getImage (name).getWidth(), 4);
}

TEST_F (ResourceIOTest, NamesThatLeaveTheResourcesFolderAreNeverRead)
{
    ASSERT_TRUE (home.file ("secret.txt").replaceWithText ("x"));

    // The first name leads to the file just written, so it is the path that is refused and not a
    // missing file. The last one enters a folder before climbing out, which a check of the first
    // characters alone would miss.
    for (const auto* name : { "../secret.txt", "/etc/passwd", "~/x", "a/../../secret.txt" })
        EXPECT_THROW (ResourceIO::getInstance().get (name), ResourceMissing) << name;
}

TEST_F (ResourceIOTest, AFileThatIsNoImageGivesANullImage)
{
    const auto name = unique ("broken");
    ASSERT_TRUE (resource ("graphics/" + name + ".png").create());
    ASSERT_TRUE (resource ("graphics/" + name + ".png").replaceWithText ("not a picture"));
    // The file exists, so nothing is thrown and the caller has to test the image.
    EXPECT_FALSE (ResourceIO::getInstance().getImage (name).isValid());
}
