#pragma once
// The save file's stream: a generic list of ISavable holding the four records, written as
// the .NET BinaryFormatter writes a System.Collections.Generic.List`1 (members _items,
// _size, _version) in MS-NRBF. The records' classes are recorded under the library
// kLibraryName, the name a default game build's script assembly has.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/serialization/NrbfReader.h"
#include "engine/serialization/NrbfWriter.h"
#include "game/Data/ISavable.h"

namespace Quorvale::Data {

class SaveFileFormat {
public:
    static constexpr const char* kLibraryName =
        "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    static constexpr const char* kInterfaceName = "Quorvale.Data.ISavable";

    using Records = std::vector<std::unique_ptr<ISavable>>;

    static constexpr std::size_t kRecordCount = 4;

    // What a stream holds. A stream that cannot be read as the list of records has an error
    // and no records. A list that reads but is not exactly the four records in order (one
    // missing, a foreign class in its place, the order changed, one repeated) gives every
    // record it holds in its slot, null slots for the missing ones, and one problem per
    // deviation.
    struct Decoded {
        Records records;                    // kRecordCount slots: upgrade, customization,
                                            // level, money (empty when error is set)
        std::string error;                  // empty when the list was read
        std::vector<std::string> problems;  // deviations of a list that was read
        bool ok() const { return error.empty(); }
        bool complete() const { return ok() && problems.empty(); }
        // The error, or the problems joined.
        std::string Describe() const;
    };

    static std::string ListClassName();
    // Encodes the records (each must be one of the four record classes) in list order.
    static Engine::Serialization::WriteResult Encode(const Records& records);
    // Reads the list of records (see Decoded); complete() only for exactly the four records in
    // the order upgrade, customization, level, money.
    static Decoded Decode(std::span<const std::uint8_t> bytes);
    // What the reader accepts: the list and the four record classes, nothing else.
    static const Engine::Serialization::ReadOptions& ReaderOptions();
};

}  // namespace Quorvale::Data
