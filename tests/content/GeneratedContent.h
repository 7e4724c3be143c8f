#pragma once

#include "content/generator/ContentLayout.h"
#include "content/writer/ArchiveWriter.h"
#include "engine/MorrowContent.h"
#include "engine/ZoneRecord.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vantor::test
{
// The generated archive, built once per test program, written to a temporary file and read back by the
// engine's content manager, which checks every bank, item and sample range as it reads.
class GeneratedContent
{
public:
    static GeneratedContent& get();

    const Bytes& bytes() const noexcept { return archiveBytes; }
    const std::string& path() const noexcept { return archivePath; }
    MorrowContent& content() noexcept { return *manager; }

    // The zone records of a section's zone list.
    std::vector<ZoneRecord> zones (int section, Model model);
    std::unique_ptr<ContentBlock> zoneList (int section, Model model);

    struct Sample
    {
        int rate = 0;
        std::vector<std::int16_t> frames;
    };
    Sample sample (int sampleIndex);

private:
    GeneratedContent();

    Bytes archiveBytes;
    std::string archivePath;
    std::unique_ptr<MorrowContent> manager;
};

// The loop of a zone's sample as doubles (-1..1): frames endFrame - loopLength to endFrame - 1.
std::vector<double> loopOf (const ZoneRecord& zone, const GeneratedContent::Sample& sample);
} // namespace vantor::test
