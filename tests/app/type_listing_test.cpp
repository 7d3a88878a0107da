// `prototypes --list-types [TYPE]`: the app's registered types one a line,
// one of them in full, and a one-line refusal of a name nothing is registered
// under; every type the app registers can be described; and the shipped
// content files write every enumeration by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/registration.h"
#include "engine/content/content.h"
#include "engine/content/type_description.h"
#include "engine/content/type_registry.h"
#include "tests/support/program_run.h"
#include "tests/support/test_app.h"

namespace {

namespace fs = std::filesystem;

// Two routes lead to the same type listing. The fixture's tests start the real program through
// `Start` and compare its exit status, output and errors as text, while the in-process tests
// register the app's types in a `TestApp` and read the registry directly. The in-process tests can
// therefore loop over whatever is registered, where the program tests pin a few exact lines.
// GoogleTest builds a new fixture for each test, so each has its own folder to run in. The last
// test walks the JSON files with `ForEachTypedObject`, matching their keys to registered fields.
class TypeListing : public ::testing::Test {
 protected:
  test_support::ProgramRun Start(std::vector<std::string> args) {
    return test_support::RunPrototypes(folder.Path(), std::move(args));
  }
  test_support::TemporaryFolder folder;
};

TEST_F(TypeListing, WithoutATypeEveryRegisteredTypeIsListedAlone) {
  test_support::ProgramRun run = Start({"--list-types"});
  ASSERT_EQ(run.status, 0) << run.errors;
  // Each expected string ends in its newline, so a line with anything after the name, base or
  // "(abstract)" does not match.
  for (const char* line :
       {"component  MeshRenderer : Renderer\n", "component  Renderer (abstract)\n", "asset      Bag : BackpackObject\n",
        "node       RectTransform : Transform\n", "struct     ColorBlock\n", "enum       PrimitiveType\n"})
    EXPECT_NE(run.output.find(line), std::string::npos) << line;
  // Only the list: every line names a kind and a type.
  std::istringstream lines(run.output);
  // The kind is padded to 11 columns: "component" takes 2 spaces and "enum" takes 7. A blank line
  // or a stray log line on standard output fails here.
  for (std::string line; std::getline(lines, line);)
    EXPECT_TRUE(line.starts_with("component  ") || line.starts_with("asset      ") || line.starts_with("node       ") ||
                line.starts_with("struct     ") || line.starts_with("enum       "))
        << line;
}

TEST_F(TypeListing, ATypeIsShownWithItsFieldsAndAnEnumerationWithItsNames) {
  test_support::ProgramRun mesh = Start({"--list-types", "MeshRenderer"});
  ASSERT_EQ(mesh.status, 0) << mesh.errors;
  EXPECT_TRUE(mesh.output.starts_with("MeshRenderer (component, derives from Renderer)\n")) << mesh.output;
  EXPECT_NE(mesh.output.find("  primitive     PrimitiveType (None, Cube, Sphere, Capsule, Cylinder, Plane), "
                             "default \"None\"\n"),
            std::string::npos)
      << mesh.output;
  test_support::ProgramRun primitive = Start({"--list-types", "PrimitiveType"});
  ASSERT_EQ(primitive.status, 0) << primitive.errors;
  // Values count from zero in the order of the names above: None 0, Cube 1, Sphere 2, Capsule 3.
  EXPECT_NE(primitive.output.find("  Capsule   3\n"), std::string::npos) << primitive.output;
}

TEST_F(TypeListing, AnUnknownTypeIsOneLineAndExitStatusTwo) {
  // The name holds a real line break. The error must print it as a backslash and an n, so that the
  // message stays on one line.
  test_support::ProgramRun run = Start({"--list-types", "Meshrenderer\nprototypes: forged"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.errors,
            "prototypes: --list-types: no registered type or enumeration 'Meshrenderer\\nprototypes: forged' "
            "(see --list-types)\n");
}

TEST(TypeListingInProcess, EveryTypeTheAppRegistersCanBeDescribed) {
  test_support::TestApp app;
  app::RegisterAllTypes(app.App());
  const engine::TypeRegistry& types = app.App().Get<engine::Content>().Types();
  for (const auto& type : types.Types()) {
    SCOPED_TRACE(type->Name());
    std::optional<std::string> text;
    // If the call throws, `text` stays empty, and the next check fails without reading it; the
    // loop then goes on to the next type.
    EXPECT_NO_THROW(text = engine::DescribeType(types, type->Name()));
    EXPECT_TRUE(text && text->starts_with(type->Name() + " ("));
  }
  for (const auto& enumeration : types.Enums()) EXPECT_TRUE(engine::DescribeType(types, enumeration->Name()));
}

// Calls `check` on every object of a content file that names a registered
// component or asset type in its "type" key.
void ForEachTypedObject(const nlohmann::json& value, const engine::TypeRegistry& types,
                        const std::function<void(const engine::TypeInfo&, const nlohmann::json&)>& check) {
  if (value.is_object()) {
    if (auto type = value.find("type"); type != value.end() && type->is_string())
      if (const engine::TypeInfo* info = types.Find(type->get<std::string>())) check(*info, value);
    // Children are walked whether or not this object matched, so typed objects nested in untyped
    // ones are still reached. Plain values end the recursion.
    for (const auto& item : value.items()) ForEachTypedObject(item.value(), types, check);
  } else if (value.is_array()) {
    for (const auto& item : value) ForEachTypedObject(item, types, check);
  }
}

TEST(TypeListingInProcess, TheShippedFilesWriteEveryEnumerationByName) {
  test_support::TestApp app;
  app::RegisterAllTypes(app.App());
  const engine::TypeRegistry& types = app.App().Get<engine::Content>().Types();
  int enumerations = 0;
  for (const auto& entry : fs::recursive_directory_iterator(PROTOTYPES_ASSETS_DIR)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    const auto doc = nlohmann::json::parse(std::ifstream(entry.path()));
    ForEachTypedObject(doc, types, [&](const engine::TypeInfo& type, const nlohmann::json& object) {
      for (const auto& [key, value] : object.items()) {
        const engine::FieldInfo* field = type.FindField(key);
        // Skips keys that are not fields of the type, and fields whose enumeration is not
        // registered.
        if (!field || !types.FindEnum(field->enumeration)) continue;
        ++enumerations;
        EXPECT_TRUE(value.is_string()) << entry.path() << ": " << type.Name() << "." << key << ": " << value;
      }
    });
  }
  // Without this floor, a walk that matched nothing would pass with no value checked.
  EXPECT_GT(enumerations, 100);  // the scenes hold many: the walk found them
}

}  // namespace
