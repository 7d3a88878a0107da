/*
 * Carries one content file through reading: it fetches and parses the text, tracks the object and
 * field being read, and turns failures into errors that name that place. References to objects are
 * queued with their location while objects are being built and assigned in ResolveReferences, so
 * the objects they name must exist by then.
 */
#include "engine/content/read_context.h"

#include "engine/content/content.h"
#include "engine/content/content_error.h"
#include "engine/core/bounded_file.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace engine {

ReadContext::ReadContext(Content& content, std::string file) : _content(content), _file(std::move(file)) {}

TypeRegistry& ReadContext::Types() const { return _content.Types(); }

std::filesystem::path ReadContext::FilePath() const { return _content.Root() / _file; }

std::string ReadContext::ReadText() const {
  // Noted before the read, so a file that turns out missing or refused is noted too.
  _content.NoteFileRead(_file);
  BoundedFileRead file = ReadBoundedFile(FilePath(), kMaxFileBytes);
  if (file.result == BoundedFileRead::Result::Missing)
    throw ContentError(_file, ContentError::kWholeFile, ContentError::kWholeFile, "no such file");
  if (file.result == BoundedFileRead::Result::Refused)
    throw ContentError(_file, ContentError::kWholeFile, ContentError::kWholeFile, file.problem);
  return std::move(file.text);
}

nlohmann::json ReadContext::ParseJson(std::string_view text) const {
  // Measured on the raw text, so input nested too deeply is refused before the parser sees it.
  if (DeepestJsonNesting(text) > kMaxNesting)
    throw ContentError(_file, ContentError::kWholeFile, ContentError::kFileText,
                       "arrays and objects nest deeper than " + std::to_string(kMaxNesting) + " levels");
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    // A syntax error or a number too large for a double. nlohmann's text starts with its own
    // error code; the rest names line, column and what it expected, or the number.
    std::string message = e.what();
    if (auto end = message.find("] "); message.starts_with("[json.exception") && end != std::string::npos)
      message.erase(0, end + 2);
    throw ContentError(_file, ContentError::kWholeFile, ContentError::kFileText, message);
  }
}

std::string ReadContext::FieldPath() const {
  std::string path;
  // Segments are joined with no separator, so an inner one brings its own dot: "components[0]" and
  // ".type" give "components[0].type".
  for (const std::string& segment : _fieldSegments) path += segment;
  if (path.starts_with('.')) path.erase(0, 1);
  return path.empty() ? ContentError::kWholeFile : path;
}

ReadContext::Scope::Scope(ReadContext& ctx, std::string segment) : _ctx(ctx) {
  _ctx._fieldSegments.push_back(std::move(segment));
}

// Removes whatever segment is last, so scopes must end in the reverse order of their creation.
ReadContext::Scope::~Scope() { _ctx._fieldSegments.pop_back(); }

void ReadContext::Fail(std::string problem) const {
  throw ContentError(_file, _objectPath.empty() ? ContentError::kWholeFile : _objectPath, FieldPath(),
                     std::move(problem));
}

LoadedAsset ReadContext::LoadAsset(std::string_view path) {
  try {
    return _content.Load(path);
  } catch (const AssetPathError& e) {
    Fail(e.what());
  }
}

void ReadContext::DeferReference(std::string objectPath, AssignReference assign) {
  if (!_objectReferencesAllowed)
    Fail("an asset file holds no objects to refer to; refer to assets with {\"asset\": ...}");
  // The location is stored because the object path and scopes will have moved on when the
  // reference is resolved.
  _pending.push_back({_objectPath, FieldPath(), std::move(objectPath), std::move(assign)});
}

void ReadContext::ResolveReferences() {
  for (std::size_t i = 0; i < _pending.size(); ++i) {
    PendingReference& p = _pending[i];
    // Puts back the saved location, so a failed lookup or assignment is reported at the field
    // holding the reference.
    _objectPath = p.objectPath;
    Scope scope(*this, p.field);
    p.assign(FindObject(p.targetPath), *this);
  }
  _pending.clear();
}

GameObject& ReadContext::FindObject(const std::string& path) const {
  const std::vector<GameObject*>* candidates = &_topObjects;
  std::vector<GameObject*> children;
  GameObject* found = nullptr;
  std::size_t start = 0;
  // Each round matches one name: for "Panel/Icon" the first finds "Panel" among the top objects,
  // the second "Icon" among its children and returns it.
  while (true) {
    std::size_t end = path.find('/', start);
    std::string_view name = std::string_view(path).substr(start, end == std::string::npos ? end : end - start);
    // Catches an empty path as well as a leading, doubled or trailing '/'.
    if (name.empty()) Fail("'" + path + "' is not an object path (names joined by '/')");
    found = nullptr;
    for (GameObject* go : *candidates) {
      if (go->Name() != name) continue;
      // The scan goes on after a match so that equally named siblings fail instead of the first
      // one winning. Such siblings are an error only when a path goes through them.
      if (found) Fail("'" + path.substr(0, end) + "' names more than one object");
      found = go;
    }
    if (!found) Fail("no object at '" + path.substr(0, end) + "'");
    if (end == std::string::npos) return *found;
    children.clear();
    for (Transform* child : found->GetTransform().Children()) children.push_back(&child->GetGameObject());
    candidates = &children;
    start = end + 1;
  }
}

}  // namespace engine
