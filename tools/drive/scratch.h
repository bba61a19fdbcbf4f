// Scratch folders that go with their object, and whole text files read and written.
#pragma once

#include <string>

// A folder under TMPDIR that goes with the object.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The whole file; empty when it cannot be read.
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& text);
// The last count lines of text, for quoting a log.
std::string lastLines(const std::string& text, int count);
