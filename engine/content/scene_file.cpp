/*
 * Builds a scene from JSON, read either from a file below the assets root or from a text in
 * memory. Both ways set up a ReadContext and end in BuildScene, which checks the top-level form,
 * has one ObjectBuilder build the entries in order and only then resolves the references between
 * them.
 */
#include "engine/content/scene_file.h"

#include "engine/content/content.h"
#include "engine/content/content_error.h"
#include "engine/content/field_codec.h"
#include "engine/content/object_builder.h"

namespace engine {

namespace {

void BuildScene(ReadContext& ctx, Scene& scene, const nlohmann::json& file) {
  {
    ReadContext::Scope scope(ctx, "objects");
    if (!file.is_object()) ctx.Fail("a scene file is {\"objects\": [...]}, got " + detail::DescribeJson(file));
    for (auto it = file.begin(); it != file.end(); ++it)
      if (it.key() != "objects") ctx.Fail("unknown key '" + it.key() + "' (a scene file holds \"objects\")");
  }
  auto objects = file.find("objects");
  // A file without the key, such as {}, is valid and adds nothing to the scene.
  if (objects == file.end()) return;
  {
    ReadContext::Scope scope(ctx, "objects");
    if (!objects->is_array()) ctx.Fail("expected an array of objects, got " + detail::DescribeJson(*objects));
  }
  ctx.AllowObjectReferences();
  ObjectBuilder builder(ctx, scene);
  for (std::size_t i = 0; i < objects->size(); ++i)
    builder.Build((*objects)[i], nullptr, {}, "objects[" + std::to_string(i) + "]", 0);
  // Has to follow the loop: a reference in objects[0] may name something that exists only once
  // objects[5] is built.
  ctx.ResolveReferences();
}

}  // namespace

void LoadSceneFile(Scene& scene, std::string_view path) {
  Content& content = Content::Current();
  std::string file;
  try {
    file = content.Resolve(path);
  } catch (const AssetPathError& e) {
    throw ContentError(std::string(path), ContentError::kWholeFile, ContentError::kWholeFile, e.what());
  }
  // Noted before parsing, so a file that then fails to parse has been noted as well.
  content.NoteFileRead(file);
  ReadContext ctx(content, file);
  BuildScene(ctx, scene, ctx.ParseFile());
}

void LoadSceneText(Scene& scene, std::string_view fileName, std::string_view text) {
  ReadContext ctx(Content::Current(), std::string(fileName));
  BuildScene(ctx, scene, ctx.ParseJson(text));
}

}  // namespace engine
