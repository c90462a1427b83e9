/*
 * Sorts each address by its prefix into opened or refused and returns the verdict.
 */
#include "platform/testing/recording_web_links.h"

namespace zr {

bool RecordingWebLinks::Open(const std::string& url) {
  const bool web = url.starts_with("https://") || url.starts_with("http://");
  (web ? _opened : _refused).push_back(url);
  return web;
}

}  // namespace zr
