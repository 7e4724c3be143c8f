#pragma once

#include "engine/MorrowFile.h"
#include "engine/PosixFileIO.h"

#include <string>

// Where the instrument's content lives. The shell implements it from its content locations; the engine
// only asks for the folder.
class ContentFolderProvider
{
public:
    virtual ~ContentFolderProvider() = default;
    // The content folder (absolute), or empty when none is known.
    virtual std::string contentFolder() const = 0;
};

// A content file read through PosixFileIO. Opens existing regular files only, in mode "rb" (binary,
// measuring the size) or "r" (text); any other mode leaves it unopened.
class QRXMorrowFile final : public MorrowFile
{
public:
    QRXMorrowFile (const std::string& path, const char* mode);
    ~QRXMorrowFile() override;

    bool isOpen() const override;
    std::int64_t size() const override;
    bool seek (std::int64_t position) override;
    std::size_t read (void* buffer, std::size_t count) override;
    bool readLine (char* buffer, std::size_t capacity) override;
    std::size_t readAt (std::int64_t position, void* buffer, std::size_t count) override;

private:
    PosixFileIO file;
    bool opened = false;
};

// The factory the processor installs: every file opens in binary mode, whatever mode is asked for.
// With a folder provider, only files inside the content folder are opened.
class QRXMorrowFileFactory final : public MorrowFileFactory
{
public:
    explicit QRXMorrowFileFactory (const ContentFolderProvider* folders = nullptr);
    std::unique_ptr<MorrowFile> open (const std::string& path, const char* mode) override;

private:
    const ContentFolderProvider* folders;
};
