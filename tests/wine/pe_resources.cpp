// Reading a PE file's resources, and a version resource's tree.
//
// The section table maps the resource directory's addresses to file offsets;
// the directory is a tree of type, then name, then language.
#include "pe_resources.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

// Turns a PE file into a map from type and name to bytes, and turns a version resource's bytes
// into strings and numbers. The PeResources constructor reads the headers and section table, then
// walks the tree and copies out each leaf it keeps, so the map outlives the file's buffer.
// readVersionInfo works separately on one such copy, checking the fixed part before it recurses
// through the nodes. All numbers and text pass through ByteReader, whose bounds check throws on a
// read past the end.
constexpr uint32_t peSignature = 0x00004550;  // "PE\0\0"
constexpr uint32_t pe32PlusMagic = 0x20b;
constexpr size_t resourceDirectoryIndex = 2;
constexpr uint32_t subdirectoryBit = 0x80000000u;  // in an entry's target; in its id, a name
constexpr uint32_t fixedVersionSignature = 0xfeef04bd;

struct Section {
    uint32_t address, size, offset;
};

Bytes readFile(const std::string& path)
{
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        throw std::runtime_error("cannot read " + path);
    }
    return Bytes(std::istreambuf_iterator<char>(stream), {});
}

// Keeps a reference to the reader, which must outlive the tree. Offsets inside the tree count from
// the root address.
class ResourceTree {
public:
    ResourceTree(const ByteReader& in, std::vector<Section> table, uint32_t rootAddress)
        : file(in), sections(std::move(table)), root(rootAddress)
    {
    }

    struct Entry {
        ResourceId id;
        uint32_t target;  // a further directory's offset from the root, with subdirectoryBit, or a leaf's
    };

    // A directory's entries, the named ones first as in the file.
    std::vector<Entry> directory(uint32_t offset) const
    {
        const size_t at = fileOffset(root + offset);
        // The 16-byte header ends with two counts, named entries then numbered ones; 8-byte
        // entries follow, so entry 1 starts at byte 24.
        const size_t count = file.u16(at + 12) + file.u16(at + 14);
        std::vector<Entry> entries;
        for (size_t i = 0; i < count; ++i) {
            const size_t entry = at + 16 + 8 * i;
            const uint32_t id = file.u32(entry);
            ResourceId resourceId = numbered(id);
            if ((id & subdirectoryBit) != 0) {
                // A name is stored as a 16-bit length in units followed by the text, with no end
                // mark to rely on.
                const size_t name = fileOffset(root + (id & ~subdirectoryBit));
                resourceId = named(file.utf16(name + 2, file.u16(name)));
            }
            entries.push_back({resourceId, file.u32(entry + 4)});
        }
        return entries;
    }

    static uint32_t subdirectory(const Entry& entry)
    {
        if ((entry.target & subdirectoryBit) == 0) {
            throw std::runtime_error("a resource where the tree has a directory");
        }
        return entry.target & ~subdirectoryBit;
    }

    Bytes leaf(const Entry& entry) const
    {
        const size_t at = fileOffset(root + entry.target);
        // The leaf's record holds an address in the loaded image, not an offset from the root, so
        // the root is not added here.
        return file.slice(fileOffset(file.u32(at)), file.u32(at + 4));
    }

private:
    size_t fileOffset(uint32_t address) const
    {
        for (const Section& s : sections) {
            // Comparing the difference avoids overflow in address + size. With a section at 0x5000
            // stored at offset 0x2400, address 0x5010 becomes 0x2410.
            if (address >= s.address && address - s.address < s.size) {
                return address - s.address + s.offset;
            }
        }
        throw std::runtime_error("no section holds the address " + std::to_string(address));
    }

    const ByteReader& file;
    std::vector<Section> sections;
    uint32_t root;
};

size_t alignedTo4(size_t offset)
{
    return (offset + 3) & ~size_t{3};
}

std::vector<uint32_t> versionNumbers(const ByteReader& in, size_t at)
{
    // Each 32-bit word packs two numbers, the upper half first: 0x00010002 and 0x00030000 give 1,
    // 2, 3, 0.
    const uint32_t high = in.u32(at);
    const uint32_t low = in.u32(at + 4);
    return {high >> 16, high & 0xffff, low >> 16, low & 0xffff};
}

// A node of the version tree: its length, its value's length, its type (1
// for text), its key, then its value and its children, each starting on a
// 4-byte boundary.
struct VersionNode {
    // The initialisers use members set before them, so the declaration order below matters. The
    // key's size plus one counts its end mark: a 15-character key at offset 0 ends at 6 + 32 = 38,
    // and the value starts at 40.
    VersionNode(const ByteReader& in, size_t offset)
        : at(offset),
          length(in.u16(at)),
          valueLength(in.u16(at + 2)),
          text(in.u16(at + 4) == 1),
          key(in.utf16(at + 6)),
          value(alignedTo4(at + 6 + 2 * (key.size() + 1)))
    {
    }

    // Where the children start: text values are counted in UTF-16 units.
    size_t children() const { return alignedTo4(value + (text ? 2 * valueLength : valueLength)); }
    size_t end() const { return at + length; }

    size_t at, length, valueLength;
    bool text;
    std::string key;
    size_t value;
};

