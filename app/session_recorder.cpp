/*
 * Collects touches, keys and frame times in one in-memory list. ToJson writes them out in order of
 * arrival, after a line for the session. Nothing reaches the disk until Write, so a run that ends
 * earlier saves nothing.
 */
#include "app/session_recorder.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/output_file.h"

namespace app {

SessionRecorder::SessionRecorder(std::filesystem::path file, Session session)
    : _file(std::move(file)), _session(std::move(session)) {}

void SessionRecorder::Touched(long frame, const engine::RawTouch& touch) {
  // Fields that belong to the other kinds stay blank; ToJson reads only those that match the kind.
  _entries.push_back({frame, Entry::Kind::Touch, touch, {}, false, 0});
}

void SessionRecorder::KeyChanged(long frame, const std::string& key, bool down) {
  _entries.push_back({frame, Entry::Kind::Key, {}, key, down, 0});
}

void SessionRecorder::FrameTime(long frame, float seconds) {
  _entries.push_back({frame, Entry::Kind::Time, {}, {}, false, seconds});
}

std::string SessionRecorder::ToJson() const {
  // One entry a line: a recording is long, and a diff of two should read well.
  std::string out = "[\n";
  nlohmann::json session = {
      {"scene", _session.scene}, {"seed", _session.seed}, {"width", _session.width}, {"height", _session.height}};
  // The session comes first and has no comma; each entry brings its own in front, so the array is
  // valid even with no entries.
  out += nlohmann::json{{"session", session}}.dump();
  for (const Entry& e : _entries) {
    nlohmann::json j;
    j["frame"] = e.frame;
    switch (e.kind) {
      case Entry::Kind::Time: j["frameTime"] = e.seconds; break;
      case Entry::Kind::Key:
        j["key"] = e.key;
        j["phase"] = e.down ? "down" : "up";
        break;
      case Entry::Kind::Touch:
        j["finger"] = e.touch.finger;
        // A phase that is neither Down nor Up is written as move.
        j["phase"] = e.touch.phase == engine::TouchPhase::Down ? "down"
                     : e.touch.phase == engine::TouchPhase::Up ? "up"
                                                               : "move";
        j["x"] = e.touch.screenPosition.x;
        j["y"] = e.touch.screenPosition.y;
        break;
    }
    out += ",\n" + j.dump();
  }
  out += "\n]\n";
  return out;
}

void SessionRecorder::Write() const {
  if (_file.has_parent_path()) std::filesystem::create_directories(_file.parent_path());
  engine::WriteOutputFile(_file, ToJson());
}

}  // namespace app
