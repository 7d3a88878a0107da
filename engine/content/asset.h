#pragma once
// Asset: the base of the engine's own asset kinds (data assets and prefabs).
// An asset is loaded once per app from a file below the assets root and then
// shared, read-only, by everything that refers to it; fields hold it as
// std::shared_ptr<T>. Asset kinds of other modules (sprites, textures,
// sounds) need not derive from it: see TypeRegistry::AssetKind.
#include <string>

namespace engine {

class ReadContext;

class Asset {
 public:
  virtual ~Asset() = default;

  // Runs once every field of the file has been read, for rules that tie
  // fields together (a list as long as two counts say). Refuse with
  // file.Fail inside a ReadContext::Scope naming the field, so the error
  // reads "file: Type: Field: what is wrong"; the asset then never loads.
  virtual void CheckLoaded(ReadContext& file) const { (void)file; }

  // The file name without its kind's extension: "New CountryData" for
  // "resources/GDPR/New CountryData.asset.json".
  const std::string& Name() const { return _name; }
  // The file it came from, relative to the assets root.
  const std::string& Path() const { return _path; }

 protected:
  Asset() = default;
  // Runtime copies of a shared record keep its name and path.
  Asset(const Asset&) = default;
  Asset& operator=(const Asset&) = default;

 private:
  friend class Content;
  std::string _name;
  std::string _path;
};

}  // namespace engine
