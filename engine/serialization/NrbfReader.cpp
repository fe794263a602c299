/*
 * Decodes an NRBF byte stream into a Document whose values point directly at other objects, or
 * returns an error text instead. ReadNrbf builds a Parser for the call, and Run takes it through
 * two phases. ParseStream first walks the records in stream order, descending through ReadValue
 * and ParseObjectRecord for nested ones, while maps keyed by id collect objects, strings,
 * libraries and class metadata. Resolve then replaces stored reference ids with what they name and
 * tests values against their declared types; this has to wait because a reference may come before
 * its target. Failing steps record a message through Fail and hand false up the call chain.
 * Counters for objects, array elements and string bytes are charged against the caller's limits
 * along the way.
 */
#include "engine/serialization/NrbfReader.h"

#include <new>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/serialization/NrbfFormat.h"

namespace Engine::Serialization {

using Format::Record;

// Good for a single Run: the position, maps and counters are not reset afterwards. The input bytes
// and the ReadOptions are borrowed, not copied, so both must outlive the parser.
class Parser {
public:
    Parser(std::span<const std::uint8_t> data, const ReadOptions& options)
        : data_(data), options_(options), limits_(options.limits) {}

    // The document reaches the result only after both parsing and resolving succeed. On failure
    // the partly built one stays in document_ and dies with the parser, so callers see just the
    // error text.
    ReadResult Run() {
        ReadResult result;
        document_ = std::make_unique<Document>();
        if (data_.size() > limits_.maxInputBytes) {
            Fail("stream of " + std::to_string(data_.size()) + " bytes exceeds the limit of " +
                 std::to_string(limits_.maxInputBytes));
        } else if (ParseStream() && Resolve()) {
            result.document = std::move(document_);
            return result;
        }
        result.error = error_;
        return result;
    }

private:
    // ---- errors and raw reads -------------------------------------------------------------

    bool Fail(const std::string& message) {
        // The first message wins, so an outer step that also calls Fail cannot hide the original
        // cause. The constant false result lets callers write "return Fail(...)" or "condition ||
        // Fail(...)". During Resolve the reported byte is simply the one after MessageEnd, since
        // nothing is read any more.
        if (error_.empty()) {
            error_ = "NRBF stream: " + message + " (at byte " + std::to_string(position_) + ")";
        }
        return false;
    }

    // Relies on position_ never passing data_.size(); otherwise this unsigned subtraction would
    // wrap to a huge number. Code that advances position_ therefore has to check the available
    // bytes first.
    std::size_t Remaining() const { return data_.size() - position_; }

    bool Need(std::size_t n, const char* what) {
        // Compares n with what is left instead of computing position_ + n, which could overflow
        // for a large n.
        if (Remaining() < n) {
            return Fail(std::string("truncated: ") + what + " needs " + std::to_string(n) +
                        " bytes, " + std::to_string(Remaining()) + " remain");
        }
        return true;
    }

    bool ReadU8(std::uint8_t& out, const char* what) {
        if (!Need(1, what)) {
            return false;
        }
        out = data_[position_++];
        return true;
    }

    // Does no bounds check itself, so callers must have passed Need(n) first, and n may be at most
    // 8 to keep the shift inside 64 bits. The lowest byte comes first: 2A 01 00 00 gives 0x2A +
    // (0x01 << 8) = 298.
    std::uint64_t TakeLittleEndian(std::size_t n) {
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < n; ++i) {
            v |= static_cast<std::uint64_t>(data_[position_ + i]) << (8 * i);
        }
        position_ += n;
        return v;
    }

    bool ReadI32(std::int32_t& out, const char* what) {
        if (!Need(4, what)) {
            return false;
        }
        // Narrowing to 32 unsigned bits before the signed cast keeps the bit pattern, so FE FF FF
        // FF becomes -2.
        out = static_cast<std::int32_t>(static_cast<std::uint32_t>(TakeLittleEndian(4)));
        return true;
    }

    // A count or length: an Int32 that must not be negative.
    bool ReadCount(std::int32_t& out, const char* what) {
        if (!ReadI32(out, what)) {
            return false;
        }
        // Rejecting negatives here is what lets callers cast the result to std::size_t; -1 would
        // otherwise turn into an enormous length.
        if (out < 0) {
            return Fail(std::string("negative ") + what + " " + std::to_string(out));
        }
        return true;
    }

