#include "engine/audio/WavFile.h"

#include <cmath>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Paths.h"

namespace Engine {
namespace {
void Put(std::string& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
}  // namespace

bool WriteWav(const AudioClip& clip, const std::string& path) {
    const auto channels = static_cast<std::uint32_t>(clip.channels());
    const auto rate = static_cast<std::uint32_t>(clip.frequency());
    const auto dataBytes = static_cast<std::uint32_t>(clip.data().size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    Put(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    Put(out, 16, 4);
    Put(out, 1, 2);  // PCM
    Put(out, channels, 2);
    Put(out, rate, 4);
    Put(out, rate * channels * 2, 4);
    Put(out, channels * 2, 2);
    Put(out, 16, 2);
    out += "data";
    Put(out, dataBytes, 4);
    for (float s : clip.data()) {
        const auto v =
            static_cast<std::int16_t>(std::lround(Mathf::Clamp(s, -1.0f, 1.0f) * 32767.0f));
        Put(out, static_cast<std::uint16_t>(v), 2);
    }
    std::string error;
    if (!WriteFileAtomically(path, out, &error)) {
        Log::Error("WAV '" + path + "' not written: " + error);
        return false;
    }
    return true;
}

}  // namespace Engine
