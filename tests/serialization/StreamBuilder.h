/*
 * Appends each piece to one public byte vector and returns the builder, so a test spells out a
 * stream as a chain of calls in stream order.
 */
#pragma once
// Builds MS-NRBF byte streams by hand for the reader and writer tests.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace SerializationTest {

class StreamBuilder {
public:
    StreamBuilder& U8(std::uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    StreamBuilder& Bytes(std::initializer_list<std::uint8_t> list) {
        bytes.insert(bytes.end(), list.begin(), list.end());
        return *this;
    }
    StreamBuilder& I32(std::int32_t v) {
        auto u = static_cast<std::uint32_t>(v);
        // Shifting puts the low byte first whatever the host's byte order: -7 becomes F9 FF FF FF.
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
        }
        return *this;
    }
    StreamBuilder& Str(const std::string& s) {
        auto n = static_cast<std::uint32_t>(s.size());
        // The length goes out in 7-bit groups, low group first, with the high bit set while more
        // follow: 300 becomes AC 02. The loop runs at least once, so an empty string still writes
        // a zero byte.
        do {
            std::uint8_t b = n & 0x7F;
            n >>= 7;
            bytes.push_back(n ? static_cast<std::uint8_t>(b | 0x80) : b);
        } while (n);
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    StreamBuilder& Header(std::int32_t rootId = 1) {
        return U8(0).I32(rootId).I32(-1).I32(1).I32(0);
    }
    StreamBuilder& Library(std::int32_t id, const std::string& name) {
        return U8(12).I32(id).Str(name);
    }
    StreamBuilder& End() { return U8(11); }

    std::vector<std::uint8_t> bytes;
};

}  // namespace SerializationTest
