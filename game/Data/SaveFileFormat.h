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

    struct Decoded {
        Records records;    // the four records in file order
        std::string error;  // empty on success
        bool ok() const { return error.empty(); }
    };

    static std::string ListClassName();
    // Encodes the records (each must be one of the four record classes) in list order.
    static Engine::Serialization::WriteResult Encode(const Records& records);
    // Accepts exactly a list of the four records in the order upgrade, customization, level,
    // money; anything else is an error with one message.
    static Decoded Decode(std::span<const std::uint8_t> bytes);
    // What the reader accepts: the list and the four record classes, nothing else.
    static const Engine::Serialization::ReadOptions& ReaderOptions();
};

}  // namespace Quorvale::Data
