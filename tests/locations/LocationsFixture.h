#pragma once

#include "platform/HomeFolder.h"
#include "locations/ContentFolders.h"
#include "tests/support/ScopedEnvironmentVariable.h"
#include "tests/support/TempFolder.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

namespace vantor::test
{
// The instrument's identity as the content lookups see it.
inline juce::PluginDescription instrumentIdentity (const juce::String& name = "Vantor")
{
    juce::PluginDescription d;
    d.name = name;
    d.descriptiveName = name;
    d.manufacturerName = "Halden Music Technology";
    d.pluginFormatName = "QRX";
    d.isInstrument = true;
    return d;
}

// Standard folders with the given documents and shared application-data folders; the home folder is
// the platform's (REZURA_HOME) unless one is given.
inline StandardFolders testFolders (
    juce::File documents, juce::File common,
    std::function<juce::File()> home = [] { return vantor::platform::homeFolder(); })
{
    return { std::move (home), [documents] { return documents; }, [common] { return common; } };
}

// A temporary tree with a home folder (REZURA_HOME points at it), a documents folder and a shared
// application-data folder; the product is the instrument (0, "Halden Music Technology", "Vantor", "QRX").
class LocationsFixture : public ::testing::Test
{
protected:
    static constexpr const char* manufacturer = "Halden Music Technology";
    static constexpr const char* product = "Vantor";
    static constexpr const char* hostTag = "QRX";
    static constexpr const char* subPath = "Halden Music Technology - QRX - Vantor";

    juce::File folder (const juce::String& relativePath) const { return temp.file (relativePath); }

    juce::File makeFolder (const juce::String& relativePath) const
    {
        const auto f = folder (relativePath);
        EXPECT_TRUE (f.createDirectory().wasOk()) << relativePath;
        return f;
    }

    juce::File makeFile (const juce::String& relativePath) const
    {
        const auto f = folder (relativePath);
        EXPECT_TRUE (f.create().wasOk()) << relativePath;
        return f;
    }

    StandardFolders standardFolders() const { return testFolders (folder ("documents"), folder ("common")); }

    static juce::PluginDescription identity (const juce::String& name = product) { return instrumentIdentity (name); }

    TempFolder temp;
    ScopedEnvironmentVariable home { "REZURA_HOME", temp.file ("home").getFullPathName().toStdString() };
};
} // namespace vantor::test
