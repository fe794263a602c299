// Feeds arbitrary bytes to the save file's decoder. Whatever it accepts must encode again,
// and that encoding must decode and encode to the same bytes: a save the game loads is one it
// can write back unchanged. Streams the reader accepts under the save schema are also written
// back and read again, as the generic reader target does.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/serialization/NrbfReader.h"
#include "engine/serialization/NrbfWriter.h"
#include "game/Data/SaveFileFormat.h"

using Quorvale::Data::SaveFileFormat;
namespace S = Engine::Serialization;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);

    const S::ReadResult read = S::ReadNrbf(bytes, SaveFileFormat::ReaderOptions());
    if (read.ok()) {
        const S::WriteResult written = S::WriteNrbf(*read.root());
        if (!written.ok())
            std::abort();
        // Strings referenced more than once are written once per reference, so the copy may
        // exceed the save file's limits; read it with roomier ones.
        static const S::ReadOptions relaxed = [] {
            S::ReadOptions o = SaveFileFormat::ReaderOptions();
            o.limits.maxInputBytes = 1u << 24;
            o.limits.maxObjects = 1u << 16;
            o.limits.maxTotalStringBytes = 1u << 26;
            return o;
        }();
        const S::ReadResult again = S::ReadNrbf(written.bytes, relaxed);
        if (!again.ok())
            std::abort();
        const S::WriteResult rewritten = S::WriteNrbf(*again.root());
        if (!rewritten.ok() || rewritten.bytes != written.bytes)
            std::abort();
    }

    const SaveFileFormat::Decoded decoded = SaveFileFormat::Decode(bytes);
    if (!decoded.ok())
        return 0;
    const S::WriteResult encoded = SaveFileFormat::Encode(decoded.records);
    if (!encoded.ok())
        std::abort();
    const SaveFileFormat::Decoded redecoded = SaveFileFormat::Decode(encoded.bytes);
    if (!redecoded.ok())
        std::abort();
    const S::WriteResult reencoded = SaveFileFormat::Encode(redecoded.records);
    if (!reencoded.ok() || reencoded.bytes != encoded.bytes)
        std::abort();
    return 0;
}
