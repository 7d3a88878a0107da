#pragma once
// Live reload: watches the files content has read (scenes, prefabs, data
// assets, sprites and their pictures, sounds, shaders) and, when one changes on
// disk, reloads the running scene from its files. Whatever content reads later
// (the next scene the director loads, and its files) is watched from the next
// poll on. A scene that no longer loads leaves the running one as it is and
// shows its one-line content error at the foot of the screen until a later
// change loads again.
//
// The main loop calls Poll after each frame's Step, so a reload happens at
// the end of a frame. Poll looks at the files only every half second on its
// clock, stats paths it built beforehand and allocates nothing while nothing
// changed.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/context.h"
#include "engine/render/draw_source.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "engine/ui/font.h"

namespace engine {

class LiveReload : public DrawSource {
 public:
  static constexpr double kPollSeconds = 0.5;
  using Clock = double (*)();

  // Starts watching what content has read so far.
  explicit LiveReload(Context& context, Clock clock);
  ~LiveReload() override;
  LiveReload(const LiveReload&) = delete;
  LiveReload& operator=(const LiveReload&) = delete;

  // Returns true when it reloaded the scene (or tried to) this call.
  bool Poll();
  // The error line shown now; empty while the running scene matches its files.
  const std::string& Error() const { return _error; }
  std::size_t WatchedFiles() const { return _files.size(); }

  void Collect(DrawContext& context) override;

 private:
  struct Watched {
    std::filesystem::path path;
    std::filesystem::file_time_type time;
    std::uintmax_t size;
    bool exists;
  };
  void Watch();
  bool Changed();
  void Reload();
  void ShowError(std::string error);

  Context& _context;
  Clock _clock;
  double _lastPoll;
  std::vector<Watched> _files;
  std::size_t _filesSeen = 0;  // how many of content's files read are in _files
  std::string _error;
  std::shared_ptr<Font> _font;
  std::shared_ptr<Texture> _white;
  std::shared_ptr<Texture> _errorTexture;
  bool _drawing = false;
};

}  // namespace engine