    // LengthPrefixedString: 7-bit encoded length (at most 5 bytes) and UTF-8 bytes.
    bool ReadString(std::string& out, const char* what) {
        std::uint32_t length = 0;
        // Each byte adds 7 bits, lowest group first, and its top bit says that another byte
        // follows. AC 02 gives 0x2C + (2 << 7) = 44 + 256 = 300.
        for (int i = 0;; ++i) {
            std::uint8_t b = 0;
            if (!ReadU8(b, what)) {
                return false;
            }
            // Four bytes have supplied 28 bits by now, so the fifth may add only 3 more. Capping
            // it at 0x07 keeps the length within 31 bits and also refuses a continuation bit,
            // which ends the loop.
            if (i == 4) {
                if (b > 0x07) {
                    return Fail(std::string("invalid length prefix of ") + what);
                }
                length |= static_cast<std::uint32_t>(b) << 28;
                break;
            }
            length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
            if ((b & 0x80) == 0) {
                break;
            }
        }
        // The size limit, the remaining input and the encoding are all tested before the text is
        // copied, so a huge claimed length fails without an allocation. position_ moves last,
        // which makes errors about the text point at its first byte.
        if (length > limits_.maxStringBytes) {
            return Fail(std::string(what) + " of " + std::to_string(length) +
                        " bytes exceeds the limit of " + std::to_string(limits_.maxStringBytes));
        }
        if (!Need(length, what)) {
            return false;
        }
        std::string_view view(reinterpret_cast<const char*>(data_.data() + position_), length);
        if (!Format::IsValidUtf8(view)) {
            return Fail(std::string(what) + " is not valid UTF-8");
        }
        if (!ChargeStringBytes(length)) {
            return false;
        }
        out.assign(view);
        position_ += length;
        return true;
    }

    // Counts string bytes over the whole read, not per string. ResolveValue charges here too,
    // because each resolved string reference stores another copy of the text.
    bool ChargeStringBytes(std::size_t n) {
        stringBytes_ += n;
        if (stringBytes_ > limits_.maxTotalStringBytes) {
            return Fail("string data exceeds the limit of " +
                        std::to_string(limits_.maxTotalStringBytes) + " bytes");
        }
        return true;
    }

    // Covers library and string records as well as classes and arrays. The counter is raised
    // before the test, so exactly maxObjects records pass and the next one fails.
    bool ChargeObject() {
        if (++objectCount_ > limits_.maxObjects) {
            return Fail("more than " + std::to_string(limits_.maxObjects) + " objects");
        }
        return true;
    }

    bool ChargeElements(std::size_t n) {
        // elementCount_ never exceeds maxElements, so the subtraction cannot wrap, whereas adding
        // n first might overflow. With a limit of 1000 and 900 already counted, n = 100 passes and
        // n = 101 fails.
        if (n > limits_.maxElements - elementCount_) {
            return Fail("array elements exceed the limit of " +
                        std::to_string(limits_.maxElements));
        }
        elementCount_ += n;
        return true;
    }

    bool ReadPrimitiveType(PrimitiveType& out, const char* what) {
        std::uint8_t b = 0;
        if (!ReadU8(b, what)) {
            return false;
        }
        out = static_cast<PrimitiveType>(b);
        // The byte is cast first and judged afterwards, so out may hold an unusable type when this
        // returns false. Later size lookups and ReadPrimitive depend on this check having passed.
        if (!IsValuePrimitive(out)) {
            return Fail(std::string("invalid primitive type ") + std::to_string(b) + " in " + what);
        }
        return true;
    }

    // A Char is stored as one UTF-8 sequence without a length prefix, so the lead byte decides how
    // many more bytes to take. The result is the code point, not the encoded bytes.
    bool ReadChar(std::uint64_t& out) {
        std::uint8_t b0 = 0;
        if (!ReadU8(b0, "Char")) {
            return false;
        }
        // A stray continuation byte such as 0x80 also falls into the last case and asks for 3 more
        // bytes; rejecting it is left to the UTF-8 check below.
        std::size_t extra = b0 < 0x80 ? 0 : (b0 & 0xE0) == 0xC0 ? 1 : (b0 & 0xF0) == 0xE0 ? 2 : 3;
        if (!Need(extra, "Char")) {
            return false;
        }
        // ReadU8 has already stepped past the lead byte, so the view starts one byte back to cover
        // the full sequence.
        std::string_view view(reinterpret_cast<const char*>(data_.data() + position_ - 1),
                              extra + 1);
        if (!Format::IsValidUtf8(view)) {
            return Fail("Char is not valid UTF-8");
        }
        // The masks strip the length marker from the lead byte, and each following byte appends 6
        // bits. For E2 82 AC the value goes 0x2, then 0x82, then 0x20AC.
        std::uint32_t cp = extra == 0   ? b0
                           : extra == 1 ? (b0 & 0x1Fu)
                           : extra == 2 ? (b0 & 0x0Fu)
                                        : (b0 & 0x07u);
        for (std::size_t i = 0; i < extra; ++i) {
            cp = (cp << 6) | (data_[position_ + i] & 0x3Fu);
        }
        position_ += extra;
        out = cp;
        return true;
    }

