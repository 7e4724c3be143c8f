/*
 * Joins a random UUID to a fixed prefix, creates that folder in the constructor and removes it
 * recursively in the destructor.
 */
#include "tests/support/TempFolder.h"

namespace vantor::test
{
TempFolder::TempFolder()
    : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                  .getNonexistentChildFile ("vantor-test-" + juce::Uuid().toString(), "", false))
{
    folder.createDirectory();
}

TempFolder::~TempFolder()
{
    folder.deleteRecursively();
}
} // namespace vantor::test
