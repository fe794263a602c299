/*
 * Converts between the binary save file and JSON on the command line, before the game starts. The
 * entry point scans the arguments, settles which flags go together and hands over to one print or
 * one write routine. Both reject bad input with a message on stderr and share the same decoder,
 * which on the write path serves to check the freshly encoded bytes. Exit codes travel straight
 * back through the return values.
 */
#include "app/SaveTool.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "game/Data/SaveFileFormat.h"
#include "game/Data/SaveFileJson.h"

namespace App {

namespace {

using Quorvale::Data::SaveFileFormat;
using Quorvale::Data::SaveFileJson;

// Returns the exit code for a usage error, so callers can print and return in one statement;
// Reject does the same with 1.
int Usage(const std::string& message) {
    std::fprintf(stderr,
                 "snoutbreaker: %s\nusage: snoutbreaker --print-save FILE\n"
                 "       snoutbreaker --write-save FILE --from JSON\n",
                 Engine::Log::Escape(message).c_str());
    return 2;
}

// Messages may quote the files; what reaches the terminal is escaped.
int Reject(const std::string& message) {
    std::fprintf(stderr, "snoutbreaker: %s\n", Engine::Log::Escape(message).c_str());
    return 1;
}

SaveFileFormat::Decoded DecodeBytes(const std::string& bytes) {
    return SaveFileFormat::Decode(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

int PrintSave(const std::string& path) {
    Engine::ReadFileOptions options;
    // The file is read under the decoder's own input limit, so an oversized one is turned down
    // before decoding.
    options.maxBytes = SaveFileFormat::ReaderOptions().limits.maxInputBytes;
    Engine::FileReadResult read = Engine::ReadFile(path, options);
    if (!read.ok()) {
        return Reject(read.error);
    }
    SaveFileFormat::Decoded decoded = DecodeBytes(read.bytes);
    // A partly decoded save prints no records at all, so standard output carries JSON only on
    // success.
    if (!decoded.complete()) {
        return Reject(path + ": " + decoded.Describe());
    }
    std::cout << SaveFileJson::ToJson(decoded.records).dump(2) << "\n";
    return 0;
}

// Standard input, up to the limit; false when it is longer or cannot be read.
bool ReadStandardInput(std::string& text, std::string& error) {
    char buffer[16384];
    // The last, short chunk makes read fail but still leaves its bytes in gcount. With 20000 bytes
    // the first pass takes 16384, the second fails with 3616 that must be kept, and the third gets
    // 0 and ends the loop.
    while (std::cin.read(buffer, sizeof buffer) || std::cin.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(std::cin.gcount()));
        // Checked after each chunk, so the text never grows more than one buffer past the limit.
        if (text.size() > Engine::FileLimits::kSaveJson) {
            error = "standard input is larger than the limit of " +
                    std::to_string(Engine::FileLimits::kSaveJson) + " bytes";
            return false;
        }
    }
    // Reaching the end also sets the fail bit, so only the bad bit tells a real read error from a
    // normal end.
    if (std::cin.bad()) {
        error = "cannot read standard input";
        return false;
    }
    return true;
}

int WriteSave(const std::string& path, const std::string& jsonPath) {
    std::string text;
    std::string error;
    if (jsonPath == "-") {
        if (!ReadStandardInput(text, error)) {
            return Reject(error);
        }
    } else {
        Engine::ReadFileOptions options;
        options.maxBytes = Engine::FileLimits::kSaveJson;
        Engine::FileReadResult read = Engine::ReadFile(jsonPath, options);
        if (!read.ok()) {
            return Reject(read.error);
        }
        text = std::move(read.bytes);
    }
    // Exceptions are switched off here: a syntax error comes back as a discarded value, tested
    // next.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        return Reject(jsonPath + ": not valid JSON");
    }
    SaveFileFormat::Records records = SaveFileJson::FromJson(json, error);
    // An empty record set is the sign of failure, with the reason in error.
    if (records.empty()) {
        return Reject(jsonPath + ": " + error);
    }
    Engine::Serialization::WriteResult encoded = SaveFileFormat::Encode(records);
    if (!encoded.ok()) {
        return Reject(encoded.error);
    }
    const std::string bytes(encoded.bytes.begin(), encoded.bytes.end());
    // Only what the game itself would load: a file over the reader's limits would be taken
    // for a damaged one and moved aside at the next start.
    const SaveFileFormat::Decoded check = DecodeBytes(bytes);
    if (!check.complete()) {
        return Reject(jsonPath + ": the game would not load this save: " + check.Describe());
    }
    // Writing comes last, so any rejection above leaves an existing file at path untouched.
    if (!Engine::WriteFileAtomically(path, bytes, &error)) {
        return Reject(error);
    }
    return 0;
}

}  // namespace

int RunSaveTool(int argc, char** argv) {
    std::string printPath, writePath, fromPath;
    // Kept apart from the paths, so that a flag given with an empty value still counts as given.
    bool print = false, write = false, from = false;
    // Unknown arguments are passed over without complaint, since they may belong to the game's own
    // options. If a flag is repeated, the last value wins.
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
            // The next argument is taken as the value whatever it looks like, even if it starts
            // with dashes.
            if (i + 1 >= argc) {
                return Usage(std::string(arg) + " needs a value");
            }
            *target = argv[++i];
        }
    }
    if (!print && !write) {
        // With no save flag at all, -1 tells main to go on and start the game.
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
