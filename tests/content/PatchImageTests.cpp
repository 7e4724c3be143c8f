// The patch-image writer and its reader: every field round-trips, at the offsets the engine reads.
#include "content/generator/PatchImage.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// Builds a patch image with recognisable values, which the tests write to bytes, read back,
// inspect at fixed offsets or damage on purpose. Part values step by 7 modulo 101, so neighbouring
// parameters differ, and the same parameter differs between adjacent parts; a shifted or swapped
// record therefore shows. Parameter 139 is 0.64 in the first part and 0.65 in the second. The
// second text has 127 characters, the longest that fits its field, and the last label is too long
// for its own, so both limits are exercised by each image.
PatchImage sampleImage (int partCount)
{
    PatchImage image;
    image.version = 200050508;
    image.userValue = -7;
    image.name = "EN00";
    image.texts = { "first", std::string (127, 'b'), "third", "fourth" };
    image.labels = { "Split/Dual", "Volume Upper", "Volume Bass", "", "six", "label that is too long" };
    for (std::size_t id = 0; id < image.globals.size(); ++id)
        image.globals[id] = static_cast<float> (id) / 256.0f;
    for (int p = 0; p < partCount; ++p)
    {
        PatchPart part;
        part.name = "Part " + std::to_string (p + 1);
        for (std::size_t id = 0; id < part.parameters.size(); ++id)
            part.parameters[id] = static_cast<float> ((id * 7 + static_cast<std::size_t> (p)) % 101) / 100.0f;
        image.parts.push_back (part);
    }
    return image;
}

// Copying the bytes avoids reading an integer through a pointer that may not be aligned for it.
// The result is in the host's byte order.
std::int32_t int32At (const Bytes& bytes, std::size_t offset)
{
    std::int32_t v;
    std::memcpy (&v, bytes.data() + offset, sizeof (v));
    return v;
}

float floatAt (const Bytes& bytes, std::size_t offset)
{
    float v;
    std::memcpy (&v, bytes.data() + offset, sizeof (v));
    return v;
}
} // namespace

TEST (PatchImage, EveryFieldRoundTripsInEveryLayout)
{
    const auto image = sampleImage (11);
    // The two flags are swappedMagic and presetFileHeader, in that order. All four combinations
    // must give the same image back, since the reader is not told which layout it gets.
    for (const auto layout : { PatchImageLayout { false, false }, PatchImageLayout { true, false },
                               PatchImageLayout { false, true }, PatchImageLayout { true, true } })
    {
        const auto bytes = writePatchImage (image, layout);
        const std::size_t start = layout.presetFileHeader ? presetFileHeaderSize : 0;
        // The size must hold before the magic is compared at start, which would otherwise read
        // past a short buffer.
        ASSERT_EQ (bytes.size(), start + patchImageHeaderSize + 11 * patchPartRecordSize);
        EXPECT_EQ (std::memcmp (bytes.data() + start, layout.swappedMagic ? "SStS" : "StSS", 4), 0);

        const auto back = readPatchImage (bytes);
        ASSERT_TRUE (back.has_value());
        EXPECT_EQ (back->version, image.version);
        EXPECT_EQ (back->userValue, image.userValue);
        EXPECT_EQ (back->name, image.name);
        EXPECT_EQ (back->texts, image.texts);
        for (std::size_t l = 0; l < 5; ++l)
            EXPECT_EQ (back->labels[l], image.labels[l]);
        EXPECT_EQ (back->labels[5], "label that is t"); // cut to 15 characters and terminated
        EXPECT_EQ (back->globals, image.globals);
        ASSERT_EQ (back->parts.size(), image.parts.size());
        for (std::size_t p = 0; p < image.parts.size(); ++p)
        {
            EXPECT_EQ (back->parts[p].name, image.parts[p].name);
            EXPECT_EQ (back->parts[p].parameters, image.parts[p].parameters);
        }
    }
}

