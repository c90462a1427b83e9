/*
 * Keeps a share as files on disk: the text goes into a new file named by the local time, and an
 * attachment is copied beside it under the same stem. The steps run in order, and one that fails
 * is logged and ends the share, so an attachment is copied only after its text was written.
 */
#include "platform/sdl/folder_share_sheet.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <system_error>

#include "platform/log.h"

namespace zr {

namespace {

std::string TimeStamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

}  // namespace

// Tries the plain name first, then counts up from 2: with a.txt and a-2.txt taken, the result is
// a-3.txt. A check that fails counts as free, because this form of exists returns false instead of
// throwing.
std::filesystem::path FolderShareSheet::FreeName(const std::string& stem, const std::string& extension) const {
  std::error_code error;
  std::filesystem::path candidate = _folder / (stem + extension);
  for (int n = 2; std::filesystem::exists(candidate, error); ++n) {
    candidate = _folder / (stem + "-" + std::to_string(n) + extension);
  }
  return candidate;
}

void FolderShareSheet::Share(const ShareRequest& request) {
  std::error_code error;
  std::filesystem::create_directories(_folder, error);
  if (error) {
    Log("Share not kept: cannot make " + _folder.string() + ": " + error.message());
    return;
  }
  std::string stem = "share-" + TimeStamp();
  std::filesystem::path textFile = FreeName(stem, ".txt");
  {
    std::ofstream out(textFile, std::ios::binary);
    if (!request.subject.empty()) out << request.subject << '\n';
    out << request.text;
    if (!out) {
      Log("Share not kept: cannot write " + textFile.string());
      return;
    }
  }
  Log("Shared text kept in " + textFile.string());
  if (!request.file) return;
  // The stem is taken from the text file, with any counter it gained, so the two names match. An
  // attachment that also ends in .txt finds that name taken and gets a counter of its own.
  std::filesystem::path copy = FreeName(textFile.stem().string(), request.file->extension().string());
  std::filesystem::copy_file(*request.file, copy, error);
  if (error) {
    Log("Shared file " + request.file->string() + " not copied: " + error.message());
    return;
  }
  Log("Shared file kept in " + copy.string());
}

}  // namespace zr
