// Scratch folders, and reading and writing whole text files.
#include "scratch.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

// Makes a uniquely named folder with mkdtemp, open only to its owner, and removes it with
// everything in it when the object goes; the file helpers beside it report no errors, so a failed
// read gives an empty string.
ScratchDir::ScratchDir()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr ? tmp : "/tmp") + "/vantrelle-test-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a scratch folder: " + std::string(std::strerror(errno)));
    }
    path_ = pattern;
}

ScratchDir::~ScratchDir()
{
    // Taking the error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream(path) << text;
}

std::string lastLines(const std::string& text, int count)
{
    size_t start = text.size();
    // One pass more than count, because the first finds the newline that ends the text: for
    // "a\nb\nc\n" and 2, start goes 5, 3, 1, leaving "b\nc\n".
    for (int i = 0; i <= count && start > 0; ++i) {
        start = text.rfind('\n', start - 1);
        if (start == std::string::npos) {
            return text;
        }
    }
    return text.substr(start + 1);
}