// The offsets are literals on purpose: a writer and reader that moved a field together would still
// round-trip, but would fail here.
TEST (PatchImage, FieldsSitWhereTheEngineReadsThem)
{
    const auto image = sampleImage (2);
    const auto bytes = writePatchImage (image);
    EXPECT_EQ (int32At (bytes, 4), 200050508);
    EXPECT_EQ (int32At (bytes, 8), 0);
    EXPECT_EQ (int32At (bytes, 12), 0);
    EXPECT_EQ (int32At (bytes, 16), -7);
    EXPECT_EQ (int32At (bytes, 20), 2);
    EXPECT_STREQ (reinterpret_cast<const char*> (bytes.data() + 32), "EN00");
    EXPECT_STREQ (reinterpret_cast<const char*> (bytes.data() + 64), "first");
    EXPECT_STREQ (reinterpret_cast<const char*> (bytes.data() + 256), "third");
    EXPECT_STREQ (reinterpret_cast<const char*> (bytes.data() + 384), "fourth");
    EXPECT_STREQ (reinterpret_cast<const char*> (bytes.data() + 448), "Split/Dual");
    EXPECT_STREQ (reinterpret_cast<const char*> (bytes.data() + 464), "Volume Upper");
    EXPECT_EQ (bytes[128 + 127], 0); // a text filling its field keeps its terminator
    // Six labels of 16 bytes follow offset 448, which puts the globals at 544; 256 floats later
    // the part records begin at 1568.
    EXPECT_FLOAT_EQ (floatAt (bytes, 544 + 4 * 68), 68.0f / 256.0f);
    EXPECT_STREQ (reinterpret_cast<const char*> (bytes.data() + 1568 + 1056), "Part 2");
    // A record is a 32-byte name and 256 floats, 1056 bytes in all, so this value lies at 3212.
    EXPECT_FLOAT_EQ (floatAt (bytes, 1568 + 1056 + 32 + 4 * 139), image.parts[1].parameters[139]);
}

TEST (PatchImage, PresetFileHeaderDescribesTheImage)
{
    const auto bytes = writePatchImage (sampleImage (1), { false, true });
    EXPECT_EQ (std::memcmp (bytes.data(), "CcnK", 4), 0);
    EXPECT_EQ (std::memcmp (bytes.data() + 8, "FPCh", 4), 0);
    EXPECT_EQ (std::memcmp (bytes.data() + 16, "Vntr", 4), 0);
    EXPECT_STREQ (reinterpret_cast<const char*> (bytes.data() + 28), "EN00");
    // The preset header stores its chunk length with the high byte first, unlike the image's own
    // integers. One part makes an image of 1568 + 1056 = 2624 bytes, stored as 0, 0, 10, 64.
    const auto chunk = (static_cast<std::uint32_t> (bytes[56]) << 24) | (static_cast<std::uint32_t> (bytes[57]) << 16)
                       | (static_cast<std::uint32_t> (bytes[58]) << 8) | bytes[59];
    EXPECT_EQ (chunk, bytes.size() - presetFileHeaderSize);
}

TEST (PatchImage, ReaderRefusesWhatIsNotAnImage)
{
    const auto good = writePatchImage (sampleImage (3));

    auto noMagic = good;
    noMagic[0] = 'X';
    auto truncated = good;
    truncated.resize (good.size() - 1);
    auto tooManyParts = good;
    // Byte 20 is the low byte of the part count, so the 3 becomes 65, one above the limit.
    tooManyParts[20] = 65;
    auto negativeParts = good;
    // Byte 23 is the count's high byte; 0x80 sets the sign bit and makes the count negative.
    negativeParts[23] = 0x80;

    struct Case
    {
        const char* what;
        Bytes bytes;
    };
    // The 800-byte case keeps a valid magic and part count, so only its length can give it away.
    for (const auto& c :
         { Case { "no magic", noMagic }, Case { "last part record cut", truncated }, Case { "65 parts", tooManyParts },
           Case { "negative part count", negativeParts }, Case { "empty", Bytes() },
           Case { "header only half there", Bytes (good.begin(), good.begin() + 800) } })
        EXPECT_FALSE (readPatchImage (c.bytes).has_value()) << c.what;
}

TEST (PatchImage, WriterRefusesMoreThan64Parts)
{
    // 64 is the last count accepted. Beyond it the writer returns an empty buffer instead of a
    // shortened image, so a caller has to check for that.
    EXPECT_EQ (writePatchImage (sampleImage (64)).size(), patchImageHeaderSize + 64 * patchPartRecordSize);
    EXPECT_TRUE (writePatchImage (sampleImage (65)).empty());
}

TEST (PatchImage, ImageWithoutPartsHoldsTheHeaderAlone)
{
    const auto bytes = writePatchImage (sampleImage (0));
    EXPECT_EQ (bytes.size(), patchImageHeaderSize);
    // A part count of zero is valid: the reader returns an image with no parts, not a refusal.
    ASSERT_TRUE (readPatchImage (bytes).has_value());
    EXPECT_TRUE (readPatchImage (bytes)->parts.empty());
}
