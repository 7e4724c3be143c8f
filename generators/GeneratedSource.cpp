/*
 * Writes a generator's text to a file, or compares an existing file with it byte for byte without
 * touching it.
 */
#include "generators/GeneratedSource.h"

#include <cstdio>
#include <fstream>
#include <iterator>

int writeOrCheckGeneratedSource (int argc, char** argv, const std::string& text)
{
    if (argc == 3 && std::string (argv[1]) == "--check")
    {
        std::ifstream in (argv[2], std::ios::binary);
        const std::string existing ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
        // A file that cannot be opened reads as empty here, so it differs from any non-empty text.
        if (in.bad() || existing != text)
        {
            std::fprintf (stderr, "%s differs from the generator's output; regenerate it\n", argv[2]);
            return 1;
        }
        return 0;
    }

    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <output file> | --check <file>\n", argc > 0 ? argv[0] : "generator");
        return 2;
    }

    std::ofstream out (argv[1], std::ios::binary);
    out << text;
    // Closing flushes the buffer, so the test below also catches a write that fails late.
    out.close();
    if (! out)
    {
        std::fprintf (stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
