#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    // The thread running main() is the message thread of every test.
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
