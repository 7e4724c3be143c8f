/*
 * Collects named byte blocks and serialises them as a ZIP archive in memory or to disk. build
 * makes one pass over the entries, appending each local header and its data to the output while a
 * parallel directory buffer gathers the matching central records. The directory and the end record
 * follow once all offsets are known. Timestamps are constants, so equal entries added in the same
 * order give equal bytes.
 */
#include "content/writer/ArchiveWriter.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>

namespace
{
constexpr std::uint16_t dosTime = 0; // 00:00:00
// Day in the low five bits, month in the next four, years since 1980 above: 1 << 5 | 1 = 0x21.
// Zero would mean month 0, day 0.
constexpr std::uint16_t dosDate = 0x21; // 1980-01-01
constexpr std::uint16_t zipVersion = 10; // stored entries only

// Each entry is the effect of one byte on the remainder, worked out bit by bit, lowest bit first,
// with the reflected CRC-32 polynomial.
std::array<std::uint32_t, 256> makeCrcTable()
{
    std::array<std::uint32_t, 256> table {};
    for (std::uint32_t n = 0; n < 256; ++n)
    {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

void putBytes (Bytes& out, const void* data, std::size_t size)
{
    const auto* p = static_cast<const std::uint8_t*> (data);
    out.insert (out.end(), p, p + size);
}
} // namespace

// The register starts inverted and is inverted again at the end, so empty data gives 0.
std::uint32_t crc32Of (const Bytes& data)
{
    static const auto table = makeCrcTable();
    std::uint32_t c = 0xFFFFFFFFu;
    for (const auto b : data)
        c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void putU16 (Bytes& out, std::uint16_t v)
{
    out.push_back (static_cast<std::uint8_t> (v));
    out.push_back (static_cast<std::uint8_t> (v >> 8));
}

void putU32 (Bytes& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back (static_cast<std::uint8_t> (v >> (8 * i)));
}

void putI32 (Bytes& out, std::int32_t v)
{
    putU32 (out, static_cast<std::uint32_t> (v));
}

void putF32 (Bytes& out, float v)
{
    std::uint32_t bits;
    std::memcpy (&bits, &v, sizeof (bits));
    putU32 (out, bits);
}

// Overwrites four bytes in place and never grows the buffer: offset + 4 must not exceed
// out.size().
void setI32 (Bytes& out, std::size_t offset, std::int32_t v)
{
    const auto u = static_cast<std::uint32_t> (v);
    for (int i = 0; i < 4; ++i)
        out[offset + static_cast<std::size_t> (i)] = static_cast<std::uint8_t> (u >> (8 * i));
}

void ArchiveWriter::addEntry (std::string name, Bytes data)
{
    entries.push_back ({ std::move (name), std::move (data) });
}

Bytes ArchiveWriter::build() const
{
    Bytes out;
    Bytes directory;

    for (const auto& entry : entries)
    {
        // Taken before the local header is appended, because the directory must point at that
        // header. After a first entry with a 5-byte name and 10 data bytes, the second starts at
        // 30 + 5 + 10 = 45.
        const auto offset = static_cast<std::uint32_t> (out.size());
        const auto crc = crc32Of (entry.data);
        const auto size = static_cast<std::uint32_t> (entry.data.size());
        const auto nameLength = static_cast<std::uint16_t> (entry.name.size());

        putU32 (out, 0x04034b50);
        putU16 (out, zipVersion);
        putU16 (out, 0); // flags
        putU16 (out, 0); // stored
        putU16 (out, dosTime);
        putU16 (out, dosDate);
        putU32 (out, crc);
        // Compressed and uncompressed size are equal for a stored entry.
        putU32 (out, size);
        putU32 (out, size);
        putU16 (out, nameLength);
        putU16 (out, 0); // no extra field
        putBytes (out, entry.name.data(), entry.name.size());
        putBytes (out, entry.data.data(), entry.data.size());

        putU32 (directory, 0x02014b50);
        putU16 (directory, zipVersion); // made by
        putU16 (directory, zipVersion); // needed
        putU16 (directory, 0);
        putU16 (directory, 0);
        putU16 (directory, dosTime);
        putU16 (directory, dosDate);
        putU32 (directory, crc);
        putU32 (directory, size);
        putU32 (directory, size);
        putU16 (directory, nameLength);
        putU16 (directory, 0); // extra
        putU16 (directory, 0); // comment
        putU16 (directory, 0); // disk
        putU16 (directory, 0); // internal attributes
        putU32 (directory, 0); // external attributes
        putU32 (directory, offset);
        putBytes (directory, entry.name.data(), entry.name.size());
    }

    // Must be read before the directory is appended, while out.size() is still the directory's
    // start.
    const auto directoryOffset = static_cast<std::uint32_t> (out.size());
    out.insert (out.end(), directory.begin(), directory.end());

    putU32 (out, 0x06054b50);
    putU16 (out, 0);
    putU16 (out, 0);
    // Entries on this disk, then entries in total; the same for a single-disk archive.
    putU16 (out, static_cast<std::uint16_t> (entries.size()));
    putU16 (out, static_cast<std::uint16_t> (entries.size()));
    putU32 (out, static_cast<std::uint32_t> (directory.size()));
    putU32 (out, directoryOffset);
    putU16 (out, 0); // no archive comment
    return out;
}

bool ArchiveWriter::writeTo (const std::string& path) const
{
    const Bytes bytes = build();
    struct Closer
    {
        void operator() (std::FILE* f) const { std::fclose (f); }
    };
    std::unique_ptr<std::FILE, Closer> file (std::fopen (path.c_str(), "wb"));
    if (file == nullptr)
        return false;
    const bool written = std::fwrite (bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    // release() keeps the Closer from closing the file a second time. Closing comes first in the
    // expression so that it happens even after a short write, and its result counts because
    // buffered data may only fail to reach the disk here.
    return std::fclose (file.release()) == 0 && written;
}
