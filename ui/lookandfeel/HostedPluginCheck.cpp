/*
 * Recognises one instrument plug-in by comparing its name, format and unique id.
 */
#include "ui/lookandfeel/HostedPluginCheck.h"

bool isZvtPlugin (const juce::PluginDescription& identity)
{
    // The first character lands in the highest byte, giving 0x5a565421.
    constexpr int zvtCode = ('Z' << 24) | ('V' << 16) | ('T' << 8) | '!';
    constexpr int audioUnitCode = 0x76575c3d;

    if (identity.name != "ZVT" || ! identity.isInstrument)
        return false;

    return (identity.pluginFormatName == "VST" && identity.uniqueId == zvtCode)
           || (identity.pluginFormatName == "AudioUnit" && identity.uniqueId == audioUnitCode);
}
