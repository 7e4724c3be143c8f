#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Builds one instance of the instrument as the host will hold it.
juce::AudioProcessor* createSynthWrapper();
