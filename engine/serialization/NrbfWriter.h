#pragma once
// MS-NRBF writer.
//
// Writes an object graph in the same record order and with the same object ids as the .NET
// BinaryFormatter: breadth-first from the root (id 1), a BinaryLibrary record written just
// before the first record that needs it (library ids share the object id counter), full
// class metadata the first time a class appears and ClassWithId afterwards, strings inline,
// every other object as a MemberReference to a record that follows, runs of null array
// elements as ObjectNull / ObjectNullMultiple256 / ObjectNullMultiple, and a closing
// MessageEnd.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/serialization/Nrbf.h"

namespace Engine::Serialization {

struct WriteResult {
    std::vector<std::uint8_t> bytes;
    std::string error;  // empty on success; set when a value does not fit its declared type
    bool ok() const { return error.empty(); }
};

WriteResult WriteNrbf(const Object& root);

}  // namespace Engine::Serialization
