#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

// The per-product settings file (XML, suffix "settings", saved 1000 ms after a change) in the folder
// "Corvane": on Linux ~/.config/Corvane/<product>.settings, where users expect configuration files.
// The editor keeps "GUI Scale" there and the update check "lastUpdateCheck".
namespace SettingsKeys
{
inline constexpr const char* guiScale = "GUI Scale";
inline constexpr const char* lastUpdateCheck = "lastUpdateCheck";
// The update feed's base address ("https://host"); empty by default: no update check.
inline constexpr const char* updateFeedAddress = "Update Feed Address";
// The base address ("https://host") the user guide is found under; empty by default: no user guide.
inline constexpr const char* userGuideAddress = "User Guide Address";
} // namespace SettingsKeys

juce::PropertiesFile::Options makeSettingsFileOptions (const juce::String& productName);

// A settings holder for the product; nothing is read or written until a value is asked for or set. A settings
// file JUCE's XML parser could not finish is moved aside first (the same name with ".unreadable" added).
std::unique_ptr<juce::ApplicationProperties> makeSettingsFile (const juce::String& productName);
