// vantor-make-content: writes the instrument's content archive.
//
//   vantor-make-content OUT.big
//
// The archive is generated from code alone (no input files) and is the same, byte for byte, on every run.
#include "content/generator/DefaultContent.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace
{
bool writeFile (const std::filesystem::path& path, const Bytes& bytes)
{
    struct Closer
    {
        void operator() (std::FILE* f) const { std::fclose (f); }
    };
    std::unique_ptr<std::FILE, Closer> file (std::fopen (path.c_str(), "wb"));
    if (file == nullptr)
        return false;
    const bool written = std::fwrite (bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    return std::fclose (file.release()) == 0 && written;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: vantor-make-content OUT.big\n");
        return 1;
    }

    const std::filesystem::path out (argv[1]);
    std::error_code error;
    if (out.has_parent_path())
        std::filesystem::create_directories (out.parent_path(), error);

    // Write beside the target and rename, so that a build never leaves half an archive behind.
    const auto partial = std::filesystem::path (out.string() + ".partial");
    if (! writeFile (partial, buildDefaultContent()))
    {
        std::fprintf (stderr, "vantor-make-content: cannot write %s\n", partial.c_str());
        std::filesystem::remove (partial, error);
        return 2;
    }
    std::filesystem::rename (partial, out, error);
    if (error)
    {
        std::fprintf (stderr, "vantor-make-content: cannot move the archive to %s\n", out.c_str());
        std::filesystem::remove (partial, error);
        return 2;
    }
    return 0;
}
