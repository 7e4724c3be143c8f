// Draws the editor's images and writes the instrument's page:
//   vantor-make-images --embedded <folder>                    the images compiled into the library
//   vantor-make-images --page <skin folder> --resources <folder>  the page, its images and the icon files
#include "generators/images/EmbeddedImages.h"
#include "generators/images/PageJson.h"
#include "generators/images/VantorPage.h"

#include <juce_events/juce_events.h>

#include <iostream>

namespace
{
// Stops at the first image that fails, leaving those already written in place.
bool writeAll (const std::vector<NamedImage>& images, const juce::File& folder, const juce::String& extension)
{
    for (const auto& [name, image] : images)
    {
        const auto file = folder.getChildFile (name + extension);
        // With an empty extension the name's own ending decides: one ending in tga goes to
        // writeTga, any other to writePng.
        const bool ok = file.hasFileExtension ("tga") ? writeTga (image, file) : writePng (image, file);

        if (! ok)
        {
            std::cerr << "vantor-make-images: cannot write " << file.getFullPathName() << "\n";
            return false;
        }
    }

    return true;
}

bool writeText (const juce::File& file, const juce::String& text)
{
    // The text is written only once the folder exists, because the second test is skipped when the
    // first fails.
    if (file.getParentDirectory().createDirectory().failed() || ! file.replaceWithText (text))
    {
        std::cerr << "vantor-make-images: cannot write " << file.getFullPathName() << "\n";
        return false;
    }

    return true;
}

juce::File absolute (const char* path)
{
    // A relative path is resolved against the working directory, while an absolute one is kept as
    // it is.
    return juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (path));
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    // The program's name is left out, so args[0] is argv[1] and the folder after the first option
    // is argv[2].
    const juce::StringArray args (argv + 1, argc - 1);

    if (args.size() == 2 && args[0] == "--embedded")
        return writeAll (drawEmbeddedImages(), absolute (argv[2]), ".png") ? 0 : 1;

    if (args.size() == 4 && args[0] == "--page" && args[2] == "--resources")
    {
        const auto skin = absolute (argv[2]);
        const auto resources = absolute (argv[4]);

        // The steps run in order and the first failure skips the rest, so a run that returns 1 may
        // leave a partly updated skin or resources folder. The page data comes last, after the
        // images and shared definitions are in place.
        const bool ok = writeAll (VantorPage::images(), skin, {})
                        && writeAll (drawIconResources(), resources.getChildFile ("graphics"), ".png")
                        && writeText (skin.getChildFile (VantorPage::componentsFileName),
                                      PageJson::definitionsFileText (VantorPage::sharedDefinitions()))
                        && writeText (skin.getChildFile (VantorPage::pageFileName),
                                      PageJson::pageDataFileText (VantorPage::pageData()));
        return ok ? 0 : 1;
    }

    std::cerr << "usage: vantor-make-images --embedded <folder>\n"
                 "       vantor-make-images --page <skin folder> --resources <resources folder>\n";
    // Status 2 marks bad usage, apart from 1 for a failed write.
    return 2;
}
