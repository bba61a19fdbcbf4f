// A minimal PNG writer: 8-bit RGB, the image data in stored (uncompressed)
// deflate blocks, so it needs no compression library.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "pixels.h"

namespace {

// Builds a PNG file in memory and writes it out in one go. writePng lays the pixels out as rows,
// zlibStored wraps them in a zlib stream without compressing, and putChunk frames each part with
// its length and a checksum from crc32. Numbers in the chunk framing go through putBigEndian,
// while the stored blocks inside the stream have their lengths low byte first.
uint32_t crc32(const std::vector<uint8_t>& bytes, size_t from)
{
    uint32_t crc = 0xffffffffu;
    for (size_t i = from; i < bytes.size(); ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) {
            // The subtraction gives all ones when the low bit is set and zero otherwise, so the
            // polynomial is mixed in only for a set bit, without a branch.
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

void putBigEndian(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<uint8_t>(value >> shift));
    }
}

void putChunk(std::vector<uint8_t>& file, const char type[5], const std::vector<uint8_t>& data)
{
    putBigEndian(file, static_cast<uint32_t>(data.size()));
    // Taken after the length is written, because the checksum covers the type and the data but not
    // the length.
    const size_t typeStart = file.size();
    file.insert(file.end(), type, type + 4);
    file.insert(file.end(), data.begin(), data.end());
    putBigEndian(file, crc32(file, typeStart));
}

// A zlib stream of stored blocks, at most 65535 bytes each.
std::vector<uint8_t> zlibStored(const std::vector<uint8_t>& raw)
{
    std::vector<uint8_t> out = {0x78, 0x01};
    size_t at = 0;
    // Runs at least once, so empty input still gets a final block. 70000 bytes make two: 65535 not
    // marked last, then 4465 marked last.
    do {
        const size_t length = std::min<size_t>(65535, raw.size() - at);
        const bool last = at + length == raw.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<uint8_t>(length & 0xff));
        out.push_back(static_cast<uint8_t>(length >> 8));
        // The length again with its bits inverted, as the format requires for a stored block.
        out.push_back(static_cast<uint8_t>(~length & 0xff));
        out.push_back(static_cast<uint8_t>((~length >> 8) & 0xff));
        out.insert(out.end(), raw.begin() + static_cast<long>(at), raw.begin() + static_cast<long>(at + length));
        at += length;
    } while (at < raw.size());

    // Adler-32 over the raw bytes, not the block headers. The sum a starts at 1, and b adds up
    // each value of a, so the order of bytes counts.
    uint32_t a = 1;
    uint32_t b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    putBigEndian(out, (b << 16) | a);
    return out;
}

}  // namespace

bool writePng(const Capture& picture, const std::string& path)
{
    const Rect& area = picture.area();
    std::vector<uint8_t> raw;
    // One filter byte and three colour bytes a pixel for each row: 640 by 480 takes 480 * 1921 =
    // 922080 bytes.
    raw.reserve(static_cast<size_t>(area.height) * (1 + 3 * static_cast<size_t>(area.width)));
    for (int y = 0; y < area.height; ++y) {
        raw.push_back(0);  // no filter on this row
        for (int x = 0; x < area.width; ++x) {
            const Rgb c = picture.at(x, y);
            // A pixel the capture doesn't have is -1 in each channel, which the cast turns into
            // 255, so it comes out white.
            raw.insert(raw.end(), {static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g), static_cast<uint8_t>(c.b)});
        }
    }

    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> header;
    putBigEndian(header, static_cast<uint32_t>(area.width));
    putBigEndian(header, static_cast<uint32_t>(area.height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter, no interlace
    putChunk(file, "IHDR", header);
    putChunk(file, "IDAT", zlibStored(raw));
    putChunk(file, "IEND", {});

    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    // If the file couldn't be opened the stream is already in a failed state, the write does
    // nothing and this gives false.
    return static_cast<bool>(out);
}
