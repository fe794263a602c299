/*
 * Turns float samples into WAV bytes by two routes that share Put. WriteWav builds a whole 16-bit
 * image in memory and hands it to WriteFileAtomically in one go. WavStreamWriter appends 32-bit
 * floats to a ".part" file behind a header for zero frames, counts the frames, and in Close
 * rewrites that header with the real sizes before renaming the file.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Paths.h"

namespace Engine {
namespace {
// Appends the low bytes of v, least significant first as RIFF requires, whatever the byte order of
// the machine: 44100 (0xAC44) in 2 bytes becomes 44 AC.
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
    // The RIFF size leaves out its own 8-byte tag and size field, so the 44 header bytes count as
    // 36.
    Put(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    Put(out, 16, 4);
    Put(out, 1, 2);  // PCM
    Put(out, channels, 2);
    Put(out, rate, 4);
    // Bytes per second, then bytes per frame: 2 channels at 44100 give 176400 and 4.
    Put(out, rate * channels * 2, 4);
    Put(out, channels * 2, 2);
    Put(out, 16, 2);
    out += "data";
    Put(out, dataBytes, 4);
    for (float s : clip.data()) {
        // Clamping comes first because a level above 1 would not fit 16 bits. Scaling by 32767
        // keeps both ends symmetric: -1 gives -32767.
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

namespace Engine {
namespace {
constexpr std::uint32_t kFloatFormat = 3;  // WAVE_FORMAT_IEEE_FLOAT
// 12 for RIFF and WAVE, 8 + 18 for fmt, 12 for fact and 8 for the data header. FloatHeader must
// keep producing exactly this length.
constexpr long kHeaderBytes = 58;          // RIFF, fmt (18), fact, data headers

std::string FloatHeader(int channels, int frequency, std::size_t frames) {
    const auto ch = static_cast<std::uint32_t>(channels);
    const auto rate = static_cast<std::uint32_t>(frequency);
    const auto dataBytes = static_cast<std::uint32_t>(frames * ch * 4);
    std::string out;
    out += "RIFF";
    Put(out, static_cast<std::uint32_t>(kHeaderBytes) - 8 + dataBytes, 4);
    out += "WAVEfmt ";
    Put(out, 18, 4);
    Put(out, kFloatFormat, 2);
    Put(out, ch, 2);
    Put(out, rate, 4);
    Put(out, rate * ch * 4, 4);
    Put(out, ch * 4, 2);
    Put(out, 32, 2);
    Put(out, 0, 2);  // no extension
    out += "fact";
    Put(out, 4, 4);
    Put(out, static_cast<std::uint32_t>(frames), 4);
    out += "data";
    Put(out, dataBytes, 4);
    return out;
}
}  // namespace

WavStreamWriter::~WavStreamWriter() {
    if (file_)
        Close();
}

bool WavStreamWriter::Open(const std::string& path, int channels, int frequency) {
    // A recording still open is finished under its old path_ and format before these fields are
    // overwritten.
    if (file_)
        Close();
    path_ = path;
    channels_ = std::max(1, channels);
    frequency_ = std::max(1, frequency);
    frames_ = 0;
    failed_ = false;
    file_ = std::fopen((path_ + ".part").c_str(), "wb");
    if (!file_) {
        Log::Error("WAV '" + path + "' cannot be created");
        return false;
    }
    const std::string header = FloatHeader(channels_, frequency_, 0);
    // A short write here does not fail Open; it makes Write ignore samples and Close discard the
    // file.
    failed_ = std::fwrite(header.data(), 1, header.size(), file_) != header.size();
    return true;
}

void WavStreamWriter::Write(const float* interleaved, std::size_t frames) {
    if (!file_ || failed_ || frames == 0)
        return;
    const std::size_t n = frames * static_cast<std::size_t>(channels_);
    if (std::fwrite(interleaved, sizeof(float), n, file_) != n) {
        failed_ = true;
        Log::Error("WAV '" + path_ + "': the disk refused the samples; recording stopped");
        return;
    }
    frames_ += frames;
}

bool WavStreamWriter::Close() {
    if (!file_)
        return false;
    const std::string header = FloatHeader(channels_, frequency_, frames_);
    // The header has the same length for any frame count, so it replaces the first one without
    // touching the samples.
    bool ok = !failed_ && std::fseek(file_, 0, SEEK_SET) == 0 &&
              std::fwrite(header.data(), 1, header.size(), file_) == header.size();
    // fclose stands first so that the file is closed even after a failure; it also flushes
    // buffered samples, so its result counts.
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
    const std::string part = path_ + ".part";
    if (ok)
        ok = std::rename(part.c_str(), path_.c_str()) == 0;
    if (!ok) {
        std::remove(part.c_str());
        Log::Error("WAV '" + path_ + "' could not be completed");
    }
    return ok;
}

}  // namespace Engine
