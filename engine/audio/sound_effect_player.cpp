/*
 * Keeps a list of voices timed by the frame clock and lends them output channels. Play adds a
 * voice and starts it at once when it has no delay; AfterUpdate starts the delayed ones, removes
 * those that are done and then runs their callbacks. Stop silences and marks a voice, but its
 * removal and callback wait for the next AfterUpdate. A voice without a channel has -1 there, and
 * a channel of 0 or above implies that an output exists.
 */
#include "engine/audio/sound_effect_player.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/audio/openal_sound_output.h"
#include "engine/core/context.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// Frame times are floats summed into a double clock: a 0.25 s sound must not miss the frame at 0.2499999 s.
constexpr double kDueSlack = 1e-6;
// As an end time it is never reached, so a loop leaves the list only when it is stopped or its
// clip is destroyed.
constexpr double kNever = std::numeric_limits<double>::infinity();

std::string ClipName(const Handle<const AudioClip>& clip) { return clip ? "'" + clip->Name() + "'" : "(missing)"; }

void CheckArguments(const Handle<const AudioClip>& clip, float volumeRate, float delay, float pitch) {
  auto fail = [&](const char* what, float value) {
    throw std::invalid_argument(
        fmt::format("SoundEffectPlayer.Play: {}, got {} (clip {})", what, value, ClipName(clip)));
  };
  // The finite test also catches NaN, for which the comparison with 0 is false.
  if (!std::isfinite(volumeRate) || volumeRate < 0) fail("volumeRate must be 0 or more", volumeRate);
  if (!std::isfinite(delay) || delay < 0) fail("delay must be 0 or more seconds", delay);
  if (!std::isfinite(pitch) || pitch <= 0) fail("pitch must be above 0", pitch);
}

}  // namespace

SoundEffectPlayer::SoundEffectPlayer(FrameClock& clock, std::unique_ptr<SoundOutput> output) : _clock(clock), _pool(0) {
  _voices.reserve(64);
  _due.reserve(16);
  SetOutput(std::move(output));
}

SoundEffectPlayer::~SoundEffectPlayer() = default;

std::unique_ptr<SoundEffectPlayer> SoundEffectPlayer::Create(Context& app) {
  return std::make_unique<SoundEffectPlayer>(app.GetClock(), OpenOpenAlOutput(kDefaultChannels));
}

SoundEffectPlayer& SoundEffectPlayer::Current() { return Context::Current().Get<SoundEffectPlayer>(); }

SoundEffectPlayer& SoundEffectPlayer::Install(std::unique_ptr<SoundOutput> output) {
  Context& app = Context::Current();
  if (auto* player = app.Find<SoundEffectPlayer>()) {
    player->SetOutput(std::move(output));
    return *player;
  }
  return app.Add(std::make_unique<SoundEffectPlayer>(app.GetClock(), std::move(output)));
}

void SoundEffectPlayer::SetOutput(std::unique_ptr<SoundOutput> output) {
  // Voices give back their channels while the old output and pool still exist; after the swap
  // those channel numbers would mean nothing.
  for (auto& v : _voices) Silence(v);
  _output = std::move(output);
  _pool = ChannelPool(_output ? _output->ChannelCount() : 0);
  // The new output readies what the old one had.
  std::vector<Handle<const AudioClip>> preloaded = std::move(_preloaded);
  // Preload appends to this list and divides the channels by its size, so it must start empty.
  _preloaded.clear();
  for (const auto& clip : preloaded) Preload(clip);
}

void SoundEffectPlayer::Preload(const Handle<const AudioClip>& clip) {
  if (!clip || !_output) return;
  _output->Preload(*clip);
  // Preloading a clip again moves it to the end instead of counting it twice, and destroyed clips
  // stop taking a share.
  std::erase_if(_preloaded, [&](const Handle<const AudioClip>& c) { return !c || c == clip; });
  _preloaded.push_back(clip);
  // With 32 channels the first clip is due 32, the second 16 and the third 10; max keeps a share
  // of 1 when clips outnumber channels.
  const int share = std::max(1, _pool.Count() / static_cast<int>(_preloaded.size()));
  for (int channel : _pool.Share(clip->InstanceId(), share)) _output->Hold(channel, *clip);
}