void readVersionNodes(const ByteReader& in, size_t from, size_t to, const std::string& path, VersionInfo& info)
{
    for (size_t at = from; at < to;) {
        const VersionNode node(in, at);
        // A zero length would leave the position where it is and loop for ever.
        if (node.length == 0) {
            break;
        }
        const std::string name = path.empty() ? node.key : path + "/" + node.key;
        if (node.text && node.valueLength > 0) {
            // Read up to the end mark, not by the stated length. A text node without a value gets
            // no entry in the map.
            info.strings[name] = in.utf16(node.value);
        } else if (node.key == "Translation") {
            // This value's length is in bytes, so 4 bytes give two numbers.
            for (size_t i = 0; i + 2 <= node.valueLength; i += 2) {
                info.translations.push_back(in.u16(node.value + i));
            }
        }
        readVersionNodes(in, node.children(), node.end(), name, info);
        at = alignedTo4(node.end());
    }
}

}  // namespace

ResourceId numbered(uint32_t number)
{
    return {number, {}};
}

ResourceId named(const std::string& name)
{
    return {0, name};
}

std::string ByteReader::utf16(size_t at, size_t units) const
{
    std::string text;
    for (size_t i = 0; i < units; ++i) {
        const uint32_t unit = u16(at + 2 * i);
        // Only the default length stops at a zero unit; with a given length, zeros are kept as
        // characters.
        if (units == SIZE_MAX && unit == 0) {
            break;
        }
        // One character per unit, whatever the unit, so the result's size equals the number of
        // units read; VersionNode relies on this to find its value.
        text += unit < 0x80 ? static_cast<char>(unit) : '?';
    }
    return text;
}

Bytes ByteReader::slice(size_t at, size_t size) const
{
    check(at, size);
    const auto begin = data.begin() + static_cast<std::ptrdiff_t>(at);
    return Bytes(begin, begin + static_cast<std::ptrdiff_t>(size));
}

void ByteReader::check(size_t at, size_t size) const
{
    // Subtracting after the first test keeps a huge size from wrapping at + size round to a small
    // number.
    if (at > data.size() || size > data.size() - at) {
        throw std::runtime_error("cut short: " + std::to_string(size) + " bytes at " + std::to_string(at) + " of " +
                                 std::to_string(data.size()));
    }
}

uint32_t ByteReader::number(size_t at, size_t size) const
{
    check(at, size);
    uint32_t value = 0;
    // Starts from the last byte, the most significant: bytes 0b 02 give 0x02, then 0x020b.
    for (size_t i = size; i-- > 0;) {
        value = value << 8 | data[at + i];
    }
    return value;
}

PeResources::PeResources(const std::string& path)
{
    const Bytes bytes = readFile(path);
    const ByteReader file(bytes);
    const size_t header = file.u32(0x3c);
    if (file.u32(header) != peSignature) {
        throw std::runtime_error(path + " is no PE file");
    }
    const size_t sectionCount = file.u16(header + 6);
    // The optional header follows the 4-byte signature and the 20-byte file header. Its magic
    // number tells where the table of data directories starts.
    const size_t optionalHeader = header + 24;
    const size_t optionalHeaderSize = file.u16(header + 20);
    const size_t directories = optionalHeader + (file.u16(optionalHeader) == pe32PlusMagic ? 112 : 96);
    const uint32_t root = file.u32(directories + 8 * resourceDirectoryIndex);
    // No resource directory: the map stays empty and find returns nullptr for every request.
    if (root == 0) {
        return;
    }
    std::vector<Section> sections;
    for (size_t i = 0; i < sectionCount; ++i) {
        // Section headers are 40 bytes each and start after the optional header, whose size is
        // taken from the file.
        const size_t s = optionalHeader + optionalHeaderSize + 40 * i;
        sections.push_back({file.u32(s + 12), file.u32(s + 8), file.u32(s + 20)});
    }
    const ResourceTree tree(file, std::move(sections), root);
    for (const ResourceTree::Entry& type : tree.directory(0)) {
        for (const ResourceTree::Entry& name : tree.directory(ResourceTree::subdirectory(type))) {
            const std::vector<ResourceTree::Entry> languages = tree.directory(ResourceTree::subdirectory(name));
            if (!languages.empty()) {
                resources[{type.id, name.id}] = tree.leaf(languages.front());
            }
        }
    }
}

const Bytes* PeResources::find(const ResourceId& type, const ResourceId& name) const
{
    const auto found = resources.find({type, name});
    // The pointer leads into this object's map, so it must not be used after the object is gone.
    return found == resources.end() ? nullptr : &found->second;
}

VersionInfo readVersionInfo(const Bytes& resource)
{
    const ByteReader in(resource);
    const VersionNode root(in, 0);
    // The length is tested first; 52 bytes cover the signature and both versions read below.
    if (root.valueLength < 52 || in.u32(root.value) != fixedVersionSignature) {
        throw std::runtime_error("the version resource has no fixed part");
    }
    VersionInfo info;
    info.fileVersion = versionNumbers(in, root.value + 8);
    info.productVersion = versionNumbers(in, root.value + 16);
    readVersionNodes(in, root.children(), root.end(), "", info);
    return info;
}
