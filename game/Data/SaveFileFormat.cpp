/*
 * Translates save records to and from the .NET binary format (NRBF), as a generic List whose array
 * holds the records. Encode builds the object graph in a Document and serialises it; Decode parses
 * the bytes against the class list from BuildReaderOptions and sorts the records into fixed slots.
 * Class names, member names and member types must agree between the encoder, the decoder and the
 * reader options. Decode separates an error, which ends it without records, from problems, which
 * are noted while the other records still load.
 */
#include "game/Data/SaveFileFormat.h"

#include "game/Data/CustomizationSaveData.h"
#include "game/Data/Levels/LevelSaveData.h"
#include "game/Data/MoneySaveData.h"
#include "game/Data/UpgradeSaveData.h"

namespace Quorvale::Data {

namespace S = Engine::Serialization;
using Levels::LevelSaveData;

namespace {

constexpr std::size_t kRecordCount = SaveFileFormat::kRecordCount;

S::MemberType Int32() {
    return S::MemberType::Primitive(S::PrimitiveType::Int32);
}
S::MemberType Int32Array() {
    return S::MemberType::PrimitiveArray(S::PrimitiveType::Int32);
}
S::MemberType BoolArray() {
    return S::MemberType::PrimitiveArray(S::PrimitiveType::Boolean);
}
// The elements have different classes, so the array is declared with their common interface. The
// writer and the reader options share this type.
S::MemberType ItemsType() {
    return S::MemberType::Class(std::string(SaveFileFormat::kInterfaceName) + "[]",
                                SaveFileFormat::kLibraryName);
}

// An empty vector still gives an array object without elements, not a null reference.
S::Value IntArray(S::Document& doc, const std::vector<std::int32_t>& values) {
    S::Object* array = doc.NewPrimitiveArray(S::PrimitiveType::Int32);
    array->elements.reserve(values.size());
    for (std::int32_t v : values) {
        array->elements.push_back(S::Value::Int32(v));
    }
    return S::Value::Ref(array);
}

S::Value BoolArrayValue(S::Document& doc, const std::vector<std::uint8_t>& values) {
    S::Object* array = doc.NewPrimitiveArray(S::PrimitiveType::Boolean);
    array->elements.reserve(values.size());
    for (std::uint8_t v : values) {
        // The records hold flags as bytes; every non-zero byte is written as true.
        array->elements.push_back(S::Value::Boolean(v != 0));
    }
    return S::Value::Ref(array);
}

S::Object* NewRecord(S::Document& doc, const char* className) {
    return doc.NewClass(className, SaveFileFormat::kLibraryName);
}

// Picks the branch by the record's concrete type and returns null for a type it does not know,
// which Encode turns into a failure. A new record class needs a branch here and in DecodeRecord,
// an entry in BuildReaderOptions, a slot in Decode and a place in SaveData::GetISavableData.
S::Object* EncodeRecord(S::Document& doc, const ISavable& record) {
    if (auto* r = dynamic_cast<const UpgradeSaveData*>(&record)) {
        S::Object* o = NewRecord(doc, UpgradeSaveData::kClassName);
        o->Add("currentUpgradeLevel", Int32Array(), IntArray(doc, r->currentUpgradeLevel));
        return o;
    }
    if (auto* r = dynamic_cast<const CustomizationSaveData*>(&record)) {
        S::Object* o = NewRecord(doc, CustomizationSaveData::kClassName);
        o->Add("boughtSkins", BoolArray(), BoolArrayValue(doc, r->boughtSkins))
            .Add("boughtArmor", BoolArray(), BoolArrayValue(doc, r->boughtArmor))
            .Add("boughtWeapon", BoolArray(), BoolArrayValue(doc, r->boughtWeapon))
            .Add("boughtHelmet", BoolArray(), BoolArrayValue(doc, r->boughtHelmet))
            .Add("skinCurrentIndex", Int32(), S::Value::Int32(r->skinCurrentIndex))
            .Add("armorCurrentIndex", Int32(), S::Value::Int32(r->armorCurrentIndex))
            .Add("weaponCurrentIndex", Int32(), S::Value::Int32(r->weaponCurrentIndex))
            .Add("helmetCurrentIndex", Int32(), S::Value::Int32(r->helmetCurrentIndex));
        return o;
    }
    if (auto* r = dynamic_cast<const LevelSaveData*>(&record)) {
        S::Object* o = NewRecord(doc, LevelSaveData::kClassName);
        o->Add("openedLevels", BoolArray(), BoolArrayValue(doc, r->openedLevels))
            .Add("completedLevels", BoolArray(), BoolArrayValue(doc, r->completedLevels))
            .Add("collectedWeaponFragments", Int32Array(),
                 IntArray(doc, r->collectedWeaponFragments));
        return o;
    }
    if (auto* r = dynamic_cast<const MoneySaveData*>(&record)) {
        S::Object* o = NewRecord(doc, MoneySaveData::kClassName);
        o->Add("gold", Int32(), S::Value::Int32(r->gold));
        return o;
    }
    return nullptr;
}

// A null array member reads as an empty array.
template <class T>
std::vector<T> ReadArray(const S::Object& record, const char* member) {
    std::vector<T> out;
    const S::Member* m = record.FindMember(member);
    // An absent member is treated like a null one.
    if (m == nullptr || m->value.object == nullptr) {
        return out;
    }
    out.reserve(m->value.object->elements.size());
    for (const S::Value& v : m->value.object->elements) {
        // T has to match the element type declared for the member, int32_t for Int32 and uint8_t
        // for flags, because the raw bits are simply narrowed to it.
        out.push_back(static_cast<T>(v.bits));
    }
    return out;
}

std::int32_t ReadInt(const S::Object& record, const char* member) {
    const S::Member* m = record.FindMember(member);
    // An absent number reads as 0, so the caller cannot tell it from a stored 0.
    return m != nullptr ? m->value.AsInt32() : 0;
}

// Counterpart of EncodeRecord, choosing by class name instead of type. It does not check member
// types itself; the expected ones were given to the reader through BuildReaderOptions. Decode
// calls it after matching the record to a slot.
std::unique_ptr<ISavable> DecodeRecord(const S::Object& o) {
    if (o.className == UpgradeSaveData::kClassName) {
        auto r = std::make_unique<UpgradeSaveData>();
        r->currentUpgradeLevel = ReadArray<std::int32_t>(o, "currentUpgradeLevel");
        return r;
    }
    if (o.className == CustomizationSaveData::kClassName) {
        auto r = std::make_unique<CustomizationSaveData>();
        r->boughtSkins = ReadArray<std::uint8_t>(o, "boughtSkins");
        r->boughtArmor = ReadArray<std::uint8_t>(o, "boughtArmor");
        r->boughtWeapon = ReadArray<std::uint8_t>(o, "boughtWeapon");
        r->boughtHelmet = ReadArray<std::uint8_t>(o, "boughtHelmet");
        r->skinCurrentIndex = ReadInt(o, "skinCurrentIndex");
        r->armorCurrentIndex = ReadInt(o, "armorCurrentIndex");
        r->weaponCurrentIndex = ReadInt(o, "weaponCurrentIndex");
        r->helmetCurrentIndex = ReadInt(o, "helmetCurrentIndex");
        return r;
    }
    if (o.className == LevelSaveData::kClassName) {
        auto r = std::make_unique<LevelSaveData>();
        r->openedLevels = ReadArray<std::uint8_t>(o, "openedLevels");
        r->completedLevels = ReadArray<std::uint8_t>(o, "completedLevels");
        r->collectedWeaponFragments = ReadArray<std::int32_t>(o, "collectedWeaponFragments");
        return r;
    }
    if (o.className == MoneySaveData::kClassName) {
        auto r = std::make_unique<MoneySaveData>();
        r->gold = ReadInt(o, "gold");
        return r;
    }
    return nullptr;
}

S::ReadOptions BuildReaderOptions() {
    // The record classes are listed under the library's simple name, whereas the writer puts the
    // full kLibraryName into the file.
    const std::string lib(S::LibrarySimpleName(SaveFileFormat::kLibraryName));
    S::ReadOptions o;
    // The interface has no class entry of its own below; it occurs as the declared element type of
    // the _items array.
    o.arrayElementClasses = {SaveFileFormat::kInterfaceName};
    // List is a class of .NET itself, so its library is left empty here, just as in Encode.
    o.classes.push_back({SaveFileFormat::ListClassName(),
                         true,
                         "",
                         {{"_items", ItemsType()}, {"_size", Int32()}, {"_version", Int32()}}});
    o.classes.push_back(
        {UpgradeSaveData::kClassName, false, lib, {{"currentUpgradeLevel", Int32Array()}}});
    o.classes.push_back({CustomizationSaveData::kClassName,
                         false,
                         lib,
                         {{"boughtSkins", BoolArray()},
                          {"boughtArmor", BoolArray()},
                          {"boughtWeapon", BoolArray()},
                          {"boughtHelmet", BoolArray()},
                          {"skinCurrentIndex", Int32()},
                          {"armorCurrentIndex", Int32()},
                          {"weaponCurrentIndex", Int32()},
                          {"helmetCurrentIndex", Int32()}}});
    o.classes.push_back({LevelSaveData::kClassName,
                         false,
                         lib,
                         {{"openedLevels", BoolArray()},
                          {"completedLevels", BoolArray()},
                          {"collectedWeaponFragments", Int32Array()}}});
    o.classes.push_back({MoneySaveData::kClassName, false, lib, {{"gold", Int32()}}});
    // A save file is under a kilobyte for the shipped catalogues; these bounds leave room
    // for catalogues a hundred times larger.
    o.limits.maxInputBytes = 256u * 1024u;
    // A save of the four records has 14 objects: the list, its array, 4 records and 8 member
    // arrays (1 for upgrades, 4 for customization, 3 for levels, none for money).
    o.limits.maxObjects = 256;
    // The graph that Encode builds is four objects deep: list, items array, record, member array.
    // Weigh this bound before nesting anything inside a record.
    o.limits.maxDepth = 4;
    o.limits.maxElements = 64u * 1024u;
    o.limits.maxStringBytes = 1024;
    o.limits.maxTotalStringBytes = 16u * 1024u;
    // A record of a class this game does not know is skipped, not a reason to lose the rest.
    o.readUnlistedUserClasses = true;
    return o;
}

}  // namespace

// Gives the .NET name of the closed generic type: `1 stands for one type argument, and the inner
// brackets hold that argument with its library. Encode, the reader options and the root check in
// Decode all use this text, so they cannot drift apart.
std::string SaveFileFormat::ListClassName() {
    return std::string("System.Collections.Generic.List`1[[") + kInterfaceName + ", " +
           kLibraryName + "]]";
}

const S::ReadOptions& SaveFileFormat::ReaderOptions() {
    // Built on the first call and shared from then on; the reference stays valid, so SaveData can
    // read the size limit from it too.
    static const S::ReadOptions options = BuildReaderOptions();
    return options;
}

S::WriteResult SaveFileFormat::Encode(const Records& records) {
    S::Document doc;
    S::Object* list = doc.NewClass(ListClassName(), "");
    S::Object* items = doc.NewObjectArray(S::MemberType::Class(kInterfaceName, kLibraryName));
    for (const auto& record : records) {
        // A null entry and an unknown record type end the same way: the whole encoding fails, so
        // no list with a gap is produced.
        S::Object* encoded = record ? EncodeRecord(doc, *record) : nullptr;
        if (encoded == nullptr) {
            S::WriteResult failed;
            failed.error = "Save file: the list holds something that is not a save record";
            return failed;
        }
        items->elements.push_back(S::Value::Ref(encoded));
    }
    // With four records, _size and _version both become 4 and the array has no spare elements.
    const auto count = static_cast<std::int32_t>(records.size());
    // A list filled by one Add per record: capacity equals the count, one version step per Add.
    list->Add("_items", ItemsType(), S::Value::Ref(items))
        .Add("_size", Int32(), S::Value::Int32(count))
        .Add("_version", Int32(), S::Value::Int32(count));
    return S::WriteNrbf(*list);
}

std::string SaveFileFormat::Decoded::Describe() const {
    // An error stands alone because Decode returns on it before noting problems. Otherwise the
    // problems are joined, two of them as "first; second", and none gives an empty text.
    if (!error.empty()) {
        return error;
    }
    std::string text;
    for (const std::string& p : problems) {
        text += (text.empty() ? "" : "; ") + p;
    }
    return text;
}

SaveFileFormat::Decoded SaveFileFormat::Decode(std::span<const std::uint8_t> bytes) {
    Decoded decoded;
    S::ReadResult read = S::ReadNrbf(bytes, ReaderOptions());
    if (!read.ok()) {
        decoded.error = read.error;
        return decoded;
    }
    const S::Object& root = *read.root();
    if (!root.IsClass(ListClassName())) {
        decoded.error = "Save file: the root object is not the list of records";
        return decoded;
    }
    // Relies on _items and _size being listed as members of this class in the reader options. The
    // array reference itself can still be null.
    const S::Object* items = root.FindMember("_items")->value.object;
    if (items == nullptr) {
        decoded.error = "Save file: the list holds no records";
        return decoded;
    }
    // A class's position here is its slot in decoded.records. SaveData depends on the same order
    // in GetISavableData and in its list of record names.
    const char* expected[kRecordCount] = {UpgradeSaveData::kClassName,
                                          CustomizationSaveData::kClassName,
                                          LevelSaveData::kClassName, MoneySaveData::kClassName};
    const std::int32_t size = root.FindMember("_size")->value.AsInt32();
    std::size_t count = items->elements.size();
    // The array of a .NET List can be longer than the list: with _size 4 and 8 elements, the first
    // 4 count. A size of 5 over 4 elements is noted and all 4 are examined. The negative test
    // comes first because the cast would turn -1 into a huge number.
    if (size < 0 || static_cast<std::size_t>(size) > count) {
        decoded.problems.push_back("Save file: the list claims " + std::to_string(size) +
                                   " records but holds " + std::to_string(count));
    } else {
        count = static_cast<std::size_t>(size);
    }
    // A wrong count is noted but stops nothing: three records still fill three slots, and a fifth
    // entry passes through the loop like the others.
    if (count != kRecordCount) {
        decoded.problems.push_back("Save file: the list holds " + std::to_string(count) +
                                   " records, expected " + std::to_string(kRecordCount));
    }
    // Every slot exists from here on and stays null until filled; SaveData gives the assets of
    // null slots their first-start values.
    decoded.records.resize(kRecordCount);
    for (std::size_t i = 0; i < count; ++i) {
        const S::Object* record = items->elements[i].object;
        const std::string entry = "Save file: entry " + std::to_string(i) + " of the list";
        if (record == nullptr) {
            decoded.problems.push_back(entry + " is empty");
            continue;
        }
        // One past the last slot, used to mean that no class matched.
        std::size_t slot = kRecordCount;
        for (std::size_t k = 0; k < kRecordCount; ++k) {
            if (record->IsClass(expected[k])) {
                slot = k;
            }
        }
        if (slot == kRecordCount) {
            decoded.problems.push_back(entry + " is a '" + record->className +
                                       "', which is no save record; skipped");
            continue;
        }
        // The first record of a class wins; a later one does not overwrite it.
        if (decoded.records[slot] != nullptr) {
            decoded.problems.push_back(entry + " repeats the " + expected[slot] + "; skipped");
            continue;
        }
        // A misplaced record is reported but still used: a money record at entry 0 goes to slot 3.
        // From entry 4 on, expected has no element to name, hence the other wording.
        if (slot != i) {
            decoded.problems.push_back(entry + " is the " + expected[slot] + ", expected the " +
                                       (i < kRecordCount ? expected[i] : "end of the list"));
        }
        decoded.records[slot] = DecodeRecord(*record);
    }
    // Catches whatever left a slot null, be it an empty entry, an unknown class or a short list. A
    // list of three valid records therefore gives at least two problems, the count and the missing
    // record.
    for (std::size_t k = 0; k < kRecordCount; ++k) {
        if (decoded.records[k] == nullptr) {
            decoded.problems.push_back(std::string("Save file: no ") + expected[k] +
                                       " record; its first-start values are used");
        }
    }
    return decoded;
}

}  // namespace Quorvale::Data
