#pragma once
// The one error of content loading. Its text is always
// "file: object path: field: what is wrong", so a designer can go straight to
// the value to fix. It is a SceneLoadError: a scene whose file is wrong fails
// to load as a whole and the running scene stays.
#include <stdexcept>
#include <string>

#include "engine/core/scene_director.h"

namespace engine {

class ContentError : public SceneLoadError {
 public:
  // Where a problem is not inside an object or a field, these stand in.
  static constexpr const char* kWholeFile = "(file)";
  static constexpr const char* kFileText = "(json)";

  ContentError(std::string file, std::string objectPath, std::string field, std::string problem);

  const std::string& File() const { return _file; }
  const std::string& ObjectPath() const { return _objectPath; }
  const std::string& Field() const { return _field; }
  const std::string& Problem() const { return _problem; }

 private:
  std::string _file;
  std::string _objectPath;
  std::string _field;
  std::string _problem;
};

// A path that names no loadable asset (it leaves the assets root, nothing is
// there, no loader reads such files, or it is still being loaded). The reader
// that wrote the path turns it into a ContentError located at that path.
class AssetPathError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine
