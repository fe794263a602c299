/*
 * Plays voices through OpenAL, to the default output or, as a recorder, into a WAV file. Play gets
 * the clip's shared buffer from BufferFor, borrows a source from TakeSource, sets it up with Apply
 * and files it in voices_ under a new id; Release undoes this and returns the source to the pool.
 * Update renders any recording, releases ended voices and then deletes buffers whose clip is gone.
 * A voice holds its clip, so a buffer outlives the voices that play it.
 */
#include "engine/audio/OpenALDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <cmath>

#include "engine/core/Log.h"

// The runtime's axes are x right, y up, z forward (left-handed); OpenAL's are right-handed
// with -z forward. Every position and direction is handed over with z negated.

namespace Engine {

std::unique_ptr<OpenALDevice> OpenALDevice::Open(int maxVoices) {
    ALCdevice* dev = alcOpenDevice(nullptr);
    if (!dev) {
        Log::Warning("Audio: no output device could be opened; sound is off");
        return nullptr;
    }
    ALCcontext* ctx = alcCreateContext(dev, nullptr);
    // The al* calls take no context argument and act on the current one, so this must succeed
    // before the distance model is set or a source is made.
    if (!ctx || alcMakeContextCurrent(ctx) != ALC_TRUE) {
        Log::Warning("Audio: the output device has no usable context; sound is off");
        // The context goes first, since OpenAL will not close a device that still has one.
        if (ctx)
            alcDestroyContext(ctx);
        alcCloseDevice(dev);
        return nullptr;
    }
    // Distances are clamped to [min, max] and fall off inversely, like most game engines.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    return std::unique_ptr<OpenALDevice>(new OpenALDevice(dev, ctx, maxVoices));
}

namespace {
constexpr int kRecordFrequency = 44100;
constexpr int kRecordChannels = 2;
}  // namespace

std::unique_ptr<OpenALDevice> OpenALDevice::OpenRecorder(const std::string& path, int maxVoices) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        Log::Error("Audio: OpenAL has no loopback device; the sound cannot be recorded");
        return nullptr;
    }
    // Loopback functions belong to an extension, so they are looked up at run time; either lookup
    // may give null, which is checked below before use.
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    ALCdevice* dev = open ? open(nullptr) : nullptr;
    if (!dev || !render) {
        Log::Error("Audio: the loopback device did not open; the sound cannot be recorded");
        if (dev)
            alcCloseDevice(dev);
        return nullptr;
    }
    // Float samples without the output limiter: the file holds the mix as the game makes it,
    // so levels past full scale show instead of being squeezed.
    const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                            ALC_FLOAT_SOFT,           ALC_FREQUENCY,   kRecordFrequency,
                            ALC_OUTPUT_LIMITER_SOFT,  ALC_FALSE,       0};
    ALCcontext* ctx = alcCreateContext(dev, attrs);
    if (!ctx || alcMakeContextCurrent(ctx) != ALC_TRUE) {
        Log::Error("Audio: the loopback device has no float stereo context");
        if (ctx)
            alcDestroyContext(ctx);
        alcCloseDevice(dev);
        return nullptr;
    }
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    // From here `out` owns the device and context, so a failure to open the file frees both
    // through the destructor.
    std::unique_ptr<OpenALDevice> out(new OpenALDevice(dev, ctx, maxVoices));
    if (!out->recording_.Open(path, kRecordChannels, kRecordFrequency))
        return nullptr;
    // A non-null renderSamples_ is what switches Record on, so it is set once the file is open.
    out->renderSamples_ = reinterpret_cast<void (*)(void*, void*, int)>(render);
    out->name_ = "OpenAL: recording to " + path;
    Log::Info("Audio: recording the mix to " + path);
    return out;
}

OpenALDevice::OpenALDevice(void* device, void* context, int maxVoices)
    : device_(device), context_(context), maxVoices_(maxVoices) {
    const ALCchar* deviceName =
        alcGetString(static_cast<ALCdevice*>(device_), ALC_DEVICE_SPECIFIER);
    name_ = std::string("OpenAL: ") + (deviceName ? deviceName : "unknown");
    Log::Info("Audio: " + name_);
}

