#pragma once

// A private temporary folder for fuzz targets that read and write files: emptied before each
// input, filled from the input, and compared before and after the code under test ran, so a
// target can assert what was (and was not) written.

#include <map>
#include <string>
#include <string_view>

class FuzzFolder
{
public:
    // One folder per process, made on first use under the system's temporary folder.
    explicit FuzzFolder(const std::string& name);
    // Removes the folder and everything in it.
    ~FuzzFolder();
    FuzzFolder(const FuzzFolder&) = delete;
    FuzzFolder& operator=(const FuzzFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& relative) const { return path_ + "/" + relative; }

    // Removes everything inside the folder.
    void Clear() const;
    // Writes a file (its folders made as needed).
    void Put(const std::string& relative, std::string_view bytes) const;

    // Every file and folder below the folder: path relative to it, then the bytes of a regular
    // file, "<folder>" for a folder, "<other>" for anything else.
    std::map<std::string, std::string> Snapshot() const;

private:
    std::string path_;
};

// Ends the process with a message when a property that must hold does not: the fuzzer keeps
// the input that did it.
void FuzzCheck(bool holds, const char* what);
