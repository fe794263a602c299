/*
 * Writes an object graph as one MS-NRBF byte stream by draining a queue. The root is queued first,
 * and each object met as a member or element value is given an id and queued for its own record
 * later, which makes the order breadth-first. Objects, strings and libraries draw ids from one
 * counter, so the order of calls decides the ids in the output. The first error is kept, and the
 * bytes written so far are then dropped.
 */
#include "engine/serialization/NrbfWriter.h"

#include <deque>
#include <unordered_map>

#include "engine/serialization/NrbfFormat.h"

namespace Engine::Serialization {

using Format::Record;

namespace {

// Holds the state of one write. Nothing resets the output, the ids or the error, so each graph
// needs a fresh instance. The tables keep pointers into the graph, which must stay alive and
// unchanged until Run returns.
class Writer {
public:
    WriteResult Run(const Object& root) {
        WriteResult result;
        // Numbering the root before anything else gives it id 1, the root id stated in the header
        // below.
        IdOf(&root);
        WriteRecord(Record::SerializedStreamHeader);
        WriteI32(1);   // root id
        WriteI32(-1);  // header id: no headers
        WriteI32(1);   // major version
        WriteI32(0);   // minor version
        // WriteObject adds to the queue while it runs. For a root in a user library with a string
        // member and then an object member of that library, the ids are root 1, library 2, string
        // 3, object 4.
        while (!queue_.empty() && error_.empty()) {
            const Object* next = queue_.front();
            queue_.pop_front();
            WriteObject(*next);
        }
        WriteRecord(Record::MessageEnd);
        if (!error_.empty()) {
            result.error = error_;
            return result;
        }
        result.bytes = std::move(out_);
        return result;
    }

private:
    // Keeps only the first message, since later ones may just follow from it. It does not stop the
    // write: callers return early, the output is left incomplete, and Run discards it.
    void Fail(const std::string& message) {
        if (error_.empty()) {
            error_ = "NRBF write: " + message;
        }
    }

    void WriteRecord(Record r) { out_.push_back(static_cast<std::uint8_t>(r)); }
    void WriteU8(std::uint8_t v) { out_.push_back(v); }
    // Writes the low n bytes of v, lowest first: 258 with n = 4 gives 02 01 00 00. n must not
    // exceed 8, or the shift would be wider than the value.
    void WriteLittleEndian(std::uint64_t v, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    }
    void WriteI32(std::int32_t v) { WriteLittleEndian(static_cast<std::uint32_t>(v), 4); }

    void WriteString(const std::string& s) {
        if (!Format::IsValidUtf8(s)) {
            Fail("string is not valid UTF-8");
            return;
        }
        if (s.size() > 0x7FFFFFFFu) {
            Fail("string too long");
            return;
        }
        // The byte length comes first, in groups of 7 bits, lowest first, with the high bit set
        // while more follow. 300 becomes AC 02: 300 & 0x7F is 2C, plus 80, then 300 >> 7 is 2. The
        // do loop makes an empty string write a single 0 byte.
        auto length = static_cast<std::uint32_t>(s.size());
        do {
            std::uint8_t b = length & 0x7F;
            length >>= 7;
            if (length != 0) {
                b |= 0x80;
            }
            out_.push_back(b);
        } while (length != 0);
        out_.insert(out_.end(), s.begin(), s.end());
    }

