#pragma once

#include <optional>
#include <string_view>

namespace zr::server {

// The operator's statistics page: three static files under /operator/ that
// ask for the operator key and read the statistics routes. They hold no data
// and no secret; the page keeps the key in memory and sends it only as the
// Authorization header.
class OperatorPage {
 public:
  struct File {
    std::string_view contentType;
    std::string_view body;
  };

  // The file at a request target ("/operator/", "/operator/page.js", ...), or
  // nullopt when the target is not one of the page's.
  static std::optional<File> Find(std::string_view target);

  // Sent with every file: scripts, styles and requests from this origin only,
  // nothing inline, no framing, no forms posted anywhere.
  static constexpr std::string_view kContentSecurityPolicy =
      "default-src 'none'; script-src 'self'; style-src 'self'; connect-src 'self'; img-src 'self'; "
      "base-uri 'none'; form-action 'none'; frame-ancestors 'none'";
};

}  // namespace zr::server
