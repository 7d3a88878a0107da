// What --list-types prints: every registered type one a line, and one type or
// enumeration in full, each field with its form, values, range, whether it
// is required and the default its constructor gives.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/content/type_description.h"
#include "tests/engine/content/content_test_app.h"

namespace {

// The description of `field` in a type's text: what follows its name on its line.
std::string FieldLine(const std::string& text, const std::string& field) {
  // The key is a newline, two spaces, the name and one more space, so it matches a whole name at
  // the start of a field line, not a longer name that merely begins with it. The heading has no
  // newline before it and cannot match.
  const auto start = text.find("\n  " + field + " ");
  if (start == std::string::npos) return "no field " + field;
  const auto end = text.find('\n', start + 1);
  // The match begins at the newline, so adding 3 skips that and the two-space indent, and the same
  // 3 comes off the length to stop before the next newline.
  const std::string line = text.substr(start + 3, end - start - 3);
  // The search starts behind the name and runs over the padding. For "Side  float, default 1.0" it
  // starts at 4, finds 6 and returns "float, default 1.0".
  return line.substr(line.find_first_not_of(' ', field.size()));
}

TEST(TypeDescription, OneTypeShowsEachFieldsFormRangeRequirementAndDefault) {
  content_test::ContentApp app;
  const engine::TypeRegistry& types = app.Content().Types();
  // Names are padded to the longest one plus two spaces: "Optional" has 8 letters, so each form
  // starts 10 columns after the indent. A required field still shows its default.
  EXPECT_EQ(engine::DescribeType(types, "Rig"),
            "Rig (component)\n"
            "  Needed    reference to Label, required, default null\n"
            "  Home      asset Region, required, default null\n"
            "  Optional  reference to Label, default null\n"
            "  Pool      int32, 1 to 64, default 8\n"
            "  Length    float, 0.5 to 10, default 1.0\n");
  EXPECT_EQ(engine::DescribeType(types, "Square"),
            "Square (component, derives from Shape)\n"
            "  Side  float, default 1.0\n");
  EXPECT_EQ(engine::DescribeType(types, "Shape"),
            "Shape (component, abstract: files name its derived types)\n  no fields\n");
  EXPECT_EQ(engine::DescribeType(types, "Span"),
            "Span (struct)\n"
            "  from    float, default 0.0\n"
            "  to      float, default 1.0\n"
            "  marker  reference to GameObject, default null\n");
  EXPECT_EQ(engine::DescribeType(types, "Mood"),
            "Mood (enumeration; files write a name, or its number)\n"
            "  Calm    0\n"
            "  Angry   1\n"
            "  Sleepy  2\n");
  // A setter registered with its getter reads its default back.
  EXPECT_EQ(engine::DescribeType(types, "Transform"),
            "Transform (node)\n"
            "  position    Vector3, default [0.0,0.0,0.0]\n"
            "  rotation    Vector3, default [0.0,0.0,0.0]\n"
            "  quaternion  Quaternion, default [0.0,0.0,0.0,1.0]\n"
            "  scale       Vector3, default [1.0,1.0,1.0]\n");
  // An unknown name gives an empty optional, not an exception.
  EXPECT_EQ(engine::DescribeType(types, "Nothing"), std::nullopt);
}

TEST(TypeDescription, AnEnumerationFieldNamesItsValuesAndWritesItsDefaultByName) {
  content_test::ContentApp app;
  // Should the type be unknown, value() throws and the test ends here.
  const std::string gauge = engine::DescribeType(app.Content().Types(), "Gauge").value();
  EXPECT_EQ(FieldLine(gauge, "Temper"), "Mood (Calm, Angry, Sleepy), default \"Calm\"");
  EXPECT_EQ(FieldLine(gauge, "Tint"), "Color, default [1.0,1.0,1.0,1.0]");
  EXPECT_EQ(FieldLine(gauge, "Numbers"), "array of int32, default []");
  // A fixed-size array states its count and its default has that many elements, while the unsized
  // one above starts empty.
  EXPECT_EQ(FieldLine(gauge, "Triple"), "array of 3 float, default [0.0,0.0,0.0]");
  EXPECT_EQ(FieldLine(gauge, "Small"), "uint8, default 0");
  EXPECT_EQ(FieldLine(gauge, "Spans"), "array of Span, default []");
}

TEST(TypeDescription, TheListHasEveryTypeOnceGroupedByKind) {
  content_test::ContentApp app;
  const std::string list = engine::DescribeTypes(app.Content().Types());
  // The searched lines end in a newline, so a suffix such as "(abstract)" or ": Shape" cannot go
  // unnoticed.
  for (const char* line : {"component  Gauge\n", "component  Shape (abstract)\n", "component  Square : Shape\n",
                           "asset      CodeCheck : Check\n", "asset      Check (abstract)\n", "node       Transform\n",
                           "struct     Span\n", "enum       Mood\n"})
    EXPECT_NE(list.find(line), std::string::npos) << line << list;
  // A missing text gives npos, the largest position, which fails on the left of a less-than but
  // would pass on the right. The three texts on the right are therefore ones the loop above has
  // already found.
  EXPECT_LT(list.find("component  Square"), list.find("asset      CodeCheck"));
  EXPECT_LT(list.find("asset      Region"), list.find("node       Transform"));
  EXPECT_LT(list.find("struct     Span"), list.find("enum       Mood"));
}

}  // namespace
