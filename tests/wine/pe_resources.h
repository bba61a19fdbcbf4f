// A reader of a Windows program's resources, from its PE file, and of its version resource.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using Bytes = std::vector<unsigned char>;

// Resource types, as Windows numbers them.
constexpr uint32_t iconType = 3;
constexpr uint32_t iconGroupType = 14;
constexpr uint32_t versionType = 16;
constexpr uint32_t manifestType = 24;

// A resource's type or name: a number, or a name (the resource compiler
// keeps names upper case).
struct ResourceId {
    uint32_t number = 0;
    std::string name;  // empty for a number

    bool operator<(const ResourceId& other) const
    {
        return std::tie(number, name) < std::tie(other.number, other.name);
    }
};

ResourceId numbered(uint32_t number);
ResourceId named(const std::string& name);

// The resources of a PE file, each in the first language it comes in.
// Throws std::runtime_error for a file that is not a well-formed PE file.
class PeResources {
public:
    explicit PeResources(const std::string& path);

    // The resource's bytes, or nullptr where there is none.
    const Bytes* find(const ResourceId& type, const ResourceId& name) const;

private:
    std::map<std::pair<ResourceId, ResourceId>, Bytes> resources;
};

// A version resource, flattened: each string under its blocks' keys, such as
// "StringFileInfo/040904B0/ProductName", and the fixed part's versions as
// their four numbers.
struct VersionInfo {
    std::map<std::string, std::string> strings;
    std::vector<uint32_t> translations;  // language, code page, language, code page...
    std::vector<uint32_t> fileVersion;
    std::vector<uint32_t> productVersion;
};

// Throws std::runtime_error where the resource is cut short or has no fixed
// part.
VersionInfo readVersionInfo(const Bytes& resource);

// Little-endian numbers and UTF-16 text in a resource, checked against its
// end.
class ByteReader {
public:
    explicit ByteReader(const Bytes& bytes) : data(bytes) {}

    uint32_t u16(size_t at) const { return number(at, 2); }
    uint32_t u32(size_t at) const { return number(at, 4); }
    // UTF-16 text up to its end mark, or of the given length in units; the
    // names and keys read here are ASCII, and anything else reads as '?'.
    std::string utf16(size_t at, size_t units = SIZE_MAX) const;
    Bytes slice(size_t at, size_t size) const;

private:
    void check(size_t at, size_t size) const;
    uint32_t number(size_t at, size_t size) const;

    const Bytes& data;
};
