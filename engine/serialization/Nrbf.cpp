/*
 * Builds and queries the in-memory object graph. The Document factories create objects and keep
 * ownership, while the Value factories pack primitives into one 64-bit field or a text and link
 * objects by plain pointer. The accessors reinterpret those bits without checking the stored type,
 * so callers test the kind first. Name helpers turn types into readable text.
 */
#include "engine/serialization/Nrbf.h"

#include <bit>

namespace Engine::Serialization {

// Returns string literals, so the pointer never expires. A number outside the enumeration, such as
// 4, gives "?".
const char* PrimitiveTypeName(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
            return "Boolean";
        case PrimitiveType::Byte:
            return "Byte";
        case PrimitiveType::Char:
            return "Char";
        case PrimitiveType::Decimal:
            return "Decimal";
        case PrimitiveType::Double:
            return "Double";
        case PrimitiveType::Int16:
            return "Int16";
        case PrimitiveType::Int32:
            return "Int32";
        case PrimitiveType::Int64:
            return "Int64";
        case PrimitiveType::SByte:
            return "SByte";
        case PrimitiveType::Single:
            return "Single";
        case PrimitiveType::TimeSpan:
            return "TimeSpan";
        case PrimitiveType::DateTime:
            return "DateTime";
        case PrimitiveType::UInt16:
            return "UInt16";
        case PrimitiveType::UInt32:
            return "UInt32";
        case PrimitiveType::UInt64:
            return "UInt64";
        case PrimitiveType::Null:
            return "Null";
        case PrimitiveType::String:
            return "String";
    }
    return "?";
}

const char* BinaryTypeName(BinaryType type) {
    switch (type) {
        case BinaryType::Primitive:
            return "Primitive";
        case BinaryType::String:
            return "String";
        case BinaryType::Object:
            return "Object";
        case BinaryType::SystemClass:
            return "SystemClass";
        case BinaryType::Class:
            return "Class";
        case BinaryType::ObjectArray:
            return "ObjectArray";
        case BinaryType::StringArray:
            return "StringArray";
        case BinaryType::PrimitiveArray:
            return "PrimitiveArray";
    }
    return "?";
}

// The return after the switch rejects numbers that match no enumerator, which a cast from a raw
// byte can produce.
bool IsValuePrimitive(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::Char:
        case PrimitiveType::Decimal:
        case PrimitiveType::Double:
        case PrimitiveType::Int16:
        case PrimitiveType::Int32:
        case PrimitiveType::Int64:
        case PrimitiveType::SByte:
        case PrimitiveType::Single:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
        case PrimitiveType::UInt16:
        case PrimitiveType::UInt32:
        case PrimitiveType::UInt64:
            return true;
        case PrimitiveType::Null:
        case PrimitiveType::String:
            return false;
    }
    return false;
}

// An Int32 array type reads "Int32[]". The library is left out, so classes of the same name from
// two libraries give the same text although operator== tells them apart.
std::string MemberType::Describe() const {
    switch (kind) {
        case BinaryType::Primitive:
            return PrimitiveTypeName(primitive);
        case BinaryType::PrimitiveArray:
            return std::string(PrimitiveTypeName(primitive)) + "[]";
        case BinaryType::SystemClass:
            return "system class " + className;
        case BinaryType::Class:
            return "class " + className;
        default:
            return BinaryTypeName(kind);
    }
}

// Stores the bits as given; the caller must already have encoded them in the form described for
// Value::bits.
Value Value::FromPrimitive(PrimitiveType type, std::uint64_t bits) {
    Value v;
    v.kind = ValueKind::Primitive;
    v.primitive = type;
    v.bits = bits;
    return v;
}

// Widening through int64 sign-extends: -1 becomes 0xFFFFFFFFFFFFFFFF, so AsInt32 and AsInt64 both
// read -1 back.
Value Value::Int32(std::int32_t v) {
    return FromPrimitive(PrimitiveType::Int32,
                         static_cast<std::uint64_t>(static_cast<std::int64_t>(v)));
}

Value Value::Int64(std::int64_t v) {
    return FromPrimitive(PrimitiveType::Int64, static_cast<std::uint64_t>(v));
}

