// vantor-content: builds content archives from a manifest and lists what an archive holds.
//
//   vantor-content build MANIFEST OUT.big
//   vantor-content list ARCHIVE
//
// A manifest is a text file of lines with fields separated by '|' ('#' starts a comment line):
//   bank|KIND|NUMBER|NAME|SECOND TEXT      KIND: patch, sample, wavetable, tuning, drawbar, phrase
//   item|NAME|TEXT|FILE A[|FILE B]         item data copied from files (paths relative to the manifest)
//   external|NAME|TEXT|EXT                 an item kept in its own file: fxp, fxb, tun or phr
//   sample|FILE                            a sample entry of the current bank (numbered from 1)
#include "content/writer/ArchiveWriter.h"
#include "content/writer/BankWriter.h"
#include "engine/MorrowContent.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// The position plus one is the kind number given to BankWriter, and kindFolders must keep the same
// order: "wavetable" is at 2, becomes kind 3, and its folder is kindFolders[3 - 1], "Wavetables".
constexpr const char* kindNames[] = { "patch", "sample", "wavetable", "tuning", "drawbar", "phrase" };
constexpr const char* kindFolders[] = { "Patches", "Samples", "Wavetables", "Tunings", "Drawbars", "Phrases" };
// The position plus one is the size word passed to addExternalItem, from 1 for fxp to 4 for phr,
// so reordering the list changes the number each extension gets.
constexpr const char* externalExtensions[] = { "fxp", "fxb", "tun", "phr" };

std::vector<std::string> splitFields (const std::string& line)
{
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in (line);
    while (std::getline (in, field, '|'))
        fields.push_back (field);
    // getline reports no empty field after a final separator, so it is added here: "a|b|" gives
    // "a", "b" and "". An empty line gives no fields at all.
    if (! line.empty() && line.back() == '|')
        fields.emplace_back();
    return fields;
}

// An unopened file gives nothing, while an empty file gives an empty Bytes; callers rely on the
// difference to report only the former as unreadable.
std::optional<Bytes> readFile (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);
    if (! in)
        return std::nullopt;
    return Bytes (std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>());
}

// Gives -1 for an unknown name, so that callers who add one get 0 as "not found" and 1 upwards as
// valid numbers.
int indexOf (const char* const* names, int count, const std::string& name)
{
    for (int i = 0; i < count; ++i)
        if (name == names[i])
            return i;
    return -1;
}

// A bank as collected so far, with its 1-based kind. It is kept until the whole manifest has been
// read, and only then built into an archive entry.
struct PendingBank
{
    int kind;
    int number;
    std::string name;
    BankWriter writer;
};