    // Reads the bare value with no record byte in front, so the type must already be known from
    // member, array or boxed-value information. Most results land in out.bits; Decimal is the
    // exception, being text in the stream and kept in out.text.
    bool ReadPrimitive(PrimitiveType type, Value& out) {
        out = Value::FromPrimitive(type, 0);
        switch (type) {
            case PrimitiveType::Boolean: {
                std::uint8_t b = 0;
                if (!ReadU8(b, "Boolean")) {
                    return false;
                }
                // Any nonzero byte is normalised to 1, so later comparisons of bits see just two
                // Boolean values.
                out.bits = b != 0 ? 1 : 0;
                return true;
            }
            case PrimitiveType::Char:
                return ReadChar(out.bits);
            case PrimitiveType::Decimal:
                return ReadString(out.text, "Decimal");
            case PrimitiveType::SByte:
                if (!Need(1, "SByte")) {
                    return false;
                }
                // Signed types are widened through int64_t to fill the upper bits with the sign:
                // the byte FF becomes -1 in all 64 bits, not 255. Int16 and Int32 below do the
                // same.
                out.bits = static_cast<std::uint64_t>(
                    static_cast<std::int64_t>(static_cast<std::int8_t>(TakeLittleEndian(1))));
                return true;
            case PrimitiveType::Int16:
                if (!Need(2, "Int16")) {
                    return false;
                }
                out.bits = static_cast<std::uint64_t>(
                    static_cast<std::int64_t>(static_cast<std::int16_t>(TakeLittleEndian(2))));
                return true;
            case PrimitiveType::Int32:
                if (!Need(4, "Int32")) {
                    return false;
                }
                out.bits = static_cast<std::uint64_t>(
                    static_cast<std::int64_t>(static_cast<std::int32_t>(TakeLittleEndian(4))));
                return true;
            default: {
                // The remaining types keep their raw bits, zero-extended to 64. A type that needs
                // sign extension or has a variable length must get its own case above instead of
                // landing here.
                const std::size_t size = Format::MinPrimitiveSize(type);
                if (!Need(size, PrimitiveTypeName(type))) {
                    return false;
                }
                out.bits = TakeLittleEndian(size);
                return true;
            }
        }
    }

    // ---- ids ------------------------------------------------------------------------------

    bool ClaimId(std::int32_t id, const char* what) {
        if (id == 0) {
            return Fail(std::string(what) + " has object id 0");
        }
        if (!usedIds_.insert(id).second) {
            return Fail(std::string(what) + " reuses object id " + std::to_string(id));
        }
        return true;
    }

    // The document takes ownership and the map keeps a plain pointer. Callers must have passed
    // ClaimId first: emplace does not replace an existing entry, so with a repeated id the new
    // object could not be found by reference.
    Object* NewObject(std::int32_t id, ObjectKind kind) {
        auto object = std::make_unique<Object>();
        object->kind = kind;
        Object* raw = document_->Adopt(std::move(object));
        objectsById_.emplace(id, raw);
        return raw;
    }

    // ---- type information -----------------------------------------------------------------

