/*
 * Checks that lines sent through debugOutput by several threads at once reach standard error
 * whole. Descriptor 2 is pointed at a temporary file while the threads write, then restored, and
 * the file's lines are counted by their text.
 */
#include "platform/DebugOutput.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <latch>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Sends standard error into a file for the lifetime of the object.
class CapturedStandardError
{
public:
    explicit CapturedStandardError (const juce::File& file)
    {
        std::fflush (stderr);
        saved = ::dup (STDERR_FILENO);
        // With O_APPEND each write goes to the current end of the file, so writers do not
        // overwrite one another.
        const int fd = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0600);
        ::dup2 (fd, STDERR_FILENO);
        ::close (fd);
    }

    ~CapturedStandardError()
    {
        ::dup2 (saved, STDERR_FILENO);
        ::close (saved);
    }

private:
    int saved = -1;
};

std::string lineOfThread (int t)
{
    // Every thread repeats a letter of its own, 'a' for 0 and 'b' for 1, so a mixed line matches
    // no thread's text.
    return "[T4] thread " + std::to_string (t) + " " + std::string (300, (char) ('a' + t));
}

TEST (DebugOutput, EveryCallIsOneWholeLine)
{
    vantor::test::TempFolder temp;
    const auto file = temp.file ("stderr.txt");
    constexpr int threadCount = 4;
    constexpr int linesPerThread = 200;

    {
        // Lives in an inner block that also joins the threads, so all writing is over before the
        // file is read.
        CapturedStandardError capture (file);
        std::latch start (threadCount);
        std::vector<std::thread> threads;

        for (int t = 0; t < threadCount; ++t)
            threads.emplace_back (
                [t, &start]
                {
                    const auto text = lineOfThread (t);
                    start.arrive_and_wait();

                    for (int i = 0; i < linesPerThread; ++i)
                        vantor::platform::debugOutput (i % 2 == 0 ? text : text + "\n");
                });

        for (auto& thread : threads)
            thread.join();
    }

    juce::StringArray lines;
    file.readLines (lines);
    lines.removeEmptyStrings (false);
    ASSERT_EQ (lines.size(), threadCount * linesPerThread);

    std::map<juce::String, int> counts;

    for (const auto& line : lines)
        ++counts[line];

    // A cut or mixed line would appear as a fifth text.
    ASSERT_EQ (counts.size(), (size_t) threadCount);

    for (int t = 0; t < threadCount; ++t)
        EXPECT_EQ (counts[juce::String (lineOfThread (t))], linesPerThread)
            << "lines of thread " << t << " were cut or mixed";
}
} // namespace
