#pragma once
// SoundEffectPlayer: the app's one player of sound effects. Game code reaches
// it through Current() and calls Play(clip, volumeRate, delay, pitch, isLoop,
// callback). Timing is kept in game time, not by the device: a sound starts
// `delay` seconds after Play and ends Duration() / pitch seconds later, when
// its callback runs on the main loop (after the frame's Updates). That keeps
// fixed-step runs and tests exact, and a run without any audio device behaves
// the same, only silent.
//
// Sounds are voices; the output's channels go to voices as ChannelPool
// decides. A voice that loses its channel to a newer sound falls silent but
// keeps its time, so its callback still comes when it would have ended.
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/channel_pool.h"
#include "engine/audio/sound_output.h"
#include "engine/core/frame_clock.h"
#include "engine/core/handle.h"
#include "engine/core/subsystem.h"

namespace engine {

class Context;

// Names one Play, to stop it (the way to end a loop) or to ask whether it still sounds.
struct SoundHandle {
  VoiceId id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const SoundHandle&) const = default;
};

class SoundEffectPlayer final : public Subsystem {
 public:
  static constexpr FrameOrder kFrameOrder = FrameOrder::Sound;

  static constexpr int kDefaultChannels = 32;
  using Callback = std::function<void()>;

  // A null output makes a silent player that keeps time all the same.
  SoundEffectPlayer(FrameClock& clock, std::unique_ptr<SoundOutput> output);
  ~SoundEffectPlayer() override;

  // The current app's player. The first call joins it to the app with the
  // OpenAL output (or silently, when no audio device can be opened). Opening
  // the device takes milliseconds, so the app makes that first call as it
  // starts, and scenes that play sounds as they load, never in a frame of play.
  static SoundEffectPlayer& Current();
  static std::unique_ptr<SoundEffectPlayer> Create(Context& app);
  // Gives the current app's player `output` (null: silent), adding the player
  // when the app has none yet. Sounds already playing keep their time but lose their channels.
  static SoundEffectPlayer& Install(std::unique_ptr<SoundOutput> output);

  // Plays `clip` at `volumeRate` (1: as recorded) and `pitch` (1: as
  // recorded; 2: an octave up, in half the time) after `delay` seconds of
  // game time. `callback` runs once when a non-looping sound ends and when
  // any sound is stopped. A missing clip plays nothing: one warning, and the
  // callback still comes after the delay. A negative or non-finite volume or
  // delay, or a pitch that is not above 0, throws std::invalid_argument.
  SoundHandle Play(const Handle<const AudioClip>& clip, float volumeRate, float delay, float pitch, bool isLoop,
                   Callback callback);
  // Readies `clip` on the output now (OpenAL: its buffer made and filled,
  // and held by its share of the channels, the channels being shared evenly
  // among the clips preloaded), so that its plays take up nothing new on the
  // device; a scene calls this for its clips as it loads. A missing clip is
  // ignored: its Play warns.
  void Preload(const Handle<const AudioClip>& clip);
  // Silences the sound at once; its callback runs on the next poll. Unknown or ended handles are ignored.
  void Stop(SoundHandle sound);
  // True from Play (its delay included) until the sound ends or is stopped.
  bool IsPlaying(SoundHandle sound) const;
  // Sounds that have not ended yet, the ones waiting out a delay included.
  std::size_t ActiveCount() const { return _voices.size(); }

  // Starts sounds whose delay has passed, ends those whose time is up and runs their callbacks.
  void AfterUpdate() override;
  // The scene's objects go, and the callbacks that may reach them with them;
  // loops stop too, since nothing could stop them afterwards.
  void BeforeSceneUnload(Scene& scene) override;

 private:
  struct Voice {
    VoiceId id;
    Handle<const AudioClip> clip;
    bool hadClip;
    float volume;
    float pitch;
    bool loop;
    double startAt;
    double endAt;
    Callback callback;
    int channel = -1;
    bool started = false;
    bool stopped = false;
  };

  void SetOutput(std::unique_ptr<SoundOutput> output);
  void Begin(Voice& voice);
  void Silence(Voice& voice);
  Voice* Find(VoiceId id);

  FrameClock& _clock;
  std::unique_ptr<SoundOutput> _output;
  ChannelPool _pool;
  std::vector<Voice> _voices;  // in Play order, so callbacks due in one frame run in that order
  std::vector<Callback> _due;  // callbacks of the poll under way, kept to reuse its storage
  // The clips preloaded, which share the channels.
  std::vector<Handle<const AudioClip>> _preloaded;
  VoiceId _lastId = 0;
};

}  // namespace engine
