// Resources: lookups by path and by folder, by type and base type, in the
// order of the file paths; the cache per app; paths that leave the assets
// root, directly or through a link, are refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/content/content_error.h"
#include "engine/content/resources.h"
#include "tests/engine/content/content_test_app.h"

namespace {

using engine::Resources;
using fixtures::Check;
using fixtures::CodeCheck;
using fixtures::Region;

// Keeps the order of its input, so comparing the result with a list checks the order as well as
// the contents.
template <class T>
std::vector<std::string> Names(const std::vector<std::shared_ptr<T>>& assets) {
  std::vector<std::string> names;
  for (const auto& a : assets) names.push_back(a->Name());
  return names;
}

TEST(Resources, LoadAllFindsTheTypeAndItsDerivedTypesInPathOrder) {
  content_test::ContentApp app;
  // The folder is taken relative to resources/ and searched with its subfolders: d_code lies in
  // Checks/more and still comes last in path order. The Region in the same folder is filtered out
  // by type.
  auto checks = Resources::LoadAll<Check>("Checks");
  EXPECT_EQ(Names(checks), (std::vector<std::string>{"a_code", "b_zone", "d_code"}));
  ASSERT_EQ(checks.size(), 3u);
  EXPECT_EQ(checks[0]->Kind(), "code");
  EXPECT_EQ(checks[1]->Kind(), "zone");
  EXPECT_EQ(checks[2]->Path(), "resources/Checks/more/d_code.asset.json");
  EXPECT_EQ(Names(Resources::LoadAll<CodeCheck>("Checks")), (std::vector<std::string>{"a_code", "d_code"}));
  EXPECT_EQ(Names(Resources::LoadAll<Region>("Checks")), (std::vector<std::string>{"c_region"}));
  EXPECT_EQ(Resources::LoadAll<fixtures::Note>("Checks").size(), 1u);
  // A folder that does not exist gives an empty result, whereas Load below throws for a single
  // name it cannot find.
  EXPECT_TRUE(Resources::LoadAll<Check>("NoSuchFolder").empty());
  // A data lookup never reads the prefab in the folder (it names an unknown type); a component lookup does.
  EXPECT_THROW(Resources::LoadAll<fixtures::Label>("Checks"), engine::ContentError);
  auto labels = Resources::LoadAll<fixtures::Label>("Dialogs");
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0]->Text, "dialog");
  // Both the Region and the prefab in this folder are Assets, and both are named after their file,
  // hence the same name twice.
  EXPECT_EQ(Names(Resources::LoadAll<engine::Asset>("Dialogs")), (std::vector<std::string>{"Dialog", "Dialog"}));
}

TEST(Resources, LoadFindsOneAssetOrPrefabByTypeWithOrWithoutItsExtension) {
  content_test::ContentApp app;
  // The path "Dialogs/Dialog" fits two files, and the requested type decides: Label and GameObject
  // lead to the prefab, Region to the data asset.
  fixtures::Label* label = Resources::Load<fixtures::Label>("Dialogs/Dialog");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->Text, "dialog");
  EXPECT_EQ(Resources::Load<engine::GameObject>("Dialogs/Dialog"), &label->GetGameObject());
  EXPECT_EQ(Resources::Load<Region>("Dialogs/Dialog")->Code, "XX");
  auto eu = Resources::Load<Region>("Regions/eu.asset.json");
  EXPECT_EQ(eu->Code, "DE");
  EXPECT_EQ(Resources::Load<Region>("Regions/eu"), eu);  // cached: the same record
  // A reference inside another asset goes through the same cache, so it yields the same pointer as
  // the direct lookup.
  EXPECT_EQ(Resources::Load<CodeCheck>("Checks/a_code")->Regions().at(0), eu);
  // The file exists but has the wrong type. That is a failed lookup, std::out_of_range, not a
  // content error, and the message names what was found.
  try {
    Resources::Load<Region>("Checks/a_code");
    ADD_FAILURE() << "loaded";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(),
                 "no resource 'Checks/a_code' that is a Region ('resources/Checks/a_code.asset.json' is a CodeCheck)");
  }
  EXPECT_THROW(Resources::Load<Region>("Regions/nowhere"), std::out_of_range);
}

