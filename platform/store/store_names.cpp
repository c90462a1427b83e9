#include "platform/store/store_names.h"

#include <cstdint>

#include "platform/store/value_json.h"

namespace zr {
namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// ^[A-Za-z_][A-Za-z0-9_]{0,63}$, or with the first character a letter only.
bool IsName(std::string_view name, bool underscoreFirst) {
  if (name.empty() || name.size() > 64) return false;
  if (!(IsLetter(name[0]) || (underscoreFirst && name[0] == '_'))) return false;
  for (char c : name) {
    if (!(IsLetter(c) || IsDigit(c) || c == '_')) return false;
  }
  return true;
}

}  // namespace

bool IsValidCollectionName(std::string_view name) { return IsName(name, false); }

bool IsValidDocumentId(std::string_view id) {
  if (id.empty() || id.size() > 256 || id == "." || id == "..") return false;
  return id.find('/') == std::string_view::npos && IsValidUtf8(id);
}

bool IsValidFieldPath(std::string_view path) {
  int segments = 0;
  std::size_t start = 0;
  while (true) {
    std::size_t dot = path.find('.', start);
    std::string_view segment = path.substr(start, dot == std::string_view::npos ? path.npos : dot - start);
    if (!IsName(segment, true) || ++segments > kMaxDocumentDepth) return false;
    if (dot == std::string_view::npos) return true;
    start = dot + 1;
  }
}

std::vector<std::string> SplitFieldPath(std::string_view path) {
  std::vector<std::string> segments;
  std::size_t start = 0;
  while (true) {
    std::size_t dot = path.find('.', start);
    segments.emplace_back(path.substr(start, dot == std::string_view::npos ? path.npos : dot - start));
    if (dot == std::string_view::npos) return segments;
    start = dot + 1;
  }
}

}  // namespace zr
