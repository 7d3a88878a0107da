/*
 * Joins the four parts of a content problem into one line of text and keeps each part for separate
 * reading.
 */
#include "engine/content/content_error.h"

namespace engine {

namespace {
std::string Located(const std::string& file, const std::string& objectPath, const std::string& field,
                    const std::string& problem) {
  return file + ": " + objectPath + ": " + field + ": " + problem;
}
}  // namespace

// The base is built first, so Located reads the strings before they are moved.
ContentError::ContentError(std::string file, std::string objectPath, std::string field, std::string problem)
    : SceneLoadError(Located(file, objectPath, field, problem)),
      _file(std::move(file)),
      _objectPath(std::move(objectPath)),
      _field(std::move(field)),
      _problem(std::move(problem)) {}

}  // namespace engine
