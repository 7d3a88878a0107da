#pragma once
// The error of reading one render asset file (sprite, shader, material): the
// field at fault and what is wrong with it. File loaders add the file's name;
// the content loader turns it into a located ContentError.
#include <stdexcept>
#include <string>

namespace engine {

class AssetFieldError : public std::runtime_error {
 public:
  AssetFieldError(std::string field, std::string problem)
      : std::runtime_error(field + ": " + problem), _field(std::move(field)), _problem(std::move(problem)) {}

  const std::string& Field() const { return _field; }
  const std::string& Problem() const { return _problem; }

 private:
  std::string _field;
  std::string _problem;
};

}  // namespace engine
