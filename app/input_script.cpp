/*
 * Reads a JSON script of fingers, keys and, for a recording, session data and frame times, and
 * plays it into the app. Load reads the file within a size limit and hands the text to Parse,
 * which throws at the first bad entry, so no partly read script gets out. Parse leaves the events
 * sorted by frame. The runner then calls Feed with rising frame numbers before each step of the
 * app, and in a fixed-time run asks FrameTime how long that step should take.
 */
#include "app/input_script.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

#include "app/run_options.h"
#include "engine/core/bounded_file.h"

namespace app {

namespace {

// A script of hand-written or recorded events; 16 MiB is several hours of every finger moving.
constexpr std::size_t kMaxScriptBytes = 16 * 1024 * 1024;
// A valid script needs three levels: the array, an entry and the object under "session".
constexpr std::size_t kMaxNesting = 16;
// Fingers may go off screen (a drag that leaves it), but not to where floats lose whole pixels.
constexpr double kMaxPixels = 1'000'000;

// The whole number under `key` when it lies in [min, max]; anything else is nullopt.
std::optional<long> WholeIn(const nlohmann::json& e, const char* key, long min, long max) {
  auto it = e.find(key);
  if (it == e.end()) return std::nullopt;
  // The JSON parser stores 12 as unsigned and -3 as signed, so both kinds are handled; 12.0 is a
  // float and is refused.
  if (it->is_number_unsigned()) {
    const auto u = it->get<std::uint64_t>();
    // Compared as unsigned before the cast to long, where a huge value could turn negative and no
    // longer look too large.
    if (u > static_cast<std::uint64_t>(max)) return std::nullopt;
    return min <= static_cast<long>(u) ? std::optional<long>(static_cast<long>(u)) : std::nullopt;
  }
  if (!it->is_number_integer()) return std::nullopt;
  const auto i = it->get<std::int64_t>();
  return i >= min && i <= max ? std::optional<long>(static_cast<long>(i)) : std::nullopt;
}

}  // namespace

InputScript InputScript::Load(const std::filesystem::path& file) {
  engine::BoundedFileRead read = engine::ReadBoundedFile(file, kMaxScriptBytes);
  using Result = engine::BoundedFileRead::Result;
  if (read.result == Result::Missing) throw std::runtime_error(file.string() + ": no such file");
  if (read.result == Result::Refused) throw std::runtime_error(file.string() + ": " + read.problem);
  return Parse(read.text, file.string());
}

InputScript InputScript::Parse(const std::string& text, const std::string& source) {
  nlohmann::json doc;
  // Measured on the raw text, so a deeply nested script is refused before the parser builds a
  // document from it.
  if (engine::DeepestJsonNesting(text) > kMaxNesting)
    throw std::runtime_error(source + ": nests deeper than " + std::to_string(kMaxNesting) +
                             " levels; a script is an array of flat events");
  try {
    doc = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    throw std::runtime_error(source + ": not valid JSON: " + e.what());
  }
  if (!doc.is_array()) throw std::runtime_error(source + ": expected a JSON array of events");
  InputScript script;
  for (std::size_t i = 0; i < doc.size(); ++i) {
    const auto& e = doc[i];
    // Throws on every call, so the code after a check may rely on what was checked. The index
    // counts from 0 and includes the session entry.
    auto fail = [&](const std::string& what) {
      throw std::runtime_error(source + ": event " + std::to_string(i) + ": " + what);
    };
    if (!e.is_object()) fail("expected an object");
    if (e.contains("session")) {
      if (i != 0) fail("session: only the first entry may describe the session");
      const auto& s = e["session"];
      if (!s.is_object()) fail("session: expected an object");
      Session session;
      if (s.contains("scene")) {
        if (!s["scene"].is_string()) fail("session: scene: expected a scene name");
        session.scene = s["scene"];
      }
      if (s.contains("seed")) {
        if (!s["seed"].is_number_unsigned() || s["seed"].get<std::uint64_t>() > UINT32_MAX)
          fail("session: seed: expected a whole number from 0 to 4294967295");
        session.seed = s["seed"].get<std::uint32_t>();
      }
      // Either side may be left out and then stays 0; the runner takes the recorded size only when
      // both are above 0.
      for (const char* side : {"width", "height"}) {
        if (!s.contains(side)) continue;
        if (!s[side].is_number_integer() || s[side].get<long>() < 16 || s[side].get<long>() > 8192)
          fail(std::string("session: ") + side + ": expected pixels from 16 to 8192");
        (side[0] == 'w' ? session.width : session.height) = s[side].get<int>();
      }
      script._session = session;
      continue;
    }
    const std::optional<long> frame = WholeIn(e, "frame", 1, kMaxFrames);
    if (!frame) fail("frame: expected a frame number from 1 to " + std::to_string(kMaxFrames));
    if (e.contains("frameTime")) {
      const auto& t = e["frameTime"];
      if (!t.is_number() || !(t.get<double>() > 0) || t.get<double>() > 1)
        fail("frameTime: expected seconds above 0 and at most 1");
      if (e.contains("phase") || e.contains("key") || e.contains("finger"))
        fail("frameTime: a frame time stands in an entry of its own");
      // The vector reaches up to the highest frame named, so one entry can decide its size:
      // 10000000 floats take 40 MB, while kMaxFrames of them would take 4 GB.
      if (*frame > 10'000'000) fail("frame: a recording holds at most 10000000 frames");
      // An entry for frame 12 in an empty list makes 12 elements, the first 11 of them 0, and goes
      // to index 11. Entries may come in any order; a second one for the same frame replaces the
      // first.
      if (static_cast<long>(script._frameTimes.size()) < *frame) script._frameTimes.resize(*frame, 0.0f);
      script._frameTimes[*frame - 1] = t.get<float>();
      continue;
    }
    if (!e.contains("phase") || !e["phase"].is_string()) fail("phase: expected \"down\", \"move\" or \"up\"");
    Event ev{*frame, false, 0, engine::TouchPhase::Down, {}, {}};
    const std::string phase = e["phase"];
    if (phase == "down") ev.phase = engine::TouchPhase::Down;
    else if (phase == "up") ev.phase = engine::TouchPhase::Up;
    else if (phase == "move") ev.phase = engine::TouchPhase::Move;
    else fail("phase: expected \"down\", \"move\" or \"up\", got \"" + phase + "\"");
    if (e.contains("key")) {
      if (!e["key"].is_string() || e["key"].get<std::string>().empty()) fail("key: expected a key name");
      if (ev.phase == engine::TouchPhase::Move) fail("phase: a key goes \"down\" or \"up\"");
      ev.isKey = true;
      ev.key = e["key"];
    } else {
      const std::optional<long> finger = WholeIn(e, "finger", 0, 9);
      if (!finger) fail("finger: expected a finger index from 0 to 9 (or a \"key\")");
      for (const char* axis : {"x", "y"}) {
        if (!e.contains(axis) || !e[axis].is_number()) fail(std::string(axis) + ": expected a number of pixels");
        if (!(std::fabs(e[axis].get<double>()) <= kMaxPixels))
          fail(std::string(axis) + ": expected pixels from -1000000 to 1000000, got " + e[axis].dump());
      }
      ev.finger = static_cast<int>(*finger);
      ev.position = {e["x"].get<float>(), e["y"].get<float>()};
    }
    script._events.push_back(std::move(ev));
  }
  // Feed only walks forward, so events must be in frame order. A stable sort keeps a down and an
  // up within one frame in file order; swapped, the tap would end before it began.
  std::stable_sort(script._events.begin(), script._events.end(),
                   [](const Event& a, const Event& b) { return a.frame < b.frame; });
  return script;
}

std::optional<float> InputScript::FrameTime(long frame) const {
  // A gap in the recording holds 0 and gives nullopt, on which the runner falls back to its fixed
  // frame time.
  if (frame < 1 || frame > static_cast<long>(_frameTimes.size()) || _frameTimes[frame - 1] <= 0) return std::nullopt;
  return _frameTimes[frame - 1];
}

void InputScript::Feed(long frame, engine::App& app) {
  // _next never goes back, so each event is fed once. Events of skipped frames are still
  // delivered: Feed(5) after Feed(2) sends those of 3, 4 and 5.
  while (_next < _events.size() && _events[_next].frame <= frame) {
    const Event& e = _events[_next++];
    // A key event is either Down or Up here, because Parse refuses "move" for keys.
    if (e.isKey) app.GetKeyboard().SetKey(e.key, e.phase == engine::TouchPhase::Down);
    else app.GetFingers().Queue({e.finger, e.phase, e.position});
  }
}

}  // namespace app
