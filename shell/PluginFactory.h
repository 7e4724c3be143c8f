#pragma once

#include "shell/PluginIdentity.h"

#include <juce_audio_processors/juce_audio_processors.h>

// Builds one instance of the instrument as the host will hold it.
juce::AudioProcessor* createSynthWrapper();

// The identity every instance of the instrument carries (and every preset file of it names).
PluginIdentity makeVantorIdentity();
