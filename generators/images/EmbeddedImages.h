#pragma once

#include "generators/images/ImageFiles.h"

// The small images the widgets and overlays compile into the library, at the sizes their faces have.
std::vector<NamedImage> drawEmbeddedImages();

// The icon files the look-and-feels load by name below the resources folder ("graphics/<name>.png").
std::vector<NamedImage> drawIconResources();
