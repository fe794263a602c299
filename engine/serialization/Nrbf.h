#pragma once
// Object model of an MS-NRBF stream (the .NET binary object serialization format).
//
// A Document owns every object of one graph; values refer to objects by plain pointers into
// that document, so graphs with shared or cyclic references need no reference counting.
// The same model is produced by the reader and consumed by the writer.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Serialization {

// PrimitiveTypeEnumeration of the format. 4 is unused by the format.
enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

// BinaryTypeEnumeration: the declared type of a class member or of array elements.
enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

const char* PrimitiveTypeName(PrimitiveType type);
const char* BinaryTypeName(BinaryType type);
// True for the primitive types a member or array element may declare (not Null, not String).
bool IsValuePrimitive(PrimitiveType type);

// Declared type of a member (or of the elements of an array).
struct MemberType {
    BinaryType kind = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Null;  // Primitive and PrimitiveArray
    std::string className;                          // SystemClass and Class
    std::string library;                            // Class: full library (assembly) name

    static MemberType Primitive(PrimitiveType p) { return {BinaryType::Primitive, p, {}, {}}; }
    static MemberType String() { return {BinaryType::String, PrimitiveType::Null, {}, {}}; }
    static MemberType Object() { return {BinaryType::Object, PrimitiveType::Null, {}, {}}; }
    static MemberType SystemClass(std::string name) {
        return {BinaryType::SystemClass, PrimitiveType::Null, std::move(name), {}};
    }
    static MemberType Class(std::string name, std::string libraryName) {
        return {BinaryType::Class, PrimitiveType::Null, std::move(name), std::move(libraryName)};
    }
    static MemberType ObjectArray() {
        return {BinaryType::ObjectArray, PrimitiveType::Null, {}, {}};
    }
    static MemberType StringArray() {
        return {BinaryType::StringArray, PrimitiveType::Null, {}, {}};
    }
    static MemberType PrimitiveArray(PrimitiveType p) {
        return {BinaryType::PrimitiveArray, p, {}, {}};
    }

    bool operator==(const MemberType&) const = default;
    std::string Describe() const;
};

class Object;

enum class ValueKind : std::uint8_t {
    Null,
    Primitive,
    String,
    Object,
    Reference,  // unresolved object id; exists only while a stream is being read
};

// One member value or array element.
struct Value {
    ValueKind kind = ValueKind::Null;
    PrimitiveType primitive = PrimitiveType::Null;
    // Primitive payload: integers sign- or zero-extended, Boolean 0/1, Single and Double as
    // their IEEE bit patterns, Char as its code point, TimeSpan/DateTime as their 64-bit ticks.
    std::uint64_t bits = 0;
    std::string text;  // String value, or a Decimal primitive in its textual form
    Object* object = nullptr;
    std::int32_t referenceId = 0;

    static Value Null() { return {}; }
    static Value FromPrimitive(PrimitiveType type, std::uint64_t bits);
    static Value Boolean(bool v) { return FromPrimitive(PrimitiveType::Boolean, v ? 1 : 0); }
    static Value Int32(std::int32_t v);
    static Value Int64(std::int64_t v);
    static Value Single(float v);
    static Value Double(double v);
    static Value Decimal(std::string text);
    static Value String(std::string text);
    static Value Ref(Object* target);

    bool IsNull() const { return kind == ValueKind::Null; }
    bool IsPrimitive(PrimitiveType type) const {
        return kind == ValueKind::Primitive && primitive == type;
    }
    bool AsBoolean() const { return bits != 0; }
    std::int32_t AsInt32() const { return static_cast<std::int32_t>(bits); }
    std::int64_t AsInt64() const { return static_cast<std::int64_t>(bits); }
    float AsSingle() const;
    double AsDouble() const;
};

struct Member {
    std::string name;
    MemberType type;
    Value value;
};

enum class ObjectKind : std::uint8_t {
    Class,           // a class instance with named, typed members
    PrimitiveArray,  // single-dimension array of one primitive type
    ObjectArray,     // single-dimension array of objects, strings or typed class references
};

class Object {
public:
    ObjectKind kind = ObjectKind::Class;

    // Class instances. An empty library means the system library (mscorlib).
    std::string className;
    std::string library;
    std::vector<Member> members;

    // Arrays: element type (Primitive(p) for primitive arrays; Object, String, Class or
    // SystemClass for object arrays) and the elements.
    MemberType elementType;
    std::vector<Value> elements;

    bool IsClass(std::string_view name) const {
        return kind == ObjectKind::Class && className == name;
    }
    const Member* FindMember(std::string_view name) const;
    Member* FindMember(std::string_view name);
    // Appends a member; returns *this for chaining.
    Object& Add(std::string name, MemberType type, Value value);
};

// Owner of one object graph.
class Document {
public:
    Object* NewClass(std::string className, std::string library);
    Object* NewPrimitiveArray(PrimitiveType type);
    Object* NewObjectArray(MemberType elementType);

    Object* root = nullptr;
    std::size_t ObjectCount() const { return objects_.size(); }

private:
    friend class Parser;
    Object* Adopt(std::unique_ptr<Object> object);
    std::vector<std::unique_ptr<Object>> objects_;
};

// The simple name of a library: "Assembly-CSharp, Version=..." -> "Assembly-CSharp".
std::string_view LibrarySimpleName(std::string_view fullName);

}  // namespace Engine::Serialization