// Reads the whole manifest into banks before creating the archive, so a bad line ends the run with
// no output written. Returns 2 for trouble with the manifest or the files it names and 3 when the
// archive cannot be written.
int build (const std::string& manifestPath, const std::string& outPath)
{
    std::ifstream manifest (manifestPath);
    if (! manifest)
    {
        std::cerr << "cannot read " << manifestPath << "\n";
        return 2;
    }
    // Keeps the slash: "sets/a.txt" gives "sets/", so "x.fxp" resolves to "sets/x.fxp". A manifest
    // without a folder gives an empty base, and absolute paths pass unchanged.
    const auto slash = manifestPath.find_last_of ('/');
    const std::string base = slash == std::string::npos ? std::string() : manifestPath.substr (0, slash + 1);
    auto resolve = [&base] (const std::string& p) { return ! p.empty() && p[0] == '/' ? p : base + p; };

    std::vector<PendingBank> banks;
    std::string line;
    int lineNumber = 0;
    // Returns the exit code as well as printing, so that each check can leave build in one
    // statement.
    auto fail = [&] (const std::string& why)
    {
        std::cerr << manifestPath << ":" << lineNumber << ": " << why << "\n";
        return 2;
    };

    while (std::getline (manifest, line))
    {
        ++lineNumber;
        // A manifest with Windows line ends would otherwise carry the carriage return into its
        // last field, often a file name.
        if (! line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        // Empty lines are already skipped, so f[0] exists.
        const auto f = splitFields (line);

        if (f[0] == "bank")
        {
            if (f.size() < 4)
                return fail ("bank needs KIND|NUMBER|NAME");
            const int kind = indexOf (kindNames, 6, f[1]) + 1;
            // stoi throws when the text does not start with a number or the number overflows; the
            // -1 then stays and the range check below rejects it.
            int number = -1;
            try
            {
                number = std::stoi (f[2]);
            }
            catch (...)
            {
            }
            if (kind == 0 || number < 0 || number > 127 || f[3].empty())
                return fail ("bad bank kind, number (0-127) or name");
            banks.push_back ({ kind, number, f[3], BankWriter (kind) });
            if (f.size() > 4)
                banks.back().writer.setSecondText (f[4]);
            continue;
        }
        if (banks.empty())
            return fail ("'" + f[0] + "' before the first bank");
        // Fetched again for each line, because adding a bank can move the vector's elements and
        // leave an older reference dangling.
        BankWriter& bank = banks.back().writer;

        if (f[0] == "item" && f.size() >= 4)
        {
            const auto a = readFile (resolve (f[3]));
            // A missing or empty FILE B counts as empty data, not as a failure; only a named file
            // that cannot be read leaves b without a value.
            const auto b = f.size() > 4 && ! f[4].empty() ? readFile (resolve (f[4])) : std::optional<Bytes> (Bytes());
            if (! a || ! b)
                return fail ("cannot read the item's file");
            if (bank.addItem (f[1], f[2], *a, *b) < 0)
                return fail ("item data of 1 to 4 bytes cannot be stored");
        }
        else if (f[0] == "external" && f.size() >= 4)
        {
            const int sizeWord = indexOf (externalExtensions, 4, f[3]) + 1;
            if (sizeWord == 0 || bank.addExternalItem (f[1], f[2], sizeWord) < 0)
                return fail ("external items are fxp, fxb, tun or phr");
        }
        else if (f[0] == "sample" && f.size() >= 2)
        {
            const auto data = readFile (resolve (f[1]));
            if (! data || bank.addSample (*data) < 0)
                return fail ("cannot read the sample's file, or it has 1 to 4 bytes");
        }
        else
        {
            return fail ("unknown or incomplete line");
        }
    }

    ArchiveWriter archive;
    for (const auto& b : banks)
        archive.addEntry (BankWriter::entryName (kindFolders[b.kind - 1], b.number, b.name), b.writer.build());
    if (! archive.writeTo (outPath))
    {
        std::cerr << "cannot write " << outPath << "\n";
        return 3;
    }
    return 0;
}

// Prints the notes even when loading succeeds, then copies the listing to standard output. The
// listing's name is the archive path with "content.txt" appended directly: "a.big" gives
// "a.bigcontent.txt".
int list (const std::string& archivePath)
{
    MorrowContent content;
    const bool read = content.loadArchive (archivePath, true);
    for (const auto& note : content.archiveNotes())
        std::cerr << archivePath << ": " << note << "\n";
    if (! read)
    {
        std::cerr << "cannot read the archive " << archivePath << "\n";
        return 2;
    }
    std::ifstream listing (archivePath + "content.txt");
    std::cout << listing.rdbuf();
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    // Leaves out the program name, so args[0] is the command; the size is tested before any
    // element is read.
    const std::vector<std::string> args (argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "build")
        return build (args[1], args[2]);
    if (args.size() == 2 && args[0] == "list")
        return list (args[1]);

    std::cerr << "usage: vantor-content build MANIFEST OUT.big\n"
                 "       vantor-content list ARCHIVE   (also writes ARCHIVEcontent.txt)\n";
    return 1;
}
