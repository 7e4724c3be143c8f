/*
 * Finds an embedded image by a linear, case-sensitive search of parallel name and file arrays;
 * name must not be null.
 */
#include "resources/EmbeddedFiles.h"

#include <cstring>

extern const EmbeddedFile embeddedImageFiles[];
extern const char* const embeddedImageFilesNames[];
extern const int embeddedImageFilesCount;

EmbeddedFile findEmbeddedImage (const char* name)
{
    for (int i = 0; i < embeddedImageFilesCount; ++i)
        if (std::strcmp (embeddedImageFilesNames[i], name) == 0)
            return embeddedImageFiles[i];

    return { nullptr, 0 };
}
