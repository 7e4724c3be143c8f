#pragma once

#include "content/writer/ArchiveWriter.h"
#include "content/writer/BankWriter.h"
#include "content/writer/ItemPayloads.h"
#include "tests/support/TempFolder.h"

#include <string>
#include <vector>

namespace vantor::test
{
// Deterministic bytes for item payloads.
Bytes patternBytes (std::size_t size, std::uint8_t seed);

// A sample bank (number 3, "Strings") with two zone lists over three 16-bit samples.
BankWriter makeSampleBank();

// One bank of every kind, as the round-trip tests use them.
struct FixtureBank
{
    int kind;
    int number;
    std::string name;
    BankWriter bank;
};
std::vector<FixtureBank> makeAllKindsBanks();

ArchiveWriter makeArchive (const std::vector<FixtureBank>& banks);

// Writes bytes to a file of the folder and returns its full path.
std::string writeFile (const TempFolder& folder, const std::string& name, const Bytes& bytes);
std::string readTextFile (const std::string& path);
} // namespace vantor::test
