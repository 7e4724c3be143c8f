#include "tests/support/TestSelection.h"

#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

#include <iostream>

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    // One executable holds the cases of several CTest tests: each runs only the cases of its own sources.
    if (const auto error = selectCasesOfSources (argc, argv); ! error.empty())
    {
        std::cerr << error << '\n';
        return 1;
    }

    // The thread running main() is the message thread of every test.
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