TEST(Resources, EachAppHasItsOwnCache) {
  // Held outside the inner block so that the Region outlives its app. Its address therefore cannot
  // be reused by the second app's copy, which would make the last comparison meaningless.
  std::shared_ptr<Region> first;
  {
    content_test::ContentApp app;
    first = Resources::Load<Region>("Regions/eu");
    EXPECT_EQ(Resources::Load<Region>("Regions/eu"), first);
  }
  content_test::ContentApp app;
  EXPECT_NE(Resources::Load<Region>("Regions/eu"), first);
}

TEST(Resources, BrokenDataAssetsAreContentErrorsAndStayOutOfTheCache) {
  content_test::ContentApp app;
  const std::pair<const char*, const char*> rows[] = {
      {"Bad/object_ref",
       R"(resources/Bad/object_ref.asset.json: Region: Landmark: an asset file holds no objects to refer to; refer to assets with {"asset": ...})"},
      {"Bad/abstract",
       "resources/Bad/abstract.asset.json: (file): type: Check is abstract: name one of its derived types"},
      // Every field reads, but the asset's own check after them refuses the whole.
      {"Bad/no_code", "resources/Bad/no_code.asset.json: Region: Code: missing: a region needs a country code"},
  };
  for (const auto& [path, message] : rows) {
    SCOPED_TRACE(path);
    // The second attempt must fail with the same message. Had the first left a half-read asset in
    // the cache, the second would return it instead.
    for (int attempt = 0; attempt < 2; ++attempt) {
      try {
        Resources::Load<engine::Asset>(path);
        ADD_FAILURE() << "loaded";
      } catch (const engine::ContentError& e) {
        EXPECT_STREQ(e.what(), message);
      }
    }
  }
}

TEST(Resources, PathsThatLeaveTheAssetsRootAreRefused) {
  content_test::ContentApp app;
  EXPECT_THROW(Resources::Load<Region>("../../outside"), engine::AssetPathError);
  EXPECT_THROW(Resources::LoadAll<Region>("../.."), engine::AssetPathError);
  // This goes straight to Content with an absolute path, while the two lookups above climb out
  // with "..".
  EXPECT_THROW(app.Content().Load("/etc/hostname.asset.json"), engine::AssetPathError);
  // Inside the root, ".." is only a way of writing a path.
  EXPECT_EQ(app.Content().Resolve("resources/../scenes/./Menu.scene.json"), "scenes/Menu.scene.json");
}

TEST(Resources, ALinkOutOfTheAssetsRootIsRefused) {
  std::string pattern = (std::filesystem::temp_directory_path() / "content-link-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  std::filesystem::path base = pattern;
  std::filesystem::create_directories(base / "assets" / "resources");
  std::filesystem::create_directories(base / "outside");
  // A valid Region, so the load can fail only because of where the file lies, not because of what
  // it says.
  std::ofstream(base / "outside" / "r.asset.json") << R"({"type": "Region", "Code": "OUT"})";
  // The path "Link/r" holds no ".." and looks as if it were inside the root; only following the
  // link shows that it is not.
  std::filesystem::create_directory_symlink(base / "outside", base / "assets" / "resources" / "Link");
  {
    content_test::ContentApp app(base / "assets");
    EXPECT_THROW(Resources::Load<Region>("Link/r"), engine::AssetPathError);
    // A folder search reports the link as an error too; it does not skip it or return an empty
    // list.
    EXPECT_THROW(Resources::LoadAll<Region>("Link"), engine::AssetPathError);
  }
  // Runs after the inner block has ended the app that uses this folder.
  std::filesystem::remove_all(base);
}

}  // namespace