// Keeps the bit pattern, not the numeric value: 1.0f is stored as 0x3F800000 with the upper 32
// bits zero.
Value Value::Single(float v) {
    return FromPrimitive(PrimitiveType::Single, std::bit_cast<std::uint32_t>(v));
}

Value Value::Double(double v) {
    return FromPrimitive(PrimitiveType::Double, std::bit_cast<std::uint64_t>(v));
}

// The number lives only in text, which is not checked here; bits stays 0, so the numeric accessors
// would return 0. The kind is still Primitive, which sets it apart from a string value.
Value Value::Decimal(std::string text) {
    Value v = FromPrimitive(PrimitiveType::Decimal, 0);
    v.text = std::move(text);
    return v;
}

Value Value::String(std::string text) {
    Value v;
    v.kind = ValueKind::String;
    v.text = std::move(text);
    return v;
}

// A null target becomes a Null value, so Object values made here always carry a pointer. The value
// does not own the target, whose Document must outlive it.
Value Value::Ref(Object* target) {
    if (target == nullptr) {
        return Null();
    }
    Value v;
    v.kind = ValueKind::Object;
    v.object = target;
    return v;
}

// Reads the low 32 bits as a float without converting, so it is meaningful only for a Single; a
// Double needs AsDouble.
float Value::AsSingle() const {
    return std::bit_cast<float>(static_cast<std::uint32_t>(bits));
}

double Value::AsDouble() const {
    return std::bit_cast<double>(bits);
}

// Searches in order and returns the first match, or nullptr. The pointer refers into the members
// vector, so a later Add may invalidate it.
const Member* Object::FindMember(std::string_view name) const {
    for (const Member& m : members) {
        if (m.name == name) {
            return &m;
        }
    }
    return nullptr;
}

Member* Object::FindMember(std::string_view name) {
    for (Member& m : members) {
        if (m.name == name) {
            return &m;
        }
    }
    return nullptr;
}

// Does not look for an existing member of that name: a duplicate is appended, and FindMember keeps
// returning the earlier one. Order is preserved.
Object& Object::Add(std::string name, MemberType type, Value value) {
    members.push_back(Member{std::move(name), std::move(type), std::move(value)});
    return *this;
}

// The vector may reallocate as it grows, but that moves only the unique_ptrs. The objects stay
// put, so pointers handed out earlier remain valid for the Document's lifetime.
Object* Document::Adopt(std::unique_ptr<Object> object) {
    objects_.push_back(std::move(object));
    return objects_.back().get();
}

// The new object is owned by the document but not linked into the graph; the caller sets root or
// refers to it from a value.
Object* Document::NewClass(std::string className, std::string library) {
    auto o = std::make_unique<Object>();
    o->kind = ObjectKind::Class;
    o->className = std::move(className);
    o->library = std::move(library);
    return Adopt(std::move(o));
}

// The array starts empty, and the caller appends to elements. Their types are not checked against
// elementType.
Object* Document::NewPrimitiveArray(PrimitiveType type) {
    auto o = std::make_unique<Object>();
    o->kind = ObjectKind::PrimitiveArray;
    o->elementType = MemberType::Primitive(type);
    return Adopt(std::move(o));
}

Object* Document::NewObjectArray(MemberType elementType) {
    auto o = std::make_unique<Object>();
    o->kind = ObjectKind::ObjectArray;
    o->elementType = std::move(elementType);
    return Adopt(std::move(o));
}

// Without a comma, find returns npos and substr keeps the whole name. Only spaces are trimmed, so
// " Foo , Version=1" gives "Foo", and a name of just spaces gives an empty view. The result points
// into fullName and must not outlive it.
std::string_view LibrarySimpleName(std::string_view fullName) {
    std::size_t comma = fullName.find(',');
    std::string_view simple = fullName.substr(0, comma);
    while (!simple.empty() && simple.back() == ' ') {
        simple.remove_suffix(1);
    }
    while (!simple.empty() && simple.front() == ' ') {
        simple.remove_prefix(1);
    }
    return simple;
}

}  // namespace Engine::Serialization
