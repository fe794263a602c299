#pragma once
// Safe MS-NRBF reader.
//
// The reader never trusts the stream:
// - only the class names (and member shapes) the caller lists are accepted; any other class,
//   array element type or record kind ends the read with an error (unlisted user classes may
//   be let through as plain nodes, see ReadOptions);
// - every length and count is checked against the bytes that remain before anything is
//   allocated, and input size, object count, nesting depth, array elements and string data
//   are bounded by ReadLimits;
// - member references must point at objects of the kind the member declares;
// - all failures come back as one message in ReadResult::error; nothing is thrown.
//
// Records understood: SerializationHeader, BinaryLibrary, ClassWithId,
// SystemClassWithMembersAndTypes, ClassWithMembersAndTypes, BinaryObjectString, BinaryArray
// (single dimension), ArraySinglePrimitive, ArraySingleObject, ArraySingleString,
// MemberPrimitiveTyped, MemberReference, ObjectNull, ObjectNullMultiple256,
// ObjectNullMultiple, MessageEnd.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/serialization/Nrbf.h"

namespace Engine::Serialization {

// The expected shape of one class: its full name, whether it lives in the system library or
// in a user library (and, if given, that library's simple name), and its members. The members
// must match by name and declared type (order free); a class library is compared by its
// simple name so that a version change of the library does not reject a file.
struct ClassShape {
    std::string name;
    bool systemClass = false;
    std::string librarySimpleName;  // empty: any user library
    std::vector<std::pair<std::string, MemberType>> members;
};

struct ReadLimits {
    std::size_t maxInputBytes = 1u << 20;
    std::size_t maxObjects = 4096;          // objects, strings and libraries together
    std::size_t maxDepth = 16;              // nesting of records written inline in member values
    std::size_t maxElements = 1u << 16;     // all array elements together
    std::size_t maxStringBytes = 1u << 16;  // one string
    std::size_t maxTotalStringBytes = 1u << 20;  // all strings, counting every reference
};

struct ReadOptions {
    std::vector<ClassShape> classes;
    // Class names allowed as the declared element type of typed object arrays
    // (for example an interface such as "Game.ISomething" for an ISomething[]).
    std::vector<std::string> arrayElementClasses;
    // Classes of a user library that are not listed are read as plain nodes (name, members as
    // the stream declares them) instead of ending the read, so that a caller can skip a record
    // it does not know and keep the rest. System classes must always be listed.
    bool readUnlistedUserClasses = false;
    ReadLimits limits;
};

struct ReadResult {
    std::unique_ptr<Document> document;
    std::string error;  // empty on success

    bool ok() const { return error.empty() && document && document->root != nullptr; }
    const Object* root() const { return document ? document->root : nullptr; }
};

ReadResult ReadNrbf(std::span<const std::uint8_t> bytes, const ReadOptions& options);

}  // namespace Engine::Serialization
