#pragma once
// ReadContext: the state of reading one content file (a scene, a prefab, a
// data asset or any asset kind's file). It knows where the reader is, so every
// problem becomes a ContentError "file: object path: field: what is wrong";
// it loads the assets the file names through the app's cache; and it holds the
// references to objects of the same file until all of them exist, because a
// field may name an object that comes later in the file.
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/loaded_asset.h"

namespace engine {

class Content;
class GameObject;
class TypeRegistry;

class ReadContext {
 public:
  // No content file of ours comes near these; past them a file is refused
  // before anything reads or walks it (a link to a device, a runaway generator).
  static constexpr std::size_t kMaxFileBytes = 64 * 1024 * 1024;
  static constexpr std::size_t kMaxNesting = 256;

  // `file` is relative to the assets root (or the name a text in memory goes by).
  ReadContext(Content& content, std::string file);
  ReadContext(const ReadContext&) = delete;
  ReadContext& operator=(const ReadContext&) = delete;

  Content& GetContent() const { return _content; }
  TypeRegistry& Types() const;
  const std::string& File() const { return _file; }
  std::filesystem::path FilePath() const;
  // The whole file; a ContentError when it cannot be read, is no regular file
  // or is larger than kMaxFileBytes.
  std::string ReadText() const;
  // A syntax error (truncated text, a stray comma) becomes a ContentError
  // naming the line and column; so does nesting deeper than kMaxNesting.
  nlohmann::json ParseJson(std::string_view text) const;
  nlohmann::json ParseFile() const { return ParseJson(ReadText()); }

  // Where the reader is. The object path names an object by the names from
  // the file's top ("Canvas/Panel"); field scopes nest below it.
  void SetObjectPath(std::string path) { _objectPath = std::move(path); }
  std::string FieldPath() const;

  // Marks the value being read for error lines: a bare name for the first
  // segment ("Piece", "node"), ".name" for a field, "[3]" for an entry.
  class Scope {
   public:
    Scope(ReadContext& ctx, std::string segment);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    ReadContext& _ctx;
  };

  // Throws the ContentError for the current place.
  [[noreturn]] void Fail(std::string problem) const;

  // Loads (or finds in the cache) the asset at `path`, relative to the assets
  // root. A path problem is reported here, where the path was written; a
  // problem inside the asset's own file names that file.
  LoadedAsset LoadAsset(std::string_view path);

  // References to objects of this file. `assign` runs once the whole file
  // exists, with the reader placed back at the field that held the reference.
  using AssignReference = std::function<void(GameObject& target, ReadContext& ctx)>;
  void DeferReference(std::string objectPath, AssignReference assign);
  // Scene and prefab builders call these; a data asset holds no object references.
  void AllowObjectReferences() { _objectReferencesAllowed = true; }
  void AddTopObject(GameObject& object) { _topObjects.push_back(&object); }
  // Resolves every deferred reference; the first dangling one is the error.
  void ResolveReferences();

 private:
  struct PendingReference {
    std::string objectPath;
    std::string field;
    std::string targetPath;
    AssignReference assign;
  };

  GameObject& FindObject(const std::string& path) const;

  Content& _content;
  std::string _file;
  std::string _objectPath;
  std::vector<std::string> _fieldSegments;
  bool _objectReferencesAllowed = false;
  std::vector<GameObject*> _topObjects;
  std::vector<PendingReference> _pending;
};

}  // namespace engine
