/*
 * Stateless helpers for handling the binary format: readable record names, a lower bound for the
 * encoded size of a primitive, and a strict UTF-8 check. None of them reads a stream or throws;
 * unknown input gives a fallback name, the smallest size or false.
 */
#include "engine/serialization/NrbfFormat.h"

namespace Engine::Serialization::Format {

// Takes the raw byte so that a value matching no record can still be named in a message.
const char* RecordName(std::uint8_t record) {
    switch (static_cast<Record>(record)) {
        case Record::SerializedStreamHeader:
            return "SerializedStreamHeader";
        case Record::ClassWithId:
            return "ClassWithId";
        case Record::SystemClassWithMembers:
            return "SystemClassWithMembers";
        case Record::ClassWithMembers:
            return "ClassWithMembers";
        case Record::SystemClassWithMembersAndTypes:
            return "SystemClassWithMembersAndTypes";
        case Record::ClassWithMembersAndTypes:
            return "ClassWithMembersAndTypes";
        case Record::BinaryObjectString:
            return "BinaryObjectString";
        case Record::BinaryArray:
            return "BinaryArray";
        case Record::MemberPrimitiveTyped:
            return "MemberPrimitiveTyped";
        case Record::MemberReference:
            return "MemberReference";
        case Record::ObjectNull:
            return "ObjectNull";
        case Record::MessageEnd:
            return "MessageEnd";
        case Record::BinaryLibrary:
            return "BinaryLibrary";
        case Record::ObjectNullMultiple256:
            return "ObjectNullMultiple256";
        case Record::ObjectNullMultiple:
            return "ObjectNullMultiple";
        case Record::ArraySinglePrimitive:
            return "ArraySinglePrimitive";
        case Record::ArraySingleObject:
            return "ArraySingleObject";
        case Record::ArraySingleString:
            return "ArraySingleString";
        case Record::MethodCall:
            return "MethodCall";
        case Record::MethodReturn:
            return "MethodReturn";
    }
    return "unknown record";
}

// A lower bound, so an array of n Int32 values needs at least 4n bytes.
std::size_t MinPrimitiveSize(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            return 8;
        // One byte is exact for Boolean, Byte and SByte. Char is UTF-8 and Decimal a
        // length-prefixed string, so both vary in length and may take more.
        default:
            return 1;
    }
}

// Decodes each sequence to its code point and then checks the range. E2 82 AC has length 3 and
// starts with 2, then becomes 0x82 and 0x20AC, which is accepted. Empty text is valid.
bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        if (b0 < 0x80) {
            ++i;
            continue;
        }
        std::size_t len = 0;
        std::uint32_t cp = 0;
        if ((b0 & 0xE0) == 0xC0) {
            len = 2;
            cp = b0 & 0x1F;
        } else if ((b0 & 0xF0) == 0xE0) {
            len = 3;
            cp = b0 & 0x0F;
        } else if ((b0 & 0xF8) == 0xF0) {
            len = 4;
            cp = b0 & 0x07;
        } else {
            // Reached by a continuation byte (80 to BF) with no lead before it, and by F8 to FF,
            // which never occur in UTF-8.
            return false;
        }
        // Must come before the loop below, which reads up to text[i + len - 1]. Since i < n, the
        // subtraction cannot wrap.
        if (n - i < len) {
            return false;
        }
        for (std::size_t k = 1; k < len; ++k) {
            const auto b = static_cast<unsigned char>(text[i + k]);
            if ((b & 0xC0) != 0x80) {
                return false;
            }
            cp = (cp << 6) | (b & 0x3F);
        }
        // Each length has a smallest code point that needs it. C0 80 decodes to 0 in two bytes,
        // below 0x80, so it is overlong.
        const bool overlong =
            (len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
        // The bit patterns alone still admit values beyond Unicode, such as F4 90 80 80
        // (0x110000), and surrogates, such as ED A0 80 (0xD800).
        if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        i += len;
    }
    return true;
}

}  // namespace Engine::Serialization::Format
