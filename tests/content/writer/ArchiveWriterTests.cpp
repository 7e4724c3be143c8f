// The writer's ZIP layout, byte for byte: stored entries, no extra fields, no comments, right CRCs.
#include "content/writer/ArchiveWriter.h"
#include "content/writer/BankWriter.h"
#include "tests/engine/ContentFixture.h"

#include <gtest/gtest.h>
#include <zlib.h>

using namespace vantor::test;

namespace
{
// Two readers assemble little-endian numbers from the built archive, and the first test walks the
// bytes with them. It starts at the end record, takes the directory's place from there, and then
// moves one cursor over the local headers and another over the directory, so that both
// descriptions of an entry are compared in the same pass. The second test feeds a bank writer data
// it must refuse, then data it must take, and looks at the returned indexes.
std::uint32_t u32At (const Bytes& b, std::size_t at)
{
    return static_cast<std::uint32_t> (b[at]) | (static_cast<std::uint32_t> (b[at + 1]) << 8)
           | (static_cast<std::uint32_t> (b[at + 2]) << 16) | (static_cast<std::uint32_t> (b[at + 3]) << 24);
}

std::uint16_t u16At (const Bytes& b, std::size_t at)
{
    return static_cast<std::uint16_t> (b[at] | (b[at + 1] << 8));
}
} // namespace

TEST (ArchiveWriter, WritesStoredEntriesWithoutExtrasOrComments)
{
    // The third entry has no data, so its local header is followed directly by whatever comes
    // next, and its sizes and CRC are 0.
    const std::vector<std::pair<std::string, Bytes>> entries = {
        { "Patches/000First.bnk", patternBytes (1000, 3) },
        { "Samples/001Second.bnk", patternBytes (77, 9) },
        { "Empty/002Nothing.bnk", {} },
    };
    ArchiveWriter writer;
    for (const auto& [name, data] : entries)
        writer.addEntry (name, data);
    const Bytes zip = writer.build();

    // The end record is 22 bytes when no comment follows it. A comment would shift the signature
    // away from this offset, and the ASSERT would stop the test before any offset is read from the
    // wrong place.
    const std::size_t end = zip.size() - 22;
    ASSERT_EQ (u32At (zip, end), 0x06054b50u);
    EXPECT_EQ (u16At (zip, end + 8), entries.size());
    EXPECT_EQ (u16At (zip, end + 10), entries.size());
    EXPECT_EQ (u16At (zip, end + 20), 0); // no archive comment

    std::size_t local = 0;
    std::size_t central = u32At (zip, end + 16);
    EXPECT_EQ (central + u32At (zip, end + 12), end);
    for (const auto& [name, data] : entries)
    {
        SCOPED_TRACE (name);
        // zlib's own CRC is the reference, so the project's crc32Of and the value stored in the
        // archive are both held against an independent result.
        const auto crc = static_cast<std::uint32_t> (::crc32 (0, data.data(), static_cast<uInt> (data.size())));
        EXPECT_EQ (crc32Of (data), crc);

        ASSERT_EQ (u32At (zip, local), 0x04034b50u);
        EXPECT_EQ (u16At (zip, local + 8), 0); // stored
        EXPECT_EQ (u32At (zip, local + 14), crc);
        EXPECT_EQ (u32At (zip, local + 18), data.size());
        EXPECT_EQ (u32At (zip, local + 22), data.size());
        EXPECT_EQ (u16At (zip, local + 26), name.size());
        EXPECT_EQ (u16At (zip, local + 28), 0); // no extra field
        EXPECT_EQ (std::string (zip.begin() + static_cast<std::ptrdiff_t> (local + 30),
                                zip.begin() + static_cast<std::ptrdiff_t> (local + 30 + name.size())),
                   name);
        EXPECT_TRUE (std::equal (data.begin(), data.end(),
                                 zip.begin() + static_cast<std::ptrdiff_t> (local + 30 + name.size())));

        ASSERT_EQ (u32At (zip, central), 0x02014b50u);
        EXPECT_EQ (u16At (zip, central + 10), 0);
        EXPECT_EQ (u32At (zip, central + 16), crc);
        EXPECT_EQ (u32At (zip, central + 20), data.size());
        EXPECT_EQ (u16At (zip, central + 28), name.size());
        EXPECT_EQ (u16At (zip, central + 30), 0);
        EXPECT_EQ (u16At (zip, central + 32), 0);
        // The directory must point back at the local header just checked, which ties the two
        // cursors together.
        EXPECT_EQ (u32At (zip, central + 42), local);

        // 30 and 46 are the fixed header sizes. The first name has 20 characters, so local goes
        // from 0 to 30 + 20 + 1000 = 1050 and central moves on by 66.
        local += 30 + name.size() + data.size();
        central += 46 + name.size();
    }
    // After the last entry the local cursor must stand on the directory's first byte, so no gap or
    // stray data lies between them.
    EXPECT_EQ (local, u32At (zip, end + 16));
}

TEST (ArchiveWriter, BanksRefuseDataThatWouldReadAsAnExternalFile)
{
    BankWriter bank (2);
    EXPECT_EQ (bank.addItem ("Tiny", "", Bytes (4, 1)), -1);
    // Five bytes alone are accepted below; the extra one-byte argument is what gets this call
    // refused.
    EXPECT_EQ (bank.addItem ("Tiny", "", Bytes (5, 1), Bytes (1, 1)), -1);
    EXPECT_EQ (bank.addSample (Bytes (3, 1)), -1);
    EXPECT_EQ (bank.addExternalItem ("x", "", 5), -1);
    // The refused calls used up no index: the first accepted item gets 0, and the sample after it
    // counts on to 1.
    EXPECT_EQ (bank.addItem ("Fine", "", Bytes (5, 1)), 0);
    EXPECT_EQ (bank.addSample (Bytes (5, 1)), 1);
    EXPECT_EQ (BankWriter::entryName ("Samples", 7, "Strings"), "Samples/007Strings.bnk");
}
