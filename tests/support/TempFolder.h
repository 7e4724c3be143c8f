#pragma once

#include <juce_core/juce_core.h>

namespace vantor::test
{
// A fresh folder below the system temporary folder, never named like an earlier one, deleted with everything in it on destruction.
class TempFolder
{
public:
    TempFolder();
    ~TempFolder();

    TempFolder (const TempFolder&) = delete;
    TempFolder& operator= (const TempFolder&) = delete;

    const juce::File& path() const noexcept { return folder; }
    juce::File file (const juce::String& relativePath) const { return folder.getChildFile (relativePath); }

private:
    juce::File folder;
};
} // namespace vantor::test
