#include "engine/audio/openal_sound_output.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <vector>

#include "engine/core/handle.h"
#include "engine/core/log.h"

namespace engine {

namespace {

ALenum AlFormat(const PcmFormat& f) {
  if (f.channels == 1) return f.bitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
  return f.bitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

class OpenAlOutput final : public SoundOutput {
 public:
  OpenAlOutput(ALCdevice* device, ALCcontext* context, std::vector<ALuint> sources)
      : _device(device), _context(context), _sources(std::move(sources)), _attached(_sources.size(), 0) {
    for (ALuint s : _sources) {
      // Sound effects are not placed in space: keep them at the listener.
      alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
      alSource3f(s, AL_POSITION, 0, 0, 0);
    }
  }

  ~OpenAlOutput() override {
    MakeCurrent();
    for (ALuint s : _sources) alSourceStop(s);
    alDeleteSources(static_cast<ALsizei>(_sources.size()), _sources.data());
    for (auto& b : _buffers) alDeleteBuffers(1, &b.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(_context);
    alcCloseDevice(_device);
  }

  int ChannelCount() const override { return static_cast<int>(_sources.size()); }

  void Prepare(const SoundRequest& request) override { Preload(request.clip); }

  // Uploads the clip once.
  void Preload(const AudioClip& clip) override {
    MakeCurrent();
    DropBuffersOfDestroyedClips();
    if (FindBuffer(clip) != 0) return;
    ALuint buffer = 0;
    alGetError();
    alGenBuffers(1, &buffer);
    const auto samples = clip.Samples();
    alBufferData(buffer, AlFormat(clip.Format()), samples.data(), static_cast<ALsizei>(samples.size()),
                 clip.Format().sampleRate);
    if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
      alDeleteBuffers(1, &buffer);
      Log::Error("sound: clip '{}' cannot be uploaded to the device (OpenAL error 0x{:x})", clip.Name(), error);
      return;
    }
    _buffers.push_back({clip.InstanceId(), Handle<const AudioClip>(&clip), buffer});
  }

  void Start(int channel, const AudioClip& clip, float volume, float pitch, bool loop) override {
    MakeCurrent();
    const ALuint source = _sources[static_cast<std::size_t>(channel)];
    alSourceStop(source);
    const ALuint buffer = FindBuffer(clip);
    // A source that holds the buffer already plays it again from the start;
    // attaching a buffer makes OpenAL allocate its queue entry.
    if (_attached[static_cast<std::size_t>(channel)] != buffer) {
      _attached[static_cast<std::size_t>(channel)] = buffer;
      alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    }
    if (buffer == 0) return;  // the upload failed and was reported: this sound stays silent
    alSourcef(source, AL_GAIN, volume);
    alSourcef(source, AL_PITCH, pitch);
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(source);
  }

  void Stop(int channel) override {
    MakeCurrent();
    Detach(static_cast<std::size_t>(channel));
  }

 private:
  struct CachedBuffer {
    std::uint64_t clipId;
    Handle<const AudioClip> clip;
    ALuint buffer;
  };

  // Another app's output may have made its own context current.
  void MakeCurrent() {
    if (alcGetCurrentContext() != _context) alcMakeContextCurrent(_context);
  }

  ALuint FindBuffer(const AudioClip& clip) const {
    for (const auto& b : _buffers)
      if (b.clipId == clip.InstanceId()) return b.buffer;
    return 0;
  }

  void Detach(std::size_t channel) {
    alSourceStop(_sources[channel]);
    alSourcei(_sources[channel], AL_BUFFER, 0);
    _attached[channel] = 0;
  }

  // A buffer can only be deleted once no source holds it, stopped ones included.
  void DropBuffersOfDestroyedClips() {
    for (std::size_t i = 0; i < _buffers.size();) {
      if (_buffers[i].clip) {
        ++i;
        continue;
      }
      for (std::size_t c = 0; c < _attached.size(); ++c)
        if (_attached[c] == _buffers[i].buffer) Detach(c);
      alDeleteBuffers(1, &_buffers[i].buffer);
      _buffers[i] = std::move(_buffers.back());
      _buffers.pop_back();
    }
  }

  ALCdevice* _device;
  ALCcontext* _context;
  std::vector<ALuint> _sources;
  std::vector<ALuint> _attached;  // the buffer each source holds, 0 for none
  std::vector<CachedBuffer> _buffers;
};

}  // namespace

std::unique_ptr<SoundOutput> OpenOpenAlOutput(int channels) {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    Log::Warning(
        "sound: no audio device could be opened; sounds play silently (headless runs set ALSOFT_DRIVERS=null)");
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  ALCcontext* previous = alcGetCurrentContext();
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcMakeContextCurrent(previous);
    alcCloseDevice(device);
    Log::Warning("sound: the audio device gave no context; sounds play silently");
    return nullptr;
  }
  std::vector<ALuint> sources;
  sources.reserve(static_cast<std::size_t>(channels));
  alGetError();
  for (int i = 0; i < channels; ++i) {
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) break;  // the device has fewer voices: use what it gave
    sources.push_back(source);
  }
  if (sources.empty()) {
    alcMakeContextCurrent(previous);
    alcDestroyContext(context);
    alcCloseDevice(device);
    Log::Warning("sound: the audio device gave no sources; sounds play silently");
    return nullptr;
  }
  return std::make_unique<OpenAlOutput>(device, context, std::move(sources));
}

}  // namespace engine
