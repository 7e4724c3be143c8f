/*
 * Decides a plug-in's format from its path alone and hands it to the matching loader, and
 * implements the HostedPlugin operations that need only the virtual parameter calls.
 */
#include "tools/vantor-host/HostedPlugin.h"

#include "tools/vantor-host/PluginLoaders.h"

namespace vantor::host
{
namespace
{
// The "*.vst3" bundle the path is, or lies inside; an invalid file when there is none.
juce::File enclosingVst3Bundle (const juce::File& path)
{
    // Walks up from the path itself and stops at the root, whose parent is itself.
    for (auto f = path; f != f.getParentDirectory(); f = f.getParentDirectory())
        if (f.hasFileExtension (".vst3"))
            return f;

    return {};
}
} // namespace

int HostedPlugin::findParameter (const juce::String& name)
{
    for (int i = 0; i < numParameters(); ++i)
        if (parameterName (i) == name)
            return i;

    return -1;
}

bool HostedPlugin::setBypassed (bool bypassed)
{
    const int bypass = findParameter ("Bypass");
    // Both -1 (no such name) and a parameter of the plug-in's own called "Bypass" fall below this
    // count, so only one appended by the wrapper is used.
    if (bypass < numOwnParameters())
        return false;
    setParameterValue (bypass, bypassed ? 1.0f : 0.0f);
    return true;
}

PluginFormatKind formatOfPath (const juce::File& path)
{
    // Must come before the ".so" test: the module inside a bundle, such as
    // X.vst3/Contents/x86_64-linux/X.so, has that extension too.
    if (enclosingVst3Bundle (path) != juce::File())
        return PluginFormatKind::vst3;

    if (path.hasFileExtension (".so"))
        return PluginFormatKind::vst2;

    return PluginFormatKind::unknown;
}

std::unique_ptr<HostedPlugin> loadHostedPlugin (const juce::File& path, juce::String& error)
{
    switch (formatOfPath (path))
    {
        case PluginFormatKind::vst3: return loadVst3Plugin (enclosingVst3Bundle (path), error);
        case PluginFormatKind::vst2: return loadVst2Plugin (path, error);
        case PluginFormatKind::unknown: break;
    }

    error = "unknown plug-in format (expected a *.vst3 bundle or a VST2 *.so module): " + path.getFullPathName();
    return {};
}
} // namespace vantor::host
