#pragma once
// A sound output for tests that records instead of sounding: every Play as
// the game asked for it (clip name, volume rate, delay, pitch, loop), and
// every channel start and stop the player made. Installing it on the current
// app's player lets a game test say "the link sounds played at 1.0, 1.2, 1.4".
// MakeSilentClip gives such tests clips of a known length without files.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/sound_effect_player.h"
#include "engine/audio/sound_output.h"

namespace test_support {

// A silent 16-bit mono clip of `seconds` at 8 kHz.
inline std::unique_ptr<engine::AudioClip> MakeSilentClip(const std::string& name, float seconds) {
  engine::PcmSound sound;
  sound.format = {1, 8000, 16};
  sound.samples.assign(static_cast<std::size_t>(seconds * 8000.0f + 0.5f) * 2, 0);
  return std::make_unique<engine::AudioClip>(name, std::move(sound));
}

struct PlayedSound {
  std::string clip;
  float volumeRate;
  float delay;
  float pitch;
  bool isLoop;
};

struct ChannelStart {
  int channel;
  std::string clip;
  float volume;
  float pitch;
  bool loop;
};

struct SoundRecord {
  std::vector<PlayedSound> plays;
  std::vector<ChannelStart> starts;
  std::vector<int> stops;
  std::vector<std::string> sounding;  // per channel: the clip it plays, empty when silent
};

class RecordingSoundOutput final : public engine::SoundOutput {
 public:
  RecordingSoundOutput(int channels, std::shared_ptr<SoundRecord> record) : _record(std::move(record)) {
    _record->sounding.assign(static_cast<std::size_t>(channels), {});
  }
  int ChannelCount() const override { return static_cast<int>(_record->sounding.size()); }
  void Prepare(const engine::SoundRequest& r) override {
    _record->plays.push_back({r.clip.Name(), r.volumeRate, r.delay, r.pitch, r.isLoop});
  }
  void Start(int channel, const engine::AudioClip& clip, float volume, float pitch, bool loop) override {
    _record->starts.push_back({channel, clip.Name(), volume, pitch, loop});
    _record->sounding.at(static_cast<std::size_t>(channel)) = clip.Name();
  }
  void Stop(int channel) override {
    _record->stops.push_back(channel);
    _record->sounding.at(static_cast<std::size_t>(channel)).clear();
  }

 private:
  std::shared_ptr<SoundRecord> _record;
};

// Puts a recording output on the current app's sound-effect player. The
// record is shared with the output, so it stays readable whatever the app does.
class RecordingSoundPlayer {
 public:
  explicit RecordingSoundPlayer(int channels = engine::SoundEffectPlayer::kDefaultChannels)
      : _record(std::make_shared<SoundRecord>()) {
    engine::SoundEffectPlayer::Install(std::make_unique<RecordingSoundOutput>(channels, _record));
  }

  const std::vector<PlayedSound>& Plays() const { return _record->plays; }
  const std::vector<ChannelStart>& Starts() const { return _record->starts; }
  const std::vector<int>& Stops() const { return _record->stops; }
  const std::vector<std::string>& Sounding() const { return _record->sounding; }

  // The pitches at which `clip` was asked to play, in order.
  std::vector<float> Pitches(std::string_view clip) const {
    std::vector<float> pitches;
    for (const auto& p : _record->plays)
      if (p.clip == clip) pitches.push_back(p.pitch);
    return pitches;
  }
  void Clear() {
    _record->plays.clear();
    _record->starts.clear();
    _record->stops.clear();
  }

 private:
  std::shared_ptr<SoundRecord> _record;
};

}  // namespace test_support
