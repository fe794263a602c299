#pragma once
// Record kinds and small helpers shared by the reader and the writer.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/serialization/Nrbf.h"

namespace Engine::Serialization::Format {

enum class Record : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

enum class ArrayShape : std::uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

const char* RecordName(std::uint8_t record);

// Bytes a primitive of this type occupies at least (variable-size types count 1).
std::size_t MinPrimitiveSize(PrimitiveType type);

bool IsValidUtf8(std::string_view text);

}  // namespace Engine::Serialization::Format
