#pragma once

#include <juce_core/juce_core.h>

// The product's home folder. Linux has no registry, so the home-path value the product keeps per user
// is looked up, at every call and without caching, in this order:
//   1. the environment variable REZURA_HOME (an absolute path);
//   2. the first line of ~/.config/Tremont/REZURA/HomePath64 (an absolute path);
//   3. the Contents/Resources folder of the plug-in bundle this code was loaded from.
// A value that is empty or not an absolute path counts as absent. This is the only place that reads
// the environment for folders.
namespace vantor::platform
{
// The home folder after the full fallback chain above.
juce::File homeFolder();

// The configured home path (steps 1 and 2 only); empty when neither is set.
juce::String configuredHomePath();

// The file ~/.config/Tremont/REZURA/HomePath64 below the given user home folder.
juce::File homePathSettingFile (const juce::File& userHome);

// The shared object (or executable) that holds this code, found from the address of one of our functions.
juce::File loadedModuleFile();

// The resources folder that belongs to a module file:
//   - a module inside a bundle (<bundle>/Contents/<architecture>/<module>, as the VST3 bundle is laid out)
//     uses <bundle>/Contents/Resources;
//   - a loose module (the VST2 libVantor.so) uses the resources of the VST3 bundle installed next to it:
//     <module folder>/Vantor.vst3/Contents/Resources. Installing libVantor.so beside Vantor.vst3 (as the
//     build tree lays them out) therefore shares one copy of the content; REZURA_HOME overrides it.
juce::File bundleResourcesFolder (const juce::File& moduleFile);
} // namespace vantor::platform
