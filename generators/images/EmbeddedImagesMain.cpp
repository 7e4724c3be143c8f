// Draws the images compiled into the library:
//   vantor-make-embedded-images <folder>
// It needs nothing above the look-and-feel, so that the libraries embedding these images may themselves be
// linked into the page tools.
#include "generators/images/EmbeddedImages.h"

#include <juce_events/juce_events.h>

#include <iostream>

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;

    if (argc != 2)
    {
        std::cerr << "usage: vantor-make-embedded-images <folder>\n";
        return 2;
    }

    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1]));

    for (const auto& [name, image] : drawEmbeddedImages())
    {
        const auto file = folder.getChildFile (name + ".png");

        if (! writePng (image, file))
        {
            std::cerr << "vantor-make-embedded-images: cannot write " << file.getFullPathName() << "\n";
            return 1;
        }
    }

    return 0;
}
