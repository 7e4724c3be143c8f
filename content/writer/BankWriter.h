#pragma once

#include "content/writer/ArchiveWriter.h"

#include <string>
#include <vector>

// Builds one bank file of the content archive: the 88-byte header, the data block (item records, names,
// sample table) and the item and sample bytes after it. Offsets are counted from the header's start.
class BankWriter
{
public:
    explicit BankWriter (int kind);

    void setSecondText (std::string text) { secondText = std::move (text); }
    // Format byte 13 masks size and offset words; our content never uses it (tests do).
    void setFormat (int format) { formatByte = format; }

    // Adds an item stored in the archive; returns its index, or -1 for a part of 1 to 4 bytes (such
    // size words name external files).
    int addItem (std::string name, std::string text, Bytes partA, Bytes partB = {});
    // Adds an item kept in its own file next to the archive (size word 1 ".fxp", 2 ".fxb", 3 ".tun",
    // 4 ".phr"); returns its index, or -1 for another size word.
    int addExternalItem (std::string name, std::string text, int sizeWord);
    // Adds a sample entry; returns its index (entry 0 is never used, so the first sample is 1), or -1
    // for 1 to 4 bytes.
    int addSample (Bytes data);

    Bytes build() const;

    // The archive entry name of a bank: "<folder>/<NNN><name>.bnk".
    static std::string entryName (const std::string& folder, int number, const std::string& name);

private:
    struct Item
    {
        std::string name;
        std::string text;
        Bytes a;
        Bytes b;
        int externalSizeWord = 0;
    };

    int bankKind;
    int formatByte = 0;
    std::string secondText;
    std::vector<Item> items;
    std::vector<Bytes> samples;
};
