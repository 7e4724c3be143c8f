#pragma once

#include <cstddef>

// A file compiled into the library.
struct EmbeddedFile
{
    const unsigned char* data;
    std::size_t size;
};

// The embedded TrueType files, in the style order of the font caches: Black, Bold, BoldItalic, Italic,
// Light, LightItalic, Regular, SemiBold (Roboto: Medium), SemiBoldItalic (Roboto: Medium Italic), Thin,
// ThinItalic.
extern const EmbeddedFile robotoFontFiles[11];
extern const EmbeddedFile titilliumWebFontFiles[11];

// The images compiled into the library for the widgets' and overlays' faces, by name (see
// generators/images/EmbeddedImages.cpp); empty data for an unknown name.
EmbeddedFile findEmbeddedImage (const char* name);