OpenALDevice::~OpenALDevice() {
    // Closing comes first so the file is complete before teardown; 88200 frames at 44100 per
    // second are logged as 2 seconds.
    if (recording_.isOpen() && recording_.Close())
        Log::Info(
            "Audio: recorded " +
            std::to_string(static_cast<double>(recording_.framesWritten()) / kRecordFrequency) +
            " s");
    // OpenAL refuses to delete a buffer that is attached to a source. Voices are therefore stopped
    // and detached, then the sources deleted, then the buffers, and the context and device last.
    for (auto& [id, v] : voices_) {
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        freeSources_.push_back(v.source);
    }
    voices_.clear();
    for (unsigned s : freeSources_)
        alDeleteSources(1, &s);
    for (auto& [id, b] : buffers_)
        alDeleteBuffers(1, &b.buffer);
    // A context must not be current when it is destroyed.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(static_cast<ALCdevice*>(device_));
}

unsigned OpenALDevice::BufferFor(const AudioClipPtr& clip) {
    if (auto it = buffers_.find(clip->id()); it != buffers_.end())
        return it->second.buffer;
    const std::vector<float>& samples = clip->data();
    std::vector<std::int16_t> pcm(samples.size());
    // Clamping keeps loud samples from wrapping around in 16 bits: 1.5 becomes 32767, 0.5 becomes
    // 16384 (16383.5 rounded away from zero) and -1 becomes -32767.
    for (std::size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(
            std::lround(Mathf::Clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    // OpenAL keeps an error until it is read, so an older one is cleared here; otherwise it would
    // be blamed on alGenBuffers.
    alGetError();
    ALuint buf = 0;
    alGenBuffers(1, &buf);
    if (alGetError() != AL_NO_ERROR)
        return 0;
    alBufferData(buf, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip->frequency());
    if (alGetError() != AL_NO_ERROR) {
        Log::Error("Audio: clip '" + clip->name() + "' could not be uploaded");
        alDeleteBuffers(1, &buf);
        return 0;
    }
    // The entry holds a weak reference, so the cache does not keep the clip alive and Update can
    // tell when to delete the buffer.
    buffers_[clip->id()] = {clip, buf};
    clip->ReleaseSamples();  // the buffer holds them now
    return buf;
}

void OpenALDevice::Prepare(const AudioClipPtr& clip) {
    if (clip && clip->samples() > 0)
        BufferFor(clip);
}

// Reuses a returned source before making a new one, and creates them on demand up to maxVoices_. A
// result of 0 means no voice is free, and Play then gives up without cutting off a running one.
unsigned OpenALDevice::TakeSource() {
    if (!freeSources_.empty()) {
        const unsigned s = freeSources_.back();
        freeSources_.pop_back();
        return s;
    }
    if (sourcesMade_ >= maxVoices_)
        return 0;
    alGetError();
    ALuint s = 0;
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR) {
        // The hardware has fewer voices than asked for; remember the real limit.
        maxVoices_ = sourcesMade_;
        return 0;
    }
    ++sourcesMade_;
    // Callers may amplify up to a few times the clip's level.
    alSourcef(s, AL_MAX_GAIN, 4.0f);
    return s;
}

// Sources are reused and a voice may change between 2D and 3D while playing, so both branches
// write the relative flag, position and rolloff instead of relying on earlier values.
void OpenALDevice::Apply(unsigned source, const VoiceParams& p) {
    alSourcef(source, AL_GAIN, p.gain);
    alSourcef(source, AL_PITCH, p.pitch);
    alSourcei(source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    if (p.spatial) {
        alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
        alSource3f(source, AL_POSITION, p.position.x, p.position.y, -p.position.z);
        alSourcef(source, AL_REFERENCE_DISTANCE, p.minDistance);
        alSourcef(source, AL_MAX_DISTANCE, p.maxDistance);
        // With the inverse clamped model and a rolloff of 1, a minDistance of 2 heard from 8 units
        // away gives 2 / (2 + (8 - 2)) = 0.25 of the gain.
        alSourcef(source, AL_ROLLOFF_FACTOR, 1.0f);
    } else {
        // A relative position of zero lies on the listener itself, and a rolloff of 0 turns
        // distance falloff off.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0, 0, 0);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    }
}

VoiceId OpenALDevice::Play(const AudioClipPtr& clip, const VoiceParams& params, float startTime) {
    if (!clip || clip->samples() == 0)
        return kNoVoice;
    const VoiceParams p = SanitizedParams(params);
    const float len = clip->length();
    const float start = std::isfinite(startTime) ? Mathf::Clamp(startTime, 0.0f, len) : 0.0f;
    if (start >= len && !p.loop)
        return kNoVoice;
    const unsigned buf = BufferFor(clip);
    if (!buf)
        return kNoVoice;
    // Taken after the buffer is known to exist, so a failed upload does not remove a source from
    // the pool.
    const unsigned src = TakeSource();
    if (!src)
        return kNoVoice;
    alSourcei(src, AL_BUFFER, static_cast<ALint>(buf));
    Apply(src, p);
    // A start equal to the length gets this far only when looping, and it wraps to the beginning.
    alSourcef(src, AL_SEC_OFFSET, start < len ? start : 0.0f);
    alSourcePlay(src);
    const VoiceId id = next_++;
    voices_[id] = {src, clip, p.loop};
    return id;
}

void OpenALDevice::Release(std::map<VoiceId, Voice>::iterator it) {
    alSourceStop(it->second.source);
    // Detaching lets the buffer be deleted later, while the source waits in the pool.
    alSourcei(it->second.source, AL_BUFFER, 0);
    freeSources_.push_back(it->second.source);
    voices_.erase(it);
}

void OpenALDevice::Stop(VoiceId voice) {
    if (auto it = voices_.find(voice); it != voices_.end())
        Release(it);
}

void OpenALDevice::SetParams(VoiceId voice, const VoiceParams& params) {
    if (auto it = voices_.find(voice); it != voices_.end()) {
        const VoiceParams p = SanitizedParams(params);
        Apply(it->second.source, p);
        it->second.loop = p.loop;
    }
}

bool OpenALDevice::SourcePlaying(unsigned source) const {
    // Starting from AL_STOPPED makes a failed query read as finished, so Update releases such a
    // voice instead of keeping it.
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_INITIAL;
}

bool OpenALDevice::IsPlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && SourcePlaying(it->second.source);
}

float OpenALDevice::PlaybackTime(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end())
        return 0.0f;
    ALfloat t = 0;
    alGetSourcef(it->second.source, AL_SEC_OFFSET, &t);
    return t;
}

void OpenALDevice::SetListener(const ListenerParams& l) {
    // The values are kept as given for listener(), while a non-finite position or orientation is
    // not passed on and OpenAL keeps its previous one.
    listener_ = l;
    const float gain = std::isfinite(l.gain) ? std::max(0.0f, l.gain) : 1.0f;
    alListenerf(AL_GAIN, gain);
    if (IsFinite(l.position))
        alListener3f(AL_POSITION, l.position.x, l.position.y, -l.position.z);
    if (IsFinite(l.forward) && IsFinite(l.up)) {
        // OpenAL expects the forward vector followed by up; a forward of (0, 0, 1) is sent as (0,
        // 0, -1).
        const ALfloat ori[6] = {l.forward.x, l.forward.y, -l.forward.z, l.up.x, l.up.y, -l.up.z};
        alListenerfv(AL_ORIENTATION, ori);
    }
}

void OpenALDevice::Record(float realDelta) {
    if (!renderSamples_ || !std::isfinite(realDelta) || realDelta <= 0)
        return;
    // The mixer renders whole frames, so the fraction is carried over to keep the recording in
    // step with time. Deltas of 0.0167 s are 736.47 frames each: the first two calls render 736,
    // and the third renders 737 as the remainders add up.
    pendingFrames_ += static_cast<double>(realDelta) * kRecordFrequency;
    const auto frames = static_cast<int>(pendingFrames_);
    if (frames <= 0)
        return;
    pendingFrames_ -= frames;
    mixBuffer_.resize(static_cast<std::size_t>(frames) * kRecordChannels);
    renderSamples_(device_, mixBuffer_.data(), frames);
    recording_.Write(mixBuffer_.data(), static_cast<std::size_t>(frames));
}

void OpenALDevice::Update(float realDelta) {
    // Mix first: voices that end inside this stretch of time are then seen as finished.
    Record(realDelta);
    for (auto it = voices_.begin(); it != voices_.end();) {
        // Release erases the entry and invalidates its iterator, so the successor is fetched
        // beforehand.
        auto next = std::next(it);
        if (!SourcePlaying(it->second.source))
            Release(it);
        it = next;
    }
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        // Voices hold strong references, so an expired clip means no voice still uses this buffer.
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.buffer);
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Engine
