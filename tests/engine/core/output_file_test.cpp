// The files a run writes for its user: complete under their name or not there
// at all, and never written into, or in place of, anything but a regular file.
#include "engine/core/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "tests/support/web_skip.h"

namespace {

namespace fs = std::filesystem;

// Each test works in a folder of its own, which is what lets the tests compare the exact number of
// entries.
class OutputFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X's in place, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/output-file-test-XXXXXX";
    dir = mkdtemp(pattern);
  }
  // Removing a symbolic link this way does not follow it, so the tests may leave links and FIFOs
  // behind.
  void TearDown() override { fs::remove_all(dir); }
  static std::string Read(const fs::path& file) {
    std::ifstream in(file);
    // The empty braces stand for the end-of-stream iterator. A file that cannot be opened reads as
    // an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Every name in the folder: a temporary left behind would show here.
  std::size_t Entries() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), {})); }
  fs::path dir;
};

TEST_F(OutputFileTest, ItReplacesARegularFileOnlyWhenCommittedAndLeavesNoTemporary) {
  // The temporary stream closes at the end of the statement, so "old" is in the file before the
  // output file is opened.
  std::ofstream(dir / "out.json") << "old";
  {
    engine::OutputFile out(dir / "out.json");
    std::fputs("new", out.Stream());
    EXPECT_EQ(Read(dir / "out.json"), "old") << "nothing shows under the name before the commit";
    // The old file and the temporary: the new text waits in the same folder.
    EXPECT_EQ(Entries(), 2u);
    out.Commit();
  }
  EXPECT_EQ(Read(dir / "out.json"), "new");
  EXPECT_EQ(Entries(), 1u);
  {
    engine::OutputFile abandoned(dir / "out.json");
    // The scope ends without a Commit, so the destructor has to discard "half" together with its
    // temporary.
    std::fputs("half", abandoned.Stream());
  }
  EXPECT_EQ(Read(dir / "out.json"), "new") << "a file never committed leaves the old one";
  EXPECT_EQ(Entries(), 1u);
  engine::WriteOutputFile(dir / "fresh.json", "{}");
  EXPECT_EQ(Read(dir / "fresh.json"), "{}");
}

TEST_F(OutputFileTest, WhatIsNoRegularFileIsNeitherOpenedNorReplaced) {
  PROTOTYPES_SKIP_ON_THE_WEB("FIFO or device nodes");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
  fs::create_directory(dir / "folder");
  std::ofstream(dir / "target") << "kept";
  // The link leads to a regular file, so it is refused only if the check looks at the link itself
  // and not at what it points to.
  fs::create_symlink(dir / "target", dir / "link");
  struct Case {
    fs::path target;
    std::string message;
  } cases[] = {
      {dir / "fifo", (dir / "fifo").string() + ": is a FIFO, not a regular file"},
      {dir / "folder", (dir / "folder").string() + ": is a folder, not a regular file"},
      {dir / "link", (dir / "link").string() + ": is a link, not a regular file"},
      {"/dev/null", "/dev/null: is a character device, not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    try {
      engine::WriteOutputFile(c.target, "x");
      // Records the failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << "written";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(e.what(), c.message);
    }
  }
  EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
  EXPECT_TRUE(fs::is_symlink(dir / "link"));
  EXPECT_EQ(Read(dir / "target"), "kept");
  // The four are the FIFO, the folder, the target and the link.
  EXPECT_EQ(Entries(), 4u) << "no temporary is left";
}

TEST_F(OutputFileTest, AFifoThatAppearsWhileTheFileIsWrittenIsNotReplacedAtTheCommit) {
  PROTOTYPES_SKIP_ON_THE_WEB("FIFO");
  engine::OutputFile out(dir / "out.json");
  std::fputs("{}", out.Stream());
  // Nothing had this name when the output file was opened, so only a second look inside Commit can
  // notice the FIFO.
  ASSERT_EQ(::mkfifo((dir / "out.json").c_str(), 0644), 0);
  try {
    out.Commit();
    ADD_FAILURE() << "committed";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()),
              (dir / "out.json").string() + ": is a FIFO, not a regular file; it is not replaced");
  }
  EXPECT_TRUE(fs::is_fifo(dir / "out.json"));
  // The output file is still in scope here, so the failed Commit itself must have removed the
  // temporary.
  EXPECT_EQ(Entries(), 1u);
}

}  // namespace