    bool ReadAdditionalInfo(BinaryType kind, MemberType& out) {
        out = MemberType{};
        out.kind = kind;
        switch (kind) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                return ReadPrimitiveType(out.primitive, "member type information");
            case BinaryType::SystemClass:
                return ReadString(out.className, "system class name");
            case BinaryType::Class: {
                if (!ReadString(out.className, "class name")) {
                    return false;
                }
                std::int32_t libraryId = 0;
                if (!ReadI32(libraryId, "library id")) {
                    return false;
                }
                return LookupLibrary(libraryId, out.library);
            }
            default:
                return true;
        }
    }

    bool ReadBinaryType(BinaryType& out) {
        std::uint8_t b = 0;
        if (!ReadU8(b, "binary type")) {
            return false;
        }
        // Accepts the range up to PrimitiveArray, so that enumerator has to stay the highest one.
        // A kind added after it would be refused here.
        if (b > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
            return Fail("invalid binary type " + std::to_string(b));
        }
        out = static_cast<BinaryType>(b);
        return true;
    }

    // Works only for libraries already read, so a BinaryLibrary record must come before the first
    // class or type description that uses its id.
    bool LookupLibrary(std::int32_t id, std::string& out) {
        auto it = libraries_.find(id);
        if (it == libraries_.end()) {
            return Fail("reference to unknown library " + std::to_string(id));
        }
        out = it->second;
        return true;
    }

    const ClassShape* FindShape(std::string_view name) const {
        for (const ClassShape& shape : options_.classes) {
            if (shape.name == name) {
                return &shape;
            }
        }
        return nullptr;
    }

    // Element types may be named in arrayElementClasses or be a listed class. The first list also
    // serves names that are no class of their own, such as "Item[]" as the element type of an
    // array of arrays.
    bool IsAllowedElementClass(std::string_view name) const {
        for (const std::string& allowed : options_.arrayElementClasses) {
            if (allowed == name) {
                return true;
            }
        }
        return FindShape(name) != nullptr;
    }

    // Compares a member's declared type with the one in the caller's shape. An empty expected
    // library accepts any library; otherwise the names are compared through LibrarySimpleName, so
    // the full strings need not be equal.
    static bool SameType(const MemberType& actual, const MemberType& expected) {
        if (actual.kind != expected.kind) {
            return false;
        }
        switch (actual.kind) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                return actual.primitive == expected.primitive;
            case BinaryType::SystemClass:
                return actual.className == expected.className;
            case BinaryType::Class:
                return actual.className == expected.className &&
                       (expected.library.empty() ||
                        LibrarySimpleName(actual.library) == LibrarySimpleName(expected.library));
            default:
                return true;
        }
    }

    // ---- records --------------------------------------------------------------------------

    bool ParseLibrary() {
        std::int32_t id = 0;
        std::string name;
        if (!ChargeObject() || !ReadI32(id, "library id") || !ReadString(name, "library name")) {
            return false;
        }
        if (name.empty()) {
            return Fail("library " + std::to_string(id) + " has an empty name");
        }
        // emplace leaves an existing entry alone and reports false, so a second definition fails
        // instead of changing the library behind classes already read.
        if (!libraries_.emplace(id, std::move(name)).second) {
            return Fail("library id " + std::to_string(id) + " is defined twice");
        }
        return true;
    }

    bool ParseObjectString(std::int32_t& idOut, std::string& text) {
        if (!ChargeObject() || !ReadI32(idOut, "string id") || !ClaimId(idOut, "string") ||
            !ReadString(text, "string")) {
            return false;
        }
        // A copy stays here for references that may appear anywhere in the stream, while the
        // caller keeps its own text.
        stringsById_.emplace(idOut, text);
        return true;
    }

    // Class record with its metadata (SystemClassWithMembersAndTypes or
    // ClassWithMembersAndTypes); `system` tells which.
    bool ParseClass(bool system, std::size_t depth, Object*& out) {
        std::int32_t id = 0;
        std::string name;
        if (!ChargeObject() || !ReadI32(id, "object id") || !ClaimId(id, "class record") ||
            !ReadString(name, "class name")) {
            return false;
        }
        const ClassShape* shape = FindShape(name);
        // A system class must always be listed. An unlisted user class gets through when
        // readUnlistedUserClasses is set; its shape is then null, and its members are taken as the
        // stream describes them.
        if (shape == nullptr && (system || !options_.readUnlistedUserClasses)) {
            return Fail("unexpected class '" + name + "'");
        }
        if (shape != nullptr && shape->systemClass != system) {
            return Fail("class '" + name + "' is expected " +
                        (shape->systemClass ? "in the system library" : "in a user library"));
        }
        std::int32_t memberCount = 0;
        if (!ReadCount(memberCount, "member count")) {
            return false;
        }
        // Equal counts together with the one-to-one matching in CheckShape mean that no expected
        // member can be absent.
        if (shape != nullptr && static_cast<std::size_t>(memberCount) != shape->members.size()) {
            return Fail("class '" + name + "' has " + std::to_string(memberCount) +
                        " members, expected " + std::to_string(shape->members.size()));
        }
        Object* object = NewObject(id, ObjectKind::Class);
        object->className = name;
        object->members.resize(static_cast<std::size_t>(memberCount));
        // The stream holds all names, then all type bytes, then all additional type information,
        // so these three loops cannot be merged without reading bytes in the wrong order.
        for (Member& m : object->members) {
            if (!ReadString(m.name, "member name")) {
                return false;
            }
        }
        for (Member& m : object->members) {
            if (!ReadBinaryType(m.type.kind)) {
                return false;
            }
        }
        for (Member& m : object->members) {
            if (!ReadAdditionalInfo(m.type.kind, m.type)) {
                return false;
            }
        }
        // The library id stands between the type information and the member values, and system
        // classes have none. It must be consumed here even if no shape asks for a particular
        // library.
        if (!system) {
            std::int32_t libraryId = 0;
            if (!ReadI32(libraryId, "library id") || !LookupLibrary(libraryId, object->library)) {
                return false;
            }
            if (shape != nullptr && !shape->librarySimpleName.empty() &&
                LibrarySimpleName(object->library) != shape->librarySimpleName) {
                return Fail("class '" + name + "' comes from library '" + object->library +
                            "', expected '" + shape->librarySimpleName + "'");
            }
        }
        if (shape != nullptr && !CheckShape(*object, *shape)) {
            return false;
        }
        // Registered after the shape check, so a ClassWithId record can reuse only accepted
        // metadata, and before the values are read, because a nested member may already be another
        // instance of this class, as in a linked list.
        metadata_.emplace(id, object);
        out = object;
        return ReadMemberValues(*object, depth);
    }

    // Matches members by name and type in any order. The used flags let each expected member match
    // once, so if the shape has one "x" and the stream names it twice, the second is reported as
    // unexpected.
    bool CheckShape(const Object& object, const ClassShape& shape) {
        std::vector<bool> used(shape.members.size(), false);
        for (const Member& m : object.members) {
            bool matched = false;
            for (std::size_t i = 0; i < shape.members.size(); ++i) {
                if (!used[i] && shape.members[i].first == m.name) {
                    if (!SameType(m.type, shape.members[i].second)) {
                        return Fail("member '" + m.name + "' of class '" + object.className +
                                    "' is " + m.type.Describe() + ", expected " +
                                    shape.members[i].second.Describe());
                    }
                    used[i] = true;
                    matched = true;
                    break;
                }
            }
            if (!matched) {
                return Fail("unexpected member '" + m.name + "' in class '" + object.className +
                            "'");
            }
        }
        return true;
    }

    bool ParseClassWithId(std::size_t depth, Object*& out) {
        std::int32_t id = 0;
        std::int32_t metadataId = 0;
        if (!ChargeObject() || !ReadI32(id, "object id") || !ClaimId(id, "class record") ||
            !ReadI32(metadataId, "metadata id")) {
            return false;
        }
        // Only ids of full class records are found here, because ParseClass alone fills metadata_.
        // Pointing at an object that was itself made by ClassWithId fails.
        auto it = metadata_.find(metadataId);
        if (it == metadata_.end()) {
            return Fail("ClassWithId refers to unknown class metadata " +
                        std::to_string(metadataId));
        }
        const Object& source = *it->second;
        Object* object = NewObject(id, ObjectKind::Class);
        object->className = source.className;
        object->library = source.library;
        object->members.reserve(source.members.size());
        for (const Member& m : source.members) {
            // Names and types are copied but values start empty; they follow in this record. The
            // shape was checked when the metadata was first read, so it is not checked again.
            object->members.push_back(Member{m.name, m.type, Value{}});
        }
        out = object;
        return ReadMemberValues(*object, depth);
    }

    bool ReadMemberValues(Object& object, std::size_t depth) {
        // Values come in member order with nothing but their position to tie them to a name.
        // nullRun is ignored because ReadValue refuses null runs when inArray is false.
        for (Member& m : object.members) {
            std::uint32_t nullRun = 0;
            if (!ReadValue(m.type, depth, false, m.value, nullRun)) {
                return false;
            }
        }
        return true;
    }

    bool ParseArraySinglePrimitive(Object*& out) {
        std::int32_t id = 0;
        std::int32_t length = 0;
        PrimitiveType type = PrimitiveType::Null;
        if (!ChargeObject() || !ReadI32(id, "array id") || !ClaimId(id, "array") ||
            !ReadCount(length, "array length") ||
            !ReadPrimitiveType(type, "ArraySinglePrimitive")) {
            return false;
        }
        return ReadPrimitiveElements(id, type, static_cast<std::size_t>(length), out);
    }

    bool ReadPrimitiveElements(std::int32_t id, PrimitiveType type, std::size_t length,
                               Object*& out) {
        // Bounds the allocation by the input actually present: with 40 bytes left and a type of at
        // least 4 bytes, a length of 11 fails at once. Dividing avoids the overflow that length
        // times size could cause.
        if (length > Remaining() / Format::MinPrimitiveSize(type)) {
            return Fail("array of " + std::to_string(length) + " " + PrimitiveTypeName(type) +
                        " values is longer than the remaining " + std::to_string(Remaining()) +
                        " bytes");
        }
        if (!ChargeElements(length)) {
            return false;
        }
        Object* object = NewObject(id, ObjectKind::PrimitiveArray);
        object->elementType = MemberType::Primitive(type);
        object->elements.resize(length);
        for (Value& v : object->elements) {
            if (!ReadPrimitive(type, v)) {
                return false;
            }
        }
        out = object;
        return true;
    }

    bool ParseArraySingle(MemberType elementType, std::size_t depth, Object*& out) {
        std::int32_t id = 0;
        std::int32_t length = 0;
        if (!ChargeObject() || !ReadI32(id, "array id") || !ClaimId(id, "array") ||
            !ReadCount(length, "array length")) {
            return false;
        }
        return ReadObjectElements(id, std::move(elementType), static_cast<std::size_t>(length),
                                  depth, out);
    }

    // Reads elements that each start with a record byte; ParseBinaryArray sends primitive elements
    // to ReadPrimitiveElements instead. The length is charged before space is reserved.
    bool ReadObjectElements(std::int32_t id, MemberType elementType, std::size_t length,
                            std::size_t depth, Object*& out) {
        if (!ChargeElements(length)) {
            return false;
        }
        Object* object = NewObject(id, ObjectKind::ObjectArray);
        object->elementType = std::move(elementType);
        object->elements.reserve(length);
        out = object;
        while (object->elements.size() < length) {
            Value v;
            std::uint32_t nullRun = 0;
            if (!ReadValue(object->elementType, depth, true, v, nullRun)) {
                return false;
            }
            if (nullRun > 0) {
                // A run may fill the array exactly but not pass its end. With length 5 and 2
                // elements stored, a run of 3 completes it and a run of 4 fails. Subtracting is
                // fine because the loop condition keeps the stored count below length.
                if (nullRun > length - object->elements.size()) {
                    return Fail("run of " + std::to_string(nullRun) +
                                " nulls passes the end of an array of " + std::to_string(length));
                }
                object->elements.resize(object->elements.size() + nullRun);
            } else {
                object->elements.push_back(std::move(v));
            }
        }
        return true;
    }

    bool ParseBinaryArray(std::size_t depth, Object*& out) {
        std::int32_t id = 0;
        std::uint8_t shape = 0;
        std::int32_t rank = 0;
        if (!ChargeObject() || !ReadI32(id, "array id") || !ClaimId(id, "array") ||
            !ReadU8(shape, "array shape") || !ReadI32(rank, "array rank")) {
            return false;
        }
        const auto arrayShape = static_cast<Format::ArrayShape>(shape);
        // Other shapes or ranks carry several lengths or lower bounds, which the single ReadCount
        // below would not consume. They have to be refused before reading on, or the element type
        // would be read from the wrong bytes.
        if ((arrayShape != Format::ArrayShape::Single &&
             arrayShape != Format::ArrayShape::Jagged) ||
            rank != 1) {
            return Fail("unsupported array shape " + std::to_string(shape) + " of rank " +
                        std::to_string(rank) + " (only single-dimension arrays are read)");
        }
        std::int32_t length = 0;
        if (!ReadCount(length, "array length")) {
            return false;
        }
        MemberType elementType;
        if (!ReadBinaryType(elementType.kind) ||
            !ReadAdditionalInfo(elementType.kind, elementType)) {
            return false;
        }
        if ((elementType.kind == BinaryType::Class ||
             elementType.kind == BinaryType::SystemClass) &&
            !IsAllowedElementClass(elementType.className)) {
            return Fail("unexpected array element type '" + elementType.className + "'");
        }
        // Primitive elements are packed without record bytes, so they need the other loop; the
        // result has the same form as one from ArraySinglePrimitive.
        if (elementType.kind == BinaryType::Primitive) {
            return ReadPrimitiveElements(id, elementType.primitive,
                                         static_cast<std::size_t>(length), out);
        }
        return ReadObjectElements(id, std::move(elementType), static_cast<std::size_t>(length),
                                  depth, out);
    }

    // One record that creates an object (class instance or array).
    bool ParseObjectRecord(std::uint8_t record, std::size_t depth, Object*& out) {
        // Caps the recursion through ReadValue and back into this method, and so the stack use.
        // Top-level records have depth 1, so with maxDepth 2 an object inside a top-level one is
        // read, but a further one inside that fails. References add no depth.
        if (depth > limits_.maxDepth) {
            return Fail("records nested deeper than " + std::to_string(limits_.maxDepth));
        }
        switch (static_cast<Record>(record)) {
            case Record::ClassWithId:
                return ParseClassWithId(depth, out);
            case Record::SystemClassWithMembersAndTypes:
                return ParseClass(true, depth, out);
            case Record::ClassWithMembersAndTypes:
                return ParseClass(false, depth, out);
            case Record::BinaryArray:
                return ParseBinaryArray(depth, out);
            case Record::ArraySinglePrimitive:
                return ParseArraySinglePrimitive(out);
            case Record::ArraySingleObject:
                return ParseArraySingle(MemberType::Object(), depth, out);
            case Record::ArraySingleString:
                return ParseArraySingle(MemberType::String(), depth, out);
            default:
                return Fail(std::string("unexpected record ") + Format::RecordName(record) + " (" +
                            std::to_string(record) + ")");
        }
    }

    // Must list the same records as the switch in ParseObjectRecord. A record added only there
    // would be read at top level but refused as a member value or element.
    static bool IsObjectRecord(std::uint8_t record) {
        switch (static_cast<Record>(record)) {
            case Record::ClassWithId:
            case Record::SystemClassWithMembersAndTypes:
            case Record::ClassWithMembersAndTypes:
            case Record::BinaryArray:
            case Record::ArraySinglePrimitive:
            case Record::ArraySingleObject:
            case Record::ArraySingleString:
                return true;
            default:
                return false;
        }
    }

    // A member value or array element of the declared type. In arrays a null run may come
    // back through nullRun (then `out` is null and stands for nullRun elements).
    bool ReadValue(const MemberType& type, std::size_t depth, bool inArray, Value& out,
                   std::uint32_t& nullRun) {
        nullRun = 0;
        // Primitive members have no record byte; treating their first byte as one would misread
        // the data.
        if (type.kind == BinaryType::Primitive) {
            return ReadPrimitive(type.primitive, out);
        }
        // The loop repeats only for library records, which may stand in front of the value that
        // needs them; any other record returns.
        for (;;) {
            std::uint8_t record = 0;
            if (!ReadU8(record, "value record")) {
                return false;
            }
            switch (static_cast<Record>(record)) {
                case Record::BinaryLibrary:
                    if (!ParseLibrary()) {
                        return false;
                    }
                    continue;
                case Record::ObjectNull:
                    out = Value::Null();
                    return true;
                case Record::ObjectNullMultiple256:
                case Record::ObjectNullMultiple: {
                    if (!inArray) {
                        return Fail("null run outside an array");
                    }
                    std::int32_t count = 0;
                    if (static_cast<Record>(record) == Record::ObjectNullMultiple256) {
                        std::uint8_t small = 0;
                        if (!ReadU8(small, "null count")) {
                            return false;
                        }
                        count = small;
                    } else if (!ReadCount(count, "null count")) {
                        return false;
                    }
                    // A zero count is refused because nullRun = 0 already tells ReadObjectElements
                    // that a single value was read.
                    if (count == 0) {
                        return Fail("empty null run");
                    }
                    out = Value::Null();
                    nullRun = static_cast<std::uint32_t>(count);
                    return true;
                }
                case Record::MemberReference: {
                    std::int32_t id = 0;
                    if (!ReadI32(id, "reference id")) {
                        return false;
                    }
                    if (id == 0) {
                        return Fail("reference to object id 0");
                    }
                    // Only the id is stored, since the target may come later in the stream.
                    // Resolve replaces it and reports an id that no object or string has.
                    out = Value{};
                    out.kind = ValueKind::Reference;
                    out.referenceId = id;
                    return true;
                }
                case Record::BinaryObjectString: {
                    if (type.kind != BinaryType::String && type.kind != BinaryType::Object) {
                        return Fail("string where " + type.Describe() + " is declared");
                    }
                    std::int32_t id = 0;
                    std::string text;
                    if (!ParseObjectString(id, text)) {
                        return false;
                    }
                    out = Value::String(std::move(text));
                    return true;
                }
                case Record::MemberPrimitiveTyped: {
                    // A boxed primitive names its own type, so it makes sense only where the
                    // declared type leaves that open.
                    if (type.kind != BinaryType::Object) {
                        return Fail("boxed primitive where " + type.Describe() + " is declared");
                    }
                    PrimitiveType primitive = PrimitiveType::Null;
                    return ReadPrimitiveType(primitive, "MemberPrimitiveTyped") &&
                           ReadPrimitive(primitive, out);
                }
                default: {
                    if (!IsObjectRecord(record)) {
                        return Fail(std::string("unexpected record ") + Format::RecordName(record) +
                                    " (" + std::to_string(record) + ") in a value");
                    }
                    // The declared type is not compared here; CheckDeclared does it in Resolve, so
                    // nested objects and referenced ones go through the same test.
                    Object* object = nullptr;
                    if (!ParseObjectRecord(record, depth + 1, object)) {
                        return false;
                    }
                    out = Value::Ref(object);
                    return true;
                }
            }
        }
    }

    // Reads the header, then top-level records until MessageEnd; running out of input before that
    // is an error. The header id is consumed but not used, and bytes after MessageEnd are not
    // looked at.
    bool ParseStream() {
        std::uint8_t record = 0;
        if (!ReadU8(record, "header")) {
            return false;
        }
        if (record != static_cast<std::uint8_t>(Record::SerializedStreamHeader)) {
            return Fail("does not start with a serialization header");
        }
        std::int32_t headerId = 0;
        std::int32_t major = 0;
        std::int32_t minor = 0;
        if (!ReadI32(rootId_, "root id") || !ReadI32(headerId, "header id") ||
            !ReadI32(major, "major version") || !ReadI32(minor, "minor version")) {
            return false;
        }
        if (major != 1 || minor != 0) {
            return Fail("unsupported format version " + std::to_string(major) + "." +
                        std::to_string(minor));
        }
        for (;;) {
            if (Remaining() == 0) {
                return Fail("stream ends before MessageEnd");
            }
            record = data_[position_++];
            if (record == static_cast<std::uint8_t>(Record::MessageEnd)) {
                return true;
            }
            if (record == static_cast<std::uint8_t>(Record::BinaryLibrary)) {
                if (!ParseLibrary()) {
                    return false;
                }
                continue;
            }
            if (record == static_cast<std::uint8_t>(Record::BinaryObjectString)) {
                std::int32_t id = 0;
                std::string text;
                if (!ParseObjectString(id, text)) {
                    return false;
                }
                continue;
            }
            Object* object = nullptr;
            // The pointer is dropped because NewObject has already registered the object by id,
            // which is how references and the root find it.
            if (!ParseObjectRecord(record, 1, object)) {
                return false;
            }
        }
    }

    // ---- references and declared kinds ----------------------------------------------------

    bool ResolveValue(Value& v) {
        if (v.kind != ValueKind::Reference) {
            return true;
        }
        if (auto it = objectsById_.find(v.referenceId); it != objectsById_.end()) {
            v = Value::Ref(it->second);
            return true;
        }
        if (auto it = stringsById_.find(v.referenceId); it != stringsById_.end()) {
            // The text is copied for each reference, so a small stream could multiply one long
            // string many times. A 1,000-byte string referenced 50 times adds 50,000 bytes to the
            // total.
            if (!ChargeStringBytes(it->second.size())) {
                return false;
            }
            v = Value::String(it->second);
            return true;
        }
        return Fail("reference to missing object " + std::to_string(v.referenceId));
    }

    // Tests a resolved value against its declared type, so ResolveValue must run first: a value
    // still of kind Reference would fail most cases. Null fits any declared kind except Primitive.
    bool CheckDeclared(const MemberType& declared, const Value& v, const std::string& where) {
        if (v.kind == ValueKind::Null) {
            return declared.kind != BinaryType::Primitive ||
                   Fail(where + " is null but declared " + declared.Describe());
        }
        auto mismatch = [&]() {
            return Fail(where + " does not hold the declared " + declared.Describe());
        };
        const Object* o = v.kind == ValueKind::Object ? v.object : nullptr;
        switch (declared.kind) {
            case BinaryType::Primitive:
                return v.IsPrimitive(declared.primitive) || mismatch();
            case BinaryType::String:
                return v.kind == ValueKind::String || mismatch();
            case BinaryType::Object:
                return true;
            case BinaryType::SystemClass:
            case BinaryType::Class: {
                if (o == nullptr) {
                    return mismatch();
                }
                const std::string& name = declared.className;
                // Arrays of classes are declared as a class whose name ends in "[]". For "Item[]"
                // the value must be an object array, and if its elements are typed by class, that
                // name must be "Item"; arrays of other element kinds pass.
                if (name.size() > 2 && name.compare(name.size() - 2, 2, "[]") == 0) {
                    if (o->kind != ObjectKind::ObjectArray) {
                        return mismatch();
                    }
                    const MemberType& e = o->elementType;
                    const bool typed =
                        e.kind == BinaryType::Class || e.kind == BinaryType::SystemClass;
                    return !typed || e.className == name.substr(0, name.size() - 2) || mismatch();
                }
                // Only the kind of object is tested. Its class name is not compared with the
                // declared one, so code using the document must look at className if it needs a
                // particular class.
                return o->kind == ObjectKind::Class || mismatch();
            }
            case BinaryType::ObjectArray:
                return (o != nullptr && o->kind == ObjectKind::ObjectArray &&
                        o->elementType.kind == BinaryType::Object) ||
                       mismatch();
            case BinaryType::StringArray:
                return (o != nullptr && o->kind == ObjectKind::ObjectArray &&
                        o->elementType.kind == BinaryType::String) ||
                       mismatch();
            case BinaryType::PrimitiveArray:
                return (o != nullptr && o->kind == ObjectKind::PrimitiveArray &&
                        o->elementType.primitive == declared.primitive) ||
                       mismatch();
        }
        return mismatch();
    }

    // The iteration order of the map does not matter: the kinds and element types that
    // CheckDeclared looks at were fixed during parsing, so a target whose own values are still
    // unresolved can be checked already.
    bool Resolve() {
        for (const auto& [id, object] : objectsById_) {
            for (Member& m : object->members) {
                if (!ResolveValue(m.value) ||
                    !CheckDeclared(m.type, m.value,
                                   "member '" + m.name + "' of '" + object->className + "'")) {
                    return false;
                }
            }
            for (Value& e : object->elements) {
                if (!ResolveValue(e) || !CheckDeclared(object->elementType, e, "array element")) {
                    return false;
                }
            }
        }
        // The root is looked up among classes and arrays only, so a root id that belongs to a
        // string is reported as missing.
        auto root = objectsById_.find(rootId_);
        if (root == objectsById_.end()) {
            return Fail("root object " + std::to_string(rootId_) + " is missing");
        }
        document_->root = root->second;
        return true;
    }

    std::span<const std::uint8_t> data_;
    const ReadOptions& options_;
    // Refers into options_, so it stays valid exactly as long as the caller's ReadOptions.
    const ReadLimits& limits_;
    std::size_t position_ = 0;
    std::string error_;
    std::unique_ptr<Document> document_;
    std::int32_t rootId_ = 0;
    std::unordered_set<std::int32_t> usedIds_;
    // Pointers in this map and in metadata_ do not own their objects; document_ does.
    std::unordered_map<std::int32_t, Object*> objectsById_;
    std::unordered_map<std::int32_t, Object*> metadata_;
    std::unordered_map<std::int32_t, std::string> stringsById_;
    std::unordered_map<std::int32_t, std::string> libraries_;
    std::size_t objectCount_ = 0;
    std::size_t elementCount_ = 0;
    std::size_t stringBytes_ = 0;
};

ReadResult ReadNrbf(std::span<const std::uint8_t> bytes, const ReadOptions& options) {
    try {
        Parser parser(bytes, options);
        return parser.Run();
    } catch (const std::bad_alloc&) {
        ReadResult result;
        result.error = "NRBF stream: out of memory while reading";
        return result;
    } catch (const std::exception& e) {
        ReadResult result;
        result.error = std::string("NRBF stream: ") + e.what();
        return result;
    }
}

}  // namespace Engine::Serialization
