// Feeds arbitrary bytes to the reader with two option sets: a permissive one that accepts a
// few generic classes, and one that accepts nothing. Every successful read is
// written back and read again, which must succeed and give the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/serialization/NrbfReader.h"
#include "engine/serialization/NrbfWriter.h"

using namespace Engine::Serialization;

namespace {

ReadOptions FuzzOptions() {
    ReadOptions o;
    o.limits.maxInputBytes = 1u << 16;
    o.limits.maxElements = 1u << 12;
    o.limits.maxObjects = 512;
    o.limits.maxTotalStringBytes = 1u << 16;
    o.arrayElementClasses = {"Fuzz.Node"};
    // A generic class with every kind of member, for streams the fuzzer invents.
    o.classes.push_back({"Fuzz.Node",
                         true,
                         "",
                         {{"next", MemberType::Object()},
                          {"name", MemberType::String()},
                          {"items", MemberType::ObjectArray()},
                          {"words", MemberType::StringArray()},
                          {"flag", MemberType::Primitive(PrimitiveType::Boolean)},
                          {"letter", MemberType::Primitive(PrimitiveType::Char)},
                          {"amount", MemberType::Primitive(PrimitiveType::Decimal)},
                          {"ratio", MemberType::Primitive(PrimitiveType::Double)}}});
    // A class from a named library with primitive arrays and a typed array of nodes.
    const std::string lib = "Fuzz.Library";
    o.classes.push_back({"Fuzz.Table",
                         false,
                         lib,
                         {{"counts", MemberType::PrimitiveArray(PrimitiveType::Int32)},
                          {"marks", MemberType::PrimitiveArray(PrimitiveType::Boolean)},
                          {"nodes", MemberType::Class("Fuzz.Node[]", lib)},
                          {"size", MemberType::Primitive(PrimitiveType::Int32)}}});
    return o;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ReadOptions options = FuzzOptions();
    static const ReadOptions nothing = [] {
        ReadOptions o;
        o.limits = FuzzOptions().limits;
        return o;
    }();
    std::span<const std::uint8_t> bytes(data, size);
    ReadResult none = ReadNrbf(bytes, nothing);
    ReadResult result = ReadNrbf(bytes, options);
    if (!result.ok()) {
        return 0;
    }
    WriteResult written = WriteNrbf(*result.root());
    if (!written.ok()) {
        std::abort();
    }
    // Strings referenced more than once are written out once per reference, so the copy
    // may be larger than the input.
    static const ReadOptions relaxed = [] {
        ReadOptions o = FuzzOptions();
        o.limits.maxInputBytes = 1u << 24;
        o.limits.maxObjects = 1u << 16;
        o.limits.maxTotalStringBytes = 1u << 26;
        return o;
    }();
    ReadResult again = ReadNrbf(written.bytes, relaxed);
    if (!again.ok()) {
        std::abort();
    }
    WriteResult rewritten = WriteNrbf(*again.root());
    if (!rewritten.ok() || rewritten.bytes != written.bytes) {
        std::abort();
    }
    (void)none;
    return 0;
}
