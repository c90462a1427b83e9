/*
 * Each text set replaces the current one and joins the history, repeats included.
 */
#include "platform/testing/recording_clipboard.h"

namespace zr {

void RecordingClipboard::SetText(const std::string& text) {
  _text = text;
  _texts.push_back(text);
}

}  // namespace zr