    // Writes a Char as UTF-8 in one to four bytes with no length prefix; U+20AC becomes E2 82 AC.
    // The range test uses the full 64-bit value, so high bits lost in the cast to cp cannot turn a
    // bad value into a valid one.
    void WriteChar(std::uint64_t codePoint) {
        auto cp = static_cast<std::uint32_t>(codePoint);
        if (codePoint > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            Fail("Char value is not a Unicode scalar value");
            return;
        }
        if (cp < 0x80) {
            WriteU8(static_cast<std::uint8_t>(cp));
        } else if (cp < 0x800) {
            WriteU8(static_cast<std::uint8_t>(0xC0 | (cp >> 6)));
            WriteU8(static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            WriteU8(static_cast<std::uint8_t>(0xE0 | (cp >> 12)));
            WriteU8(static_cast<std::uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
            WriteU8(static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
        } else {
            WriteU8(static_cast<std::uint8_t>(0xF0 | (cp >> 18)));
            WriteU8(static_cast<std::uint8_t>(0x80 | ((cp >> 12) & 0x3F)));
            WriteU8(static_cast<std::uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
            WriteU8(static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
        }
    }

    // The value must hold exactly the declared type, because no conversion is made. Decimal
    // travels as length-prefixed text, Char as UTF-8, and the other types as the low bytes of
    // bits.
    void WritePrimitive(PrimitiveType type, const Value& v) {
        if (!v.IsPrimitive(type)) {
            Fail(std::string("value is not a ") + PrimitiveTypeName(type));
            return;
        }
        switch (type) {
            case PrimitiveType::Boolean:
                WriteU8(v.bits != 0 ? 1 : 0);
                return;
            case PrimitiveType::Char:
                WriteChar(v.bits);
                return;
            case PrimitiveType::Decimal:
                WriteString(v.text);
                return;
            default:
                WriteLittleEndian(v.bits, Format::MinPrimitiveSize(type));
                return;
        }
    }

    // Returns the object's id, giving it one and queueing it on first sight. As later calls find
    // the entry, a shared object is written once and a cycle ends. The counter moves only on
    // insertion, so repeated lookups leave no gaps in the ids.
    std::int32_t IdOf(const Object* object) {
        auto [it, inserted] = ids_.emplace(object, 0);
        if (inserted) {
            it->second = nextId_++;
            queue_.push_back(object);
        }
        return it->second;
    }

    // Gives the library an object's own record depends on: that of the class, or that of the
    // element type for an array of a user class. Null means the record names no library.
    static const std::string* AssemblyOf(const Object& o) {
        if (o.kind == ObjectKind::Class) {
            return &o.library;
        }
        if (o.kind == ObjectKind::ObjectArray && o.elementType.kind == BinaryType::Class) {
            return &o.elementType.library;
        }
        return nullptr;
    }

    // Writes the BinaryLibrary record the first time a name is needed. It must run between
    // complete records, as it appends straight to the output. An empty name stands for a system
    // class and is skipped.
    void EnsureLibrary(const std::string* name) {
        if (name == nullptr || name->empty() || libraries_.contains(*name)) {
            return;
        }
        const std::int32_t id = nextId_++;
        libraries_.emplace(*name, id);
        WriteRecord(Record::BinaryLibrary);
        WriteI32(id);
        WriteString(*name);
    }

    // Looks up an id that EnsureLibrary must already have assigned. A Class type with an empty
    // library name therefore fails here, since EnsureLibrary skips it.
    std::int32_t LibraryId(const std::string& name) {
        auto it = libraries_.find(name);
        if (it == libraries_.end()) {
            Fail("library '" + name + "' was not written");
            return 0;
        }
        return it->second;
    }

    // Writes the extra data that follows a type's kind byte: a primitive code, a class name, or a
    // class name and library id. The remaining kinds carry none.
    void WriteTypeInfo(const MemberType& type) {
        switch (type.kind) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                if (!IsValuePrimitive(type.primitive)) {
                    Fail("invalid primitive type in type information");
                }
                WriteU8(static_cast<std::uint8_t>(type.primitive));
                return;
            case BinaryType::SystemClass:
                WriteString(type.className);
                return;
            case BinaryType::Class:
                WriteString(type.className);
                WriteI32(LibraryId(type.library));
                return;
            default:
                return;
        }
    }

    // Tells whether b can reuse the metadata written for a. Member order counts, because a
    // ClassWithId record holds bare values that are matched to the earlier names by position.
    // Class names are not compared, as the caller looked a up by name.
    static bool SameMetadata(const Object& a, const Object& b) {
        if (a.library != b.library || a.members.size() != b.members.size()) {
            return false;
        }
        for (std::size_t i = 0; i < a.members.size(); ++i) {
            if (a.members[i].name != b.members[i].name ||
                !(a.members[i].type == b.members[i].type)) {
                return false;
            }
        }
        return true;
    }

    // A value whose declared type is not a primitive.
    void WriteReferenceValue(const MemberType& declared, const Value& v) {
        switch (v.kind) {
            case ValueKind::Null:
                WriteRecord(Record::ObjectNull);
                return;
            case ValueKind::String:
                if (declared.kind != BinaryType::String && declared.kind != BinaryType::Object) {
                    Fail("string value where " + declared.Describe() + " is declared");
                    return;
                }
                WriteRecord(Record::BinaryObjectString);
                // The string takes an id from the shared counter though it is not entered in ids_,
                // so equal strings are written out again, each with its own id.
                WriteI32(nextId_++);
                WriteString(v.text);
                return;
            case ValueKind::Primitive:
                if (declared.kind != BinaryType::Object) {
                    Fail("primitive value where " + declared.Describe() + " is declared");
                    return;
                }
                if (!IsValuePrimitive(v.primitive)) {
                    Fail("invalid primitive value");
                    return;
                }
                // The declared type is Object, which says nothing about the value, so the
                // primitive's type code goes in front of it.
                WriteRecord(Record::MemberPrimitiveTyped);
                WriteU8(static_cast<std::uint8_t>(v.primitive));
                WritePrimitive(v.primitive, v);
                return;
            case ValueKind::Object:
                if (declared.kind == BinaryType::String) {
                    Fail("object value where a string is declared");
                    return;
                }
                WriteRecord(Record::MemberReference);
                // This may be a forward reference: an object seen here for the first time is
                // queued, and its record follows later.
                WriteI32(IdOf(v.object));
                return;
            case ValueKind::Reference:
                Fail("unresolved reference in the graph");
                return;
        }
    }

    void WriteClass(const Object& o) {
        // Libraries must be out before the class record starts. This pass takes the libraries of
        // the referenced objects in member order, so a member declared in library A that holds an
        // object from library B gives B the lower id, if both are new.
        for (const Member& m : o.members) {
            if (m.type.kind == BinaryType::Primitive || m.type.kind == BinaryType::String) {
                continue;
            }
            if (m.value.kind == ValueKind::Object) {
                EnsureLibrary(AssemblyOf(*m.value.object));
            } else if (m.value.kind == ValueKind::Null && m.type.kind == BinaryType::Class) {
                EnsureLibrary(&m.type.library);
            }
        }
        // The declared types need their libraries too, even when the value comes from another one,
        // because WriteTypeInfo writes their ids.
        for (const Member& m : o.members) {
            if (m.type.kind == BinaryType::Class) {
                EnsureLibrary(&m.type.library);
            }
        }
        const std::int32_t id = ids_.at(&o);
        auto known = classes_.find(o.className);
        if (known != classes_.end() && SameMetadata(*known->second.second, o)) {
            WriteRecord(Record::ClassWithId);
            WriteI32(id);
            // The second id names the earlier object whose record carries the full metadata, not
            // the class itself.
            WriteI32(known->second.first);
        } else {
            const bool system = o.library.empty();
            WriteRecord(system ? Record::SystemClassWithMembersAndTypes
                               : Record::ClassWithMembersAndTypes);
            WriteI32(id);
            WriteString(o.className);
            WriteI32(static_cast<std::int32_t>(o.members.size()));
            for (const Member& m : o.members) {
                WriteString(m.name);
            }
            // All kind bytes come before the first piece of extra type data, hence two loops over
            // the same members.
            for (const Member& m : o.members) {
                WriteU8(static_cast<std::uint8_t>(m.type.kind));
            }
            for (const Member& m : o.members) {
                WriteTypeInfo(m.type);
            }
            if (!system) {
                WriteI32(LibraryId(o.library));
            }
            // Only the first shape of a class name is remembered. An object with another shape
            // under that name gets full metadata, and so does each later one that differs from the
            // first.
            if (known == classes_.end()) {
                classes_.emplace(o.className, std::make_pair(id, &o));
            }
        }
        for (const Member& m : o.members) {
            if (m.type.kind == BinaryType::Primitive) {
                WritePrimitive(m.type.primitive, m.value);
            } else {
                WriteReferenceValue(m.type, m.value);
            }
        }
    }

    // Writes a pending run of nulls in its shortest form and resets the count. Three nulls become
    // one ObjectNullMultiple256 with count 3; 256 no longer fits its count byte and takes the
    // 32-bit form. Zero writes nothing.
    void FlushNulls(std::size_t& nulls) {
        if (nulls == 1) {
            WriteRecord(Record::ObjectNull);
        } else if (nulls > 1 && nulls < 256) {
            WriteRecord(Record::ObjectNullMultiple256);
            WriteU8(static_cast<std::uint8_t>(nulls));
        } else if (nulls >= 256) {
            WriteRecord(Record::ObjectNullMultiple);
            WriteI32(static_cast<std::int32_t>(nulls));
        }
        nulls = 0;
    }

    void WriteArray(const Object& o) {
        const std::int32_t id = ids_.at(&o);
        const auto length = static_cast<std::int32_t>(o.elements.size());
        if (o.kind == ObjectKind::PrimitiveArray) {
            const PrimitiveType type = o.elementType.primitive;
            if (!IsValuePrimitive(type)) {
                Fail("primitive array of an invalid type");
                return;
            }
            WriteRecord(Record::ArraySinglePrimitive);
            WriteI32(id);
            WriteI32(length);
            WriteU8(static_cast<std::uint8_t>(type));
            for (const Value& e : o.elements) {
                WritePrimitive(type, e);
            }
            return;
        }
        const MemberType& type = o.elementType;
        if (type.kind == BinaryType::Primitive) {
            Fail("object array declares a primitive element type");
            return;
        }
        if (type.kind == BinaryType::Object) {
            WriteRecord(Record::ArraySingleObject);
            WriteI32(id);
            WriteI32(length);
        } else if (type.kind == BinaryType::String) {
            WriteRecord(Record::ArraySingleString);
            WriteI32(id);
            WriteI32(length);
        } else {
            // An array whose elements are themselves arrays is marked Jagged; the other element
            // kinds that get here are marked Single.
            const bool jagged = type.kind == BinaryType::ObjectArray ||
                                type.kind == BinaryType::StringArray ||
                                type.kind == BinaryType::PrimitiveArray;
            WriteRecord(Record::BinaryArray);
            WriteI32(id);
            WriteU8(static_cast<std::uint8_t>(jagged ? Format::ArrayShape::Jagged
                                                     : Format::ArrayShape::Single));
            WriteI32(1);  // rank
            WriteI32(length);
            WriteU8(static_cast<std::uint8_t>(type.kind));
            WriteTypeInfo(type);
        }
        std::size_t nulls = 0;
        for (const Value& e : o.elements) {
            if (e.kind == ValueKind::Null) {
                ++nulls;
                continue;
            }
            FlushNulls(nulls);
            WriteReferenceValue(type, e);
        }
        // A run that reaches the end of the array has no later element to flush it.
        FlushNulls(nulls);
    }

    void WriteObject(const Object& o) {
        // The object's own library comes first, so it gets a lower id than any library its members
        // bring in.
        EnsureLibrary(AssemblyOf(o));
        if (o.kind == ObjectKind::Class) {
            WriteClass(o);
        } else {
            WriteArray(o);
        }
    }

    std::vector<std::uint8_t> out_;
    std::string error_;
    // Shared by objects, strings and libraries, so an id is not used twice.
    std::int32_t nextId_ = 1;
    std::unordered_map<const Object*, std::int32_t> ids_;
    std::unordered_map<std::string, std::int32_t> libraries_;
    // Class name to the id and object of the first record with full metadata; the object is kept
    // for SameMetadata.
    std::unordered_map<std::string, std::pair<std::int32_t, const Object*>> classes_;
    std::deque<const Object*> queue_;
};

}  // namespace

WriteResult WriteNrbf(const Object& root) {
    Writer writer;
    return writer.Run(root);
}

}  // namespace Engine::Serialization
