#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace vantor::test
{
// An uncompressed true-colour TGA file: header, image ID, pixels (bottom row first, BGR or BGRA) and,
// when asked, the TGA 2.0 footer.
struct TgaBytes
{
    int width = 1;
    int height = 1;
    int depth = 32;
    int idLength = 0;
    int colourMapType = 0;
    bool footer = true;
    std::vector<std::uint8_t> pixels; // exactly as stored

    std::vector<std::uint8_t> build() const
    {
        std::vector<std::uint8_t> bytes (18, 0);
        bytes[0] = (std::uint8_t) idLength;
        bytes[1] = (std::uint8_t) colourMapType;
        bytes[2] = 2;
        bytes[12] = (std::uint8_t) (width & 0xff);
        bytes[13] = (std::uint8_t) (width >> 8);
        bytes[14] = (std::uint8_t) (height & 0xff);
        bytes[15] = (std::uint8_t) (height >> 8);
        bytes[16] = (std::uint8_t) depth;
        bytes.insert (bytes.end(), (size_t) idLength, 0x55);
        bytes.insert (bytes.end(), pixels.begin(), pixels.end());

        if (footer)
        {
            bytes.insert (bytes.end(), 8, 0);
            const char signature[] = "TRUEVISION-XFILE.";
            bytes.insert (bytes.end(), signature, signature + 18);
        }

        return bytes;
    }
};
} // namespace vantor::test
