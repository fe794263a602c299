#include "app/SaveTool.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/core/Paths.h"
#include "game/Data/SaveFileFormat.h"
#include "game/Data/SaveFileJson.h"

namespace App {

namespace {

using Quorvale::Data::SaveFileFormat;
using Quorvale::Data::SaveFileJson;

int Usage(const std::string& message) {
    std::fprintf(stderr,
                 "snoutbreaker: %s\nusage: snoutbreaker --print-save FILE\n"
                 "       snoutbreaker --write-save FILE --from JSON\n",
                 message.c_str());
    return 2;
}

int Reject(const std::string& message) {
    std::fprintf(stderr, "snoutbreaker: %s\n", message.c_str());
    return 1;
}

int PrintSave(const std::string& path) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        return Reject("cannot read " + path + ": " + ec.message());
    }
    const std::size_t limit = SaveFileFormat::ReaderOptions().limits.maxInputBytes;
    if (size > limit) {
        return Reject(path + ": " + std::to_string(size) + " bytes exceeds the limit of " +
                      std::to_string(limit));
    }
    std::string bytes;
    if (!Engine::ReadWholeFile(path, bytes)) {
        return Reject("cannot read " + path);
    }
    SaveFileFormat::Decoded decoded = SaveFileFormat::Decode(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    if (!decoded.ok()) {
        return Reject(path + ": " + decoded.error);
    }
    std::cout << SaveFileJson::ToJson(decoded.records).dump(2) << "\n";
    return 0;
}

int WriteSave(const std::string& path, const std::string& jsonPath) {
    std::string text;
    if (jsonPath == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), {});
    } else if (!Engine::ReadWholeFile(jsonPath, text)) {
        return Reject("cannot read " + jsonPath);
    }
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        return Reject(jsonPath + ": not valid JSON");
    }
    std::string error;
    SaveFileFormat::Records records = SaveFileJson::FromJson(json, error);
    if (records.empty()) {
        return Reject(jsonPath + ": " + error);
    }
    Engine::Serialization::WriteResult encoded = SaveFileFormat::Encode(records);
    if (!encoded.ok()) {
        return Reject(encoded.error);
    }
    if (!Engine::WriteFileAtomically(path, std::string(encoded.bytes.begin(), encoded.bytes.end()),
                                     &error)) {
        return Reject(error);
    }
    return 0;
}

}  // namespace

int RunSaveTool(int argc, char** argv) {
    std::string printPath, writePath, fromPath;
    bool print = false, write = false, from = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        std::string* target = nullptr;
        if (arg == "--print-save") {
            print = true;
            target = &printPath;
        } else if (arg == "--write-save") {
            write = true;
            target = &writePath;
        } else if (arg == "--from") {
            from = true;
            target = &fromPath;
        }
        if (target != nullptr) {
            if (i + 1 >= argc) {
                return Usage(std::string(arg) + " needs a value");
            }
            *target = argv[++i];
        }
    }
    if (!print && !write) {
        return from ? Usage("--from needs --write-save") : -1;
    }
    if (print && write) {
        return Usage("--print-save and --write-save cannot be combined");
    }
    if (print) {
        return from ? Usage("--from belongs to --write-save") : PrintSave(printPath);
    }
    if (!from) {
        return Usage("--write-save needs --from JSON");
    }
    return WriteSave(writePath, fromPath);
}

}  // namespace App
