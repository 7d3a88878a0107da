#include "engine/audio/openal_sound_output.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <thread>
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
    // The records are OpenAL Soft's own; another OpenAL (the browser's, over Web Audio) keeps none.
    const ALchar* renderer = alGetString(AL_RENDERER);
    if (renderer && std::string_view(renderer) == "OpenAL Soft") WarmUpdateRecords();
  }

  ~OpenAlOutput() override {
    MakeCurrent();
    for (ALuint s : _sources) alSourceStop(s);
    alDeleteSources(static_cast<ALsizei>(_sources.size()), _sources.data());
    for (auto& b : _buffers) alDeleteBuffers(1, &b.buffer);
    alDeleteBuffers(1, &_silence);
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

  void Hold(int channel, const AudioClip& clip) override {
    MakeCurrent();
    alSourceStop(_sources[static_cast<std::size_t>(channel)]);  // what it played may still be finishing
    Attach(static_cast<std::size_t>(channel), FindBuffer(clip));
  }

  void Start(int channel, const AudioClip& clip, float volume, float pitch, bool loop) override {
    MakeCurrent();
    const ALuint source = _sources[static_cast<std::size_t>(channel)];
    alSourceStop(source);
    const ALuint buffer = FindBuffer(clip);
    Attach(static_cast<std::size_t>(channel), buffer);
    if (buffer == 0) return;  // the upload failed and was reported: this sound stays silent
    alSourcef(source, AL_GAIN, volume);
    alSourcef(source, AL_PITCH, pitch);
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(source);
  }

  // The source keeps its buffer, to play the clip again without attaching it anew.
  void Stop(int channel) override {
    MakeCurrent();
    alSourceStop(_sources[static_cast<std::size_t>(channel)]);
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

  // A source that holds the buffer already plays it again from the start;
  // attaching a buffer, even the one it holds, makes OpenAL allocate its queue entry.
  void Attach(std::size_t channel, ALuint buffer) {
    if (_attached[channel] == buffer) return;
    _attached[channel] = buffer;
    alSourcei(_sources[channel], AL_BUFFER, static_cast<ALint>(buffer));
  }

  // OpenAL Soft hands each change of a playing source's properties (a play
  // is one) to its mixer in a record that it takes from a free list, or from
  // the heap when the list is empty; the mixer puts the record back once it
  // has taken the change in. A source holds at most one record the mixer has
  // not taken yet, so with a record for every source and two more, a play
  // always finds one free, however far plays in a frame outrun the mixer.
  // Those records are made here: every source and two spare ones take a
  // change at once, with the mixer held off (a suspended context hands the
  // changes over together), and the output waits for the mixer to take them
  // in. The sources play a moment of silence for it and end by themselves;
  // whatever the mixer's period, that takes a few tens of milliseconds.
  void WarmUpdateRecords() {
    const std::int16_t silence[kSilenceFrames] = {};
    alGenBuffers(1, &_silence);
    alBufferData(_silence, AL_FORMAT_MONO16, silence, sizeof silence, kSilenceRate);
    std::vector<ALuint> warmed = _sources;
    ALuint spare[kSpareUpdateRecords] = {};
    alGetError();
    alGenSources(kSpareUpdateRecords, spare);
    const bool spares = alGetError() == AL_NO_ERROR;  // a device at its last voice has none to spare
    if (spares) warmed.insert(warmed.end(), std::begin(spare), std::end(spare));
    for (ALuint s : warmed) {
      alSourcei(s, AL_BUFFER, static_cast<ALint>(_silence));
      alSourcef(s, AL_GAIN, 0);
      alSourcei(s, AL_LOOPING, AL_TRUE);  // still playing when the changes are handed over
      alSourcePlay(s);
    }
    alcSuspendContext(_context);
    for (ALuint s : warmed) alSourcei(s, AL_LOOPING, AL_FALSE);
    alcProcessContext(_context);
    // The mixer takes the changes in within a mixing period or two; a device that takes far longer is left to it.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
    while (AnyPlaying(warmed) && std::chrono::steady_clock::now() < giveUp)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (spares) alDeleteSources(kSpareUpdateRecords, spare);
    std::fill(_attached.begin(), _attached.end(), _silence);
  }

  static bool AnyPlaying(const std::vector<ALuint>& sources) {
    for (ALuint s : sources) {
      ALint state = AL_STOPPED;
      alGetSourcei(s, AL_SOURCE_STATE, &state);
      if (state == AL_PLAYING) return true;
    }
    return false;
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

  static constexpr int kSilenceFrames = 64;
  static constexpr ALsizei kSpareUpdateRecords = 2;
  static constexpr ALsizei kSilenceRate = 8000;

  ALCdevice* _device;
  ALCcontext* _context;
  ALuint _silence = 0;  // the warm-up's moment of silence, which the sources hold until they play a clip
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
