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

// The options above, checked against what is at the settings path now. Only a regular file is ever opened, and
// never in a way that could wait (a FIFO, folder or device there: the settings start empty and nothing is written
// or replaced). A symbolic link there is followed: the settings are read from and written to the file it leads to,
// and the link stays. A file JUCE could not read as settings (larger than any the plug-in writes, not UTF-8, not
// the settings' XML, or one the plug-in may not open) is moved aside first, next to it with ".unreadable" added
// to its name ("-2", "-3", ... after that when the name is taken: a file set aside earlier is never replaced); when
// it cannot be moved, it is left alone as above. A file the plug-in may read but not write is read and never
// written.
juce::PropertiesFile::Options makeCheckedSettingsFileOptions (const juce::String& productName);

// A settings holder for the product with the checked options; nothing is read or written until a value is asked
// for or set.
std::unique_ptr<juce::ApplicationProperties> makeSettingsFile (const juce::String& productName);
