/*
 * Compares stored stamps of the files content has read with the disk and loads the active scene
 * again when one differs. Poll drives this: once the interval is over, Watch takes in new files,
 * Changed compares, and Reload runs if needed. ShowError adds this object to the render system as
 * an overlay source while an error stands, and Collect then draws the picture it made.
 */
#include "engine/diagnostics/live_reload.h"

#include <algorithm>

#include "engine/content/content.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_director.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_system.h"

namespace engine {

namespace {

// A missing file is an ordinary state here, with a default time and size 0, so a deletion or a
// return shows up as a difference. A failed file_size returns the largest uintmax_t, hence the
// last reset.
void Stat(const std::filesystem::path& path, std::filesystem::file_time_type& time, std::uintmax_t& size,
          bool& exists) {
  std::error_code ec;
  time = std::filesystem::last_write_time(path, ec);
  exists = !ec;
  if (!exists) time = {};
  size = exists ? std::filesystem::file_size(path, ec) : 0;
  if (ec) size = 0;
}

}  // namespace

LiveReload::LiveReload(Context& context, Clock clock)
    : _context(context), _clock(clock), _lastPoll(clock()), _white(Texture::Solid(Color32::White(), "reload white")) {
  Watch();
}

LiveReload::~LiveReload() {
  if (_drawing && Context::HasCurrent()) RenderSystem::Current().RemoveSource(*this);
}

void LiveReload::Watch() {
  Content& content = _context.Get<Content>();
  const std::vector<std::string>& read = content.FilesRead();
  // Content only appends to its list (until a reload clears it), so the files
  // past those seen are the new ones: every scene the director loaded since.
  for (; _filesSeen < read.size(); ++_filesSeen) {
    const std::string& file = read[_filesSeen];
    std::filesystem::path path = content.Root() / file;
    // After a reload content lists the same files again; those keep their entry and stamp. Entries
    // are not removed, so files the scene has stopped reading stay watched.
    if (std::any_of(_files.begin(), _files.end(), [&](const Watched& w) { return w.path == path; })) continue;
    Watched w{std::move(path), {}, 0, false};
    Stat(w.path, w.time, w.size, w.exists);
    _files.push_back(std::move(w));
  }
}

bool LiveReload::Changed() {
  bool changed = false;
  // No early exit: each new stamp is stored at once, so files saved together cause one reload, and
  // a failed load waits for another change before it is tried again.
  for (Watched& w : _files) {
    std::filesystem::file_time_type time;
    std::uintmax_t size = 0;
    bool exists = false;
    Stat(w.path, time, size, exists);
    if (time != w.time || size != w.size || exists != w.exists) {
      changed = true;
      w.time = time;
      w.size = size;
      w.exists = exists;
    }
  }
  return changed;
}

bool LiveReload::Poll() {
  const double now = _clock();
  if (now - _lastPoll < kPollSeconds) return false;
  _lastPoll = now;
  Watch();
  if (!Changed()) return false;
  Reload();
  return true;
}

void LiveReload::Reload() {
  SceneDirector& scenes = _context.GetScenes();
  if (!scenes.HasActiveScene()) return;
  const int index = scenes.ActiveScene().BuildIndex();
  Content& content = _context.Get<Content>();
  content.ForgetLoaded();
  content.ClearFilesRead();
  // Goes back to zero with the cleared list: left at 40, say, it would make Watch pass over a new
  // list of 12 names.
  _filesSeen = 0;
  // Shaders first: they are kept by name beyond any scene, and a broken one must not reach a loaded scene.
  if (std::string error = RenderAssets::Current().ReloadShaders(); !error.empty()) {
    Log::Error("live reload: {}", error);
    ShowError(std::move(error));
    Watch();
    return;
  }
  try {
    scenes.LoadSceneNow(index);
    Log::Info("live reload: scene '{}' reloaded from its files", scenes.ActiveScene().Name());
    ShowError({});
  } catch (const SceneLoadError& e) {
    // The running scene stays; the line says what to fix.
    Log::Error("live reload: {}", e.what());
    ShowError(e.what());
  }
  // A file the failed load stopped at is watched too, so fixing it loads again.
  Watch();
}

void LiveReload::ShowError(std::string error) {
  _error = std::move(error);
  const bool show = !_error.empty();
  if (show && !_font) _font = Font::Default();
  if (show && _font) {
    TextLayout layout;
    // A 64th of the screen height, but at least 12: 1080 gives 16, and 720 gives 12 instead of 11.
    // Collect uses the same figure as its margin, so two of them come off the wrap width.
    layout.pixelSize = std::max(12, RenderSystem::Current().ScreenSize().y / 64);
    layout.wrapWidth = RenderSystem::Current().ScreenSize().x - 2 * layout.pixelSize;
    Image picture;
    _font->RasterizeInto(_error, layout, picture);
    if (!_errorTexture) _errorTexture = std::make_shared<Texture>(std::move(picture), "reload error");
    else _errorTexture->SetPixels(std::move(picture));
  }
  // Acts only when visibility switches, so a second error in a row replaces the picture without
  // adding the source twice.
  if (show != _drawing) {
    _drawing = show;
    if (show) RenderSystem::Current().AddSource(*this, DrawSpace::Overlay);
    else RenderSystem::Current().RemoveSource(*this);
  }
}

void LiveReload::Collect(DrawContext& context) {
  const Material* material = RenderAssets::Current().DefaultMaterial("UI/Default");
  if (!material || !_errorTexture) return;
  const Vector2Int screen = RenderSystem::Current().ScreenSize();
  const float unit = static_cast<float>(std::max(12, screen.y / 64));
  const float w = static_cast<float>(_errorTexture->Width()), h = static_cast<float>(_errorTexture->Height());
  const float x = unit, y = unit;
  const Color32 band{120, 20, 24, 230}, ink{255, 240, 240, 255};
  // Corners 0 to 3 are the band, 4 to 7 the text. With unit 16 and a picture 40 high, the band
  // spans 0 to 72 and the text 16 to 56.
  const Vertex vertices[8] = {
      {{0, 0, 0}, band, {0, 0}},
      {{static_cast<float>(screen.x), 0, 0}, band, {1, 0}},
      {{static_cast<float>(screen.x), h + 2 * unit, 0}, band, {1, 1}},
      {{0, h + 2 * unit, 0}, band, {0, 1}},
      {{x, y, 0}, ink, {0, 0}},
      {{x + w, y, 0}, ink, {1, 0}},
      {{x + w, y + h, 0}, ink, {1, 1}},
      {{x, y + h, 0}, ink, {0, 1}},
  };
  const std::uint32_t band_indices[6] = {0, 1, 2, 0, 2, 3};
  const std::uint32_t text_indices[6] = {4, 5, 6, 4, 6, 7};
  context.list.Add(std::span(vertices), std::span(band_indices), DrawSettings{material, _white.get(), 32766, 0});
  context.list.Add(std::span(vertices), std::span(text_indices), DrawSettings{material, _errorTexture.get(), 32766, 0});
}

}  // namespace engine
