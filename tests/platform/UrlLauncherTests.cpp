/*
 * Checks that an address reaches xdg-open as one unaltered argument, recorded by a substitute
 * starter, and that programs start directly from an argument list.
 */
#include "platform/UrlLauncher.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

using namespace vantor::platform;

namespace
{
std::vector<std::vector<std::string>> started;

bool recordStart (const std::vector<std::string>& arguments)
{
    started.push_back (arguments);
    return true;
}
} // namespace

TEST (UrlLauncher, AddressIsOneArgumentOfXdgOpen)
{
    started.clear();
    const std::string hostile = "https://example.org/a;b$(touch x)'\"`|&";
    EXPECT_TRUE (openInBrowser (hostile, &recordStart));
    ASSERT_EQ (started.size(), 1u);
    EXPECT_EQ (started[0], (std::vector<std::string> { "xdg-open", hostile }));

    // The explicit length 11 keeps the zero byte and the b behind it, which a plain literal would
    // lose.
    for (const auto& refused :
         std::vector<std::string> { "", "--help", "https://example.org/\nrm", std::string ("https://a\0b", 11) })
        EXPECT_FALSE (openInBrowser (refused, &recordStart)) << refused;
    // Still the one start from above, so a refused address never reached the starter.
    EXPECT_EQ (started.size(), 1u);
}

TEST (UrlLauncher, StartsProgramsWithoutAShell)
{
    const auto marker = juce::File::createTempFile (".launch");
    // With a shell, the ';' would run a second command that creates the marker.
    ASSERT_TRUE (startProgram ({ "true", "; touch " + marker.getFullPathName().toStdString() }));
    EXPECT_FALSE (startProgram ({ "vantor-no-such-program-anywhere" }));
    EXPECT_FALSE (startProgram ({}));
    // Leaves a stray touch time to create the marker before its absence is checked.
    juce::Thread::sleep (100);
    EXPECT_FALSE (marker.exists());
}
