// vantor-make-presets: writes the instrument's factory presets.
//
//   vantor-make-presets FOLDER
//
// FOLDER afterwards holds one preset file per factory preset and nothing else.
#include "tools/factory-presets/FactoryPresetWriter.h"

#include <juce_events/juce_events.h>

#include <cstdio>

int main (int argc, char** argv)
{
    if (argc != 2 || ! juce::File::isAbsolutePath (argv[1]))
    {
        std::fprintf (stderr, "usage: vantor-make-presets FOLDER (an absolute path)\n");
        return 1;
    }

    const juce::ScopedJuceInitialiser_GUI juce;
    const auto result = FactoryPresetWriter::writeAll (juce::File (juce::String::fromUTF8 (argv[1])));
    if (! result.ok())
    {
        std::fprintf (stderr, "vantor-make-presets: %s\n", result.message.c_str());
        return 2;
    }
    return 0;
}
