/*
 * Turns the build list into scene entries, each a name with a function that fills a Scene.
 * LoadBuildList parses the file, has ReadEntry bring both written forms of an entry to one shape,
 * then picks a code builder or a scene file that ResolveSceneFile has found. Scene files are only
 * looked up here; they are loaded when an entry's function runs. A problem is thrown as an
 * exception, so the caller gets the whole list or none of it.
 */
#include "engine/content/build_list.h"

#include <set>

#include "engine/content/content.h"
#include "engine/content/content_error.h"
#include "engine/content/field_codec.h"
#include "engine/content/scene_file.h"

namespace engine {

namespace {

struct EntryForm {
  std::string name;
  std::string file;  // empty: by name
};

EntryForm ReadEntry(const nlohmann::json& entry, ReadContext& ctx) {
  EntryForm form;
  if (entry.is_string()) {
    form.name = entry.get<std::string>();
  } else if (entry.is_object()) {
    for (auto it = entry.begin(); it != entry.end(); ++it) {
      // Adds the key to the place an error names, such as ".file" within entry "[2]".
      ReadContext::Scope scope(ctx, "." + it.key());
      if (it.key() == "name") FieldCodec<std::string>::Read(*it, form.name, ctx);
      else if (it.key() == "file") FieldCodec<std::string>::Read(*it, form.file, ctx);
      else ctx.Fail("unknown key '" + it.key() + "' (an entry has name and file)");
    }
    // Refuses {"name": "Hub"} as well as an empty file string, because LoadBuildList takes an
    // empty file to mean a lookup by name.
    if (form.file.empty()) ctx.Fail("an entry given as an object names its \"file\"");
  } else {
    ctx.Fail("expected a scene name or {\"name\": ..., \"file\": ...}, got " + detail::DescribeJson(entry));
  }
  if (form.name.empty()) ctx.Fail("a scene needs a name");
  return form;
}

// Resolves `sceneFile` in place; says why the scene cannot be built from it, or nothing.
std::string ResolveSceneFile(Content& content, const std::string& name, std::string& sceneFile) {
  // The problem goes back as text so that each caller can place it: LoadBuildList at the entry,
  // SceneFileEntry at the scene file.
  try {
    sceneFile = content.Resolve(sceneFile);
  } catch (const AssetPathError& e) {
    return e.what();
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(content.Root() / sceneFile, ec))
    return "scene '" + name + "' has no code builder and no file '" + sceneFile + "'";
  return {};
}

}  // namespace

std::vector<SceneEntry> LoadBuildList(const CodeScenes& codeScenes, std::string_view file) {
  Content& content = Content::Current();
  std::string path;
  try {
    path = content.Resolve(file);
  } catch (const AssetPathError& e) {
    // The read context needs a resolved path, so this error is put together by hand with the path
    // as given.
    throw ContentError(std::string(file), ContentError::kWholeFile, ContentError::kWholeFile, e.what());
  }
  ReadContext ctx(content, path);
  nlohmann::json value = ctx.ParseFile();
  ReadContext::Scope scope(ctx, "scenes");
  if (!value.is_object() || value.size() != 1 || !value.contains("scenes") || !value["scenes"].is_array())
    ctx.Fail("a build list is {\"scenes\": [...]}");
  std::vector<SceneEntry> entries;
  std::set<std::string, std::less<>> names;
  const nlohmann::json& scenes = value["scenes"];
  // The app starts at build index 0; an empty list would only fail later, without naming the file.
  if (scenes.empty()) {
    std::filesystem::path root = content.Root().lexically_normal();
    if (!root.has_filename()) root = root.parent_path();  // "assets/" names the same folder as "assets"
    // Root "assets/" and path "build.json" show as "assets/build.json".
    const std::string shown = (root.filename() / path).generic_string();
    ctx.Fail(shown + " lists no scene; the app starts at its first entry (build index 0)");
  }
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    ReadContext::Scope entryScope(ctx, "[" + std::to_string(i) + "]");
    EntryForm form = ReadEntry(scenes[i], ctx);
    if (!names.insert(form.name).second) ctx.Fail("scene '" + form.name + "' is listed twice");
    auto code = codeScenes.find(form.name);
    // By name alone the code builder wins, without a look at whether a scene file of that name
    // exists too.
    if (form.file.empty() && code != codeScenes.end()) {
      entries.push_back({form.name, code->second});
      continue;
    }
    if (!form.file.empty() && code != codeScenes.end())
      ctx.Fail("scene '" + form.name + "' is both built in code and given a file");
    std::string sceneFile = form.file.empty() ? "scenes/" + form.name + ".scene.json" : form.file;
    if (std::string problem = ResolveSceneFile(content, form.name, sceneFile); !problem.empty()) ctx.Fail(problem);
    // The path is captured by value because the function outlives this loop's string.
    entries.push_back({form.name, [sceneFile](Scene& scene) { LoadSceneFile(scene, sceneFile); }});
  }
  return entries;
}

SceneEntry SceneFileEntry(const std::string& name) {
  std::string sceneFile = "scenes/" + name + ".scene.json";
  if (std::string problem = ResolveSceneFile(Content::Current(), name, sceneFile); !problem.empty())
    throw ContentError(sceneFile, ContentError::kWholeFile, ContentError::kWholeFile, problem);
  return {name, [sceneFile](Scene& scene) { LoadSceneFile(scene, sceneFile); }};
}

}  // namespace engine
