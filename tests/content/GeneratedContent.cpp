/*
 * Builds the default content in memory, writes it to a temporary file and loads that file through
 * the content manager, so tests read items back by the engine's own route. One shared instance
 * does this on first use. Zone lists and samples are then extracted on request and copied into
 * plain vectors, with empty results standing for absent or malformed items.
 */
#include "tests/content/GeneratedContent.h"

#include "content/generator/DefaultContent.h"
#include "tests/support/TempFolder.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace vantor::test
{
GeneratedContent& GeneratedContent::get()
{
    static GeneratedContent instance;
    return instance;
}

GeneratedContent::GeneratedContent() : archiveBytes (buildDefaultContent()), manager (std::make_unique<MorrowContent>())
{
    // Static, so the folder outlasts the constructor and is destroyed after the instance that
    // reads from it.
    static TempFolder folder;
    archivePath = folder.file ("Vantor.big").getFullPathName().toStdString();
    if (auto* file = std::fopen (archivePath.c_str(), "wb"))
    {
        std::fwrite (archiveBytes.data(), 1, archiveBytes.size(), file);
        std::fclose (file);
    }
    manager->loadArchive (archivePath, false);
}

std::unique_ptr<ContentBlock> GeneratedContent::zoneList (int section, Model model)
{
    return manager->extractItem (contentKindSample, sectionSampleBank, sectionItem (section, model));
}

std::vector<ZoneRecord> GeneratedContent::zones (int section, Model model)
{
    std::vector<ZoneRecord> records;
    const auto list = zoneList (section, model);
    if (list == nullptr)
        return records;
    // Only whole records are read; a shorter tail is ignored.
    for (std::size_t offset = 0; offset + sizeof (ZoneRecord) <= list->size(); offset += sizeof (ZoneRecord))
    {
        ZoneRecord record;
        std::memcpy (&record, list->data() + offset, sizeof (record));
        records.push_back (record);
        // The end record is already stored, so callers see it as the last element.
        if (record.key > zoneListEndKey)
            break;
    }
    return records;
}

GeneratedContent::Sample GeneratedContent::sample (int sampleIndex)
{
    Sample result;
    const auto block = manager->extractItem (contentKindSample, sectionSampleBank, sampleIndex + sampleEntryReference);
    std::int32_t frames = 0, rate = 0;
    // Samples start at byte 16 with two bytes per frame, so 3 frames need at least 22 bytes.
    if (block == nullptr || ! block->readAt (4, frames) || ! block->readAt (8, rate) || block->data()[12] != 1
        || block->data()[13] != 2 || block->size() < 16 + 2 * static_cast<std::size_t> (frames))
        return result;
    result.rate = rate;
    result.frames.resize (static_cast<std::size_t> (frames));
    std::memcpy (result.frames.data(), block->data() + 16, 2 * static_cast<std::size_t> (frames));
    return result;
}

std::vector<double> loopOf (const ZoneRecord& zone, const GeneratedContent::Sample& sample)
{
    std::vector<double> loop;
    // These checks keep every index below within the sample; a zone without a loop gives an empty
    // vector.
    if (zone.loopLength <= 0 || zone.endFrame > static_cast<std::int32_t> (sample.frames.size())
        || zone.loopLength > zone.endFrame)
        return loop;
    for (std::int32_t n = zone.endFrame - zone.loopLength; n < zone.endFrame; ++n)
        loop.push_back (sample.frames[static_cast<std::size_t> (n)] / 32768.0);
    return loop;
}
} // namespace vantor::test
