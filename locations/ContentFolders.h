#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// The standard folders the product's folders are found from, each asked for again at every use. The
// process uses the system's; tests hand in folders of their own.
struct StandardFolders
{
    std::function<juce::File()> home; // the product's home folder
    std::function<juce::File()> documents; // the user's documents folder
    std::function<juce::File()> commonApplicationData; // application data shared by all users

    // The platform's home-folder stand-in, and JUCE's user documents and common application-data folders.
    static StandardFolders system();
};

// Folder functions. Each returns an empty juce::File when the folder it starts from is unknown; none
// of them tests for existence unless it says so.
juce::File getHomeChild (const juce::String& name, const StandardFolders& folders = StandardFolders::system());
juce::File getResourcesFolder (const StandardFolders& folders = StandardFolders::system());
juce::File getPagesFolder (const StandardFolders& folders = StandardFolders::system());
juce::File getSynthsFolder (const StandardFolders& folders = StandardFolders::system());
juce::File getSharedResourcesFolder (const StandardFolders& folders = StandardFolders::system());
juce::File getSharedSynthsFolder (const StandardFolders& folders = StandardFolders::system());

// documents / "REZURA". Nothing is created: looking for content there must leave the user's documents
// as they were (a host scanning the plug-in creates no folder).
juce::File getDocumentsSynthsFolder (const StandardFolders& folders = StandardFolders::system());

// home / "Plugin Skins" / product sub-path
juce::File getSkinFolderInHome (const juce::String& manufacturer, const juce::String& name, const juce::String& hostTag,
                                const StandardFolders& folders = StandardFolders::system());

// home / "Plugin Presets" / kind folder word / product sub-path
juce::File getPresetFolderInHome (int kind, const juce::String& manufacturer, const juce::String& name,
                                  const juce::String& hostTag,
                                  const StandardFolders& folders = StandardFolders::system());

// The user preset folder: documents / product folder word / "Plugin Presets" / kind folder word /
// sub-path of (prefix, hostTag, name). The product folder word is "QRX" for product type 0,
// "Carrowmore" for 1, the prefix itself for 2 and empty otherwise. An existing folder is returned;
// otherwise, with create set, the folder is made with its parents. Empty when it neither exists nor
// could be made, and when the names cannot form one folder name.
juce::File getPluginPresetFolder (int kind, int productType, const juce::String& prefix, const juce::String& name,
                                  const juce::String& hostTag, bool create,
                                  const StandardFolders& folders = StandardFolders::system());
