/*
 * Tests file access by target directory, path joining and MD5 digests. The fixture points the
 * application's directories into a scratch folder, and FileUtility then resolves relative names
 * below the directory that each call selects. Writing, moving and deleting report failure by
 * returning false, and the tests look in the captured log for the reason. One test lets two
 * threads write the same file over and over to show that a reader gets one text whole.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <iterator>
#include <thread>

#include "engine/core/log.hpp"
#include "src/framework/io/application.hpp"
#include "src/framework/io/cryptography_utility.hpp"
#include "src/framework/io/file_utility.hpp"
#include "framework/support/scratch_folder.hpp"

namespace framework {
namespace {

class FileUtilityTest : public ::testing::Test {
 protected:
  FileUtilityTest() {
    // These values are static, so they are set anew for each test, and each directory gets its own
    // subfolder so that a wrong choice shows in the path.
    Application::SetRuntimeValues(folder_ / "data", folder_ / "persistent", folder_ / "cache", folder_ / "streaming", true);
  }
  testing::ScratchFolder folder_;
};

TEST_F(FileUtilityTest, ResolvesPathsUnderTheirRootAndRefusesEscapes) {
  struct Row {
    const char* name;
    std::string relative;
    TargetDirectory target;
    std::string expected;  // empty: refused
  };
  // "a/../../outside" goes one level down and two up, so it ends beside the root although it
  // starts with a harmless name. An absolute path is refused below a root, since joining it with
  // std::filesystem would replace the root altogether; Global takes the same kind of path
  // unchanged.
  const Row rows[] = {
      {"global unchanged", "/etc/x", TargetDirectory::Global, "/etc/x"},
      {"persistent", "a/b.json", TargetDirectory::PersistentDataPath, folder_ / "persistent/a/b.json"},
      {"data", "x", TargetDirectory::DataPath, folder_ / "data/x"},
      {"cache", "x", TargetDirectory::Cache, folder_ / "cache/x"},
      {"streaming assets folder", "Core/config.json", TargetDirectory::StreamingAssets, folder_ / "streaming/Core/config.json"},
      {"parent part", "../outside", TargetDirectory::PersistentDataPath, ""},
      {"inner parent part", "a/../../outside", TargetDirectory::Cache, ""},
      {"absolute", "/etc/passwd", TargetDirectory::PersistentDataPath, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(FileUtility::GetGlobalPathToFile(row.relative, row.target), row.expected);
  }
}

TEST_F(FileUtilityTest, WritesReadsMovesAndDeletes) {
  // A missing file gives an empty optional, which keeps it apart from a file that exists but has
  // no text.
  EXPECT_FALSE(FileUtility::ReadTextFile("notes/a.txt", TargetDirectory::PersistentDataPath).has_value());
  ASSERT_TRUE(FileUtility::WriteTextFile("notes/a.txt", "first", TargetDirectory::PersistentDataPath));
  // The second write replaces the first text rather than adding to it or failing on the existing
  // file.
  ASSERT_TRUE(FileUtility::WriteTextFile("notes/a.txt", "second", TargetDirectory::PersistentDataPath));
  EXPECT_EQ(FileUtility::ReadTextFile("notes/a.txt", TargetDirectory::PersistentDataPath), "second");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_ / "persistent/notes"), {}), 1)
      << "no temporary file is left";

  engine::LogCapture capture;
  ASSERT_TRUE(FileUtility::WriteTextFile("notes/b.txt", "other", TargetDirectory::PersistentDataPath));
  // The refused move leaves the source in place, as the next move, which takes the same file
  // elsewhere, depends on it.
  EXPECT_FALSE(FileUtility::MoveFile("notes/a.txt", "notes/b.txt", TargetDirectory::PersistentDataPath));
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Cannot move file to the occupied path."));
  // The "moved" folder does not exist yet, so the move has to create it.
  EXPECT_TRUE(FileUtility::MoveFile("notes/a.txt", "moved/c.txt", TargetDirectory::PersistentDataPath));
  EXPECT_EQ(FileUtility::ReadTextFile("moved/c.txt", TargetDirectory::PersistentDataPath), "second");
  EXPECT_TRUE(FileUtility::DeleteFile("moved/c.txt", TargetDirectory::PersistentDataPath));
  // Deleting a file that is already gone reports false.
  EXPECT_FALSE(FileUtility::DeleteFile("moved/c.txt", TargetDirectory::PersistentDataPath));

  EXPECT_FALSE(FileUtility::WriteTextFile("x.txt", "no", TargetDirectory::StreamingAssets));
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "You can't write to Streaming assets in runtime!"));
  EXPECT_FALSE(FileUtility::DeleteFile("x.txt", TargetDirectory::StreamingAssets));
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "You can't modify Streaming Assets in runtime!"));
}

TEST_F(FileUtilityTest, ConcurrentWritersOfOneFileLeaveOneWholeText) {
  // The lengths differ as well as the letters: 65536 against 49152 bytes. If the shorter text were
  // written over the longer one in place, the leftover tail would match neither.
  const std::string first(64 * 1024, 'a');
  const std::string second(48 * 1024, 'b');
  for (int round = 0; round < 200; ++round) {
    // Holds both writers at the gate until both threads exist; otherwise the first could be done
    // before the second begins.
    std::atomic<bool> go{false};
    bool written[2] = {false, false};
    auto writer = [&](int index, const std::string& text) {
      while (!go) std::this_thread::yield();
      // Each thread writes its own element, and the results are read after both joins, so the
      // array needs no lock.
      written[index] = FileUtility::WriteTextFile("shared.txt", text, TargetDirectory::PersistentDataPath);
    };
    std::thread a(writer, 0, std::cref(first));
    std::thread b(writer, 1, std::cref(second));
    go = true;
    a.join();
    b.join();
    // Both writes must succeed: the one that loses the race is overwritten, not refused.
    ASSERT_TRUE(written[0] && written[1]) << "round " << round;
    const auto text = FileUtility::ReadTextFile("shared.txt", TargetDirectory::PersistentDataPath);
    ASSERT_TRUE(text == first || text == second) << "round " << round;
  }
  // After 200 rounds and 400 writes the folder holds one entry, so no write left a temporary file
  // behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_ / "persistent"), {}), 1);
}

TEST(FileUtility, CombinesPathsAndFixesTheFileProtocol) {
  // Slashes at a joint are merged into one, whichever side brings them, and an empty part adds no
  // slash of its own.
  EXPECT_EQ(FileUtility::CombinePath({"a/", "/b", "c"}), "a/b/c");
  EXPECT_EQ(FileUtility::CombinePath({"", "b"}), "b");
  EXPECT_EQ(FileUtility::FixPathFileProtocol("/data/x"), "file:///data/x");
  EXPECT_EQ(FileUtility::FixPathFileProtocol("https://host/x"), "https://host/x");
}

TEST(CryptographyUtility, Md5MatchesTheReferenceVectors) {
  struct Row {
    const char* input;
    const char* digest;
  };
  // RFC 1321, appendix A.5.
  const Row rows[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  // The rows cover the padding as well as the digest: the empty input is hashed from padding
  // alone, and the 80 digits do not fit in one 64-byte block, so a second one is needed. The
  // comparison is by text, so the digest must be in lower-case hexadecimal.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.input);
    EXPECT_EQ(CryptographyUtility::MD5(std::string_view(row.input)), row.digest);
  }
}

}  // namespace
}  // namespace framework