SoundHandle SoundEffectPlayer::Play(const Handle<const AudioClip>& clip, float volumeRate, float delay, float pitch,
                                    bool isLoop, Callback callback) {
  CheckArguments(clip, volumeRate, delay, pitch);
  const double startAt = _clock.time + delay;
  double endAt = isLoop ? kNever : startAt;
  if (clip) {
    // At time 10, a 0.5 s clip with delay 0.25 and pitch 2 starts at 10.25 and ends at 10.5.
    if (!isLoop) endAt += clip->Duration() / pitch;
    if (_output) _output->Prepare({*clip, volumeRate, delay, pitch, isLoop});
  } else {
    Log::Warning("SoundEffectPlayer.Play: the clip is missing; nothing plays");
  }
  _voices.push_back(
      {++_lastId, clip, static_cast<bool>(clip), volumeRate, pitch, isLoop, startAt, endAt, std::move(callback)});
  if (delay <= 0) Begin(_voices.back());
  return {_lastId};
}

void SoundEffectPlayer::Begin(Voice& voice) {
  // Set even when no channel is found, so that the voice still ends on time and is not begun again
  // each frame.
  voice.started = true;
  if (!voice.clip || _pool.Count() == 0) return;
  const auto claim = _pool.Acquire(voice.id, voice.loop, voice.clip->InstanceId());
  if (claim.channel < 0) {
    Log::Warning("sound: all {} channels hold loops; clip {} plays silently", _pool.Count(), ClipName(voice.clip));
    return;
  }
  if (claim.stolenFrom != 0)
    if (Voice* loser = Find(claim.stolenFrom)) loser->channel = -1;
  voice.channel = claim.channel;
  _output->Start(voice.channel, *voice.clip, voice.volume, voice.pitch, voice.loop);
}

void SoundEffectPlayer::Silence(Voice& voice) {
  if (voice.channel < 0) return;
  _output->Stop(voice.channel);
  _pool.Release(voice.channel);
  voice.channel = -1;
}

SoundEffectPlayer::Voice* SoundEffectPlayer::Find(VoiceId id) {
  for (auto& v : _voices)
    if (v.id == id) return &v;
  return nullptr;
}

void SoundEffectPlayer::Stop(SoundHandle sound) {
  Voice* voice = Find(sound.id);
  if (!voice || voice->stopped) return;
  Silence(*voice);
  voice->started = true;  // a sound still waiting out its delay never starts
  voice->stopped = true;
}

bool SoundEffectPlayer::IsPlaying(SoundHandle sound) const {
  for (const auto& v : _voices)
    if (v.id == sound.id) return !v.stopped;
  return false;
}

void SoundEffectPlayer::AfterUpdate() {
  const double now = _clock.time + kDueSlack;
  for (auto& v : _voices)
    if (!v.started && now >= v.startAt) Begin(v);

  std::size_t kept = 0;
  // Voices that stay are shifted down in order, and the leftover tail is erased after the loop.
  for (std::size_t i = 0; i < _voices.size(); ++i) {
    Voice& v = _voices[i];
    // Tells a clip destroyed since Play from one that was already missing then, which still has to
    // wait out its delay.
    const bool clipDestroyed = v.hadClip && !v.clip;
    const bool timeUp = v.started && now >= v.endAt;
    if (v.stopped || clipDestroyed || timeUp) {
      // A sound that ran its time is left to finish on the device: the frame
      // clock may run a little ahead of the mixer, and cutting it would clip its tail.
      if (clipDestroyed) Silence(v);
      else if (v.channel >= 0) _pool.Release(v.channel);
      if (v.callback) _due.push_back(std::move(v.callback));
      continue;
    }
    if (kept != i) _voices[kept] = std::move(v);
    ++kept;
  }
  _voices.erase(_voices.begin() + static_cast<std::ptrdiff_t>(kept), _voices.end());

  // Callbacks may play or stop sounds; the voices are settled before any runs.
  for (auto& callback : _due) {
    try {
      callback();
    } catch (...) {
      LogCaughtException("sound end callback", std::current_exception());
    }
  }
  _due.clear();
}

void SoundEffectPlayer::BeforeSceneUnload(Scene& /*scene*/) {
  for (auto& v : _voices) {
    // Cleared before Stop, so the stopped loops are removed at the next AfterUpdate without
    // calling anything; other sounds play on.
    v.callback = nullptr;
    if (v.loop) Stop({v.id});
  }
}

}  // namespace engine
