// Web links open only web addresses; shares are kept in the data folder.

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/log.h"
#include "platform/sdl/folder_share_sheet.h"
#include "platform/sdl/sdl_web_links.h"

namespace zr::testing {
namespace {

// The table holds the near misses as well as the plain cases: the scheme is matched in any letter
// case, a host must follow the slashes, and a space or line break anywhere refuses the address.
TEST(WebLinksTest, OnlyHttpAndHttpsAddressesAreOpened) {
  struct Case {
    const char* url;
    bool web;
  };
  const Case cases[] = {
      {"https://example.org/privacy", true},
      {"http://example.org", true},
      {"HTTPS://EXAMPLE.ORG", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"mailto:someone@example.org", false},
      {"https://", false},
      {"https:///path-without-host", false},
      {"https://example.org/a b", false},
      {"https://example.org/\n--flag", false},
      {"example.org", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(SdlWebLinks::IsWebAddress(c.url), c.web) << c.url;

  // The refusal is checked through Open as well: it returns false and the log names the address it
  // turned down.
  SdlWebLinks links;
  LogCapture log;
  EXPECT_FALSE(links.Open("file:///etc/passwd"));
  EXPECT_TRUE(log.Contains("file:///etc/passwd"));
}

// Binary mode keeps the bytes as stored, so line ends and UTF-8 compare exactly. A file that
// cannot be opened reads as an empty string.
std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class FolderShareSheetTest : public ::testing::Test {
 protected:
  // The process id keeps test programs running side by side out of each other's folder, and the
  // first remove_all clears what an earlier run with the same id left.
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() / ("zr_share_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // The extension includes its dot. The directory iterator throws when "Shared" does not exist, so
  // call this after a share. Directory order is unspecified, hence the sort.
  std::vector<std::filesystem::path> Kept(const std::string& extension) const {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "Shared")) {
      if (entry.path().extension() == extension) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
  }

  std::filesystem::path folder;
};

TEST_F(FolderShareSheetTest, TextSubjectAndAttachedFileAreKeptAndLogged) {
  std::filesystem::path picture = folder / "shared_img.png";
  // The temporary stream is closed at the end of this statement, so the bytes are on disk before
  // Share copies them.
  std::ofstream(picture, std::ios::binary) << "PNGDATA";
  FolderShareSheet sheet(folder);
  LogCapture log;
  sheet.Share({"Zirurize! 700: Medium 3/6\n\xF0\x9F\x9F\xA9", "My result", picture});
  auto texts = Kept(".txt");
  auto pictures = Kept(".png");
  ASSERT_EQ(texts.size(), 1u);
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(Read(texts[0]), "My result\nZirurize! 700: Medium 3/6\n\xF0\x9F\x9F\xA9");
  EXPECT_EQ(Read(pictures[0]), "PNGDATA");
  // The shared stem is what ties a picture to its text.
  EXPECT_EQ(texts[0].stem(), pictures[0].stem());
  EXPECT_TRUE(log.Contains(texts[0].string()));
  EXPECT_TRUE(std::filesystem::exists(picture)) << "the original stays";
}

TEST_F(FolderShareSheetTest, SharesInTheSameSecondDoNotOverwriteEachOther) {
  FolderShareSheet sheet(folder);
  sheet.Share({"first", "", std::nullopt});
  sheet.Share({"second", "", std::nullopt});
  auto texts = Kept(".txt");
  ASSERT_EQ(texts.size(), 2u);
  // The contents are sorted because file name order need not be the order of sharing.
  std::vector<std::string> contents{Read(texts[0]), Read(texts[1])};
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first", "second"}));
}

TEST_F(FolderShareSheetTest, AMissingAttachmentStillKeepsTheTextAndIsLogged) {
  FolderShareSheet sheet(folder);
  LogCapture log;
  sheet.Share({"text", "", folder / "gone.png"});
  EXPECT_EQ(Kept(".txt").size(), 1u);
  EXPECT_TRUE(log.Contains("not copied"));
}

}  // namespace
}  // namespace zr::testing
