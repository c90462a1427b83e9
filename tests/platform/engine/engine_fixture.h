#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"

namespace zr::testing {

// A test engine on a virtual 60 fps clock, with a journal that test
// components write their callbacks into. The journal is declared first so
// it outlives the engine, whose shutdown still runs OnDestroy.
class EngineTest : public ::testing::Test {
 protected:
  std::vector<std::string> journal;
  VirtualFrameClock clock;
  Engine engine{clock};
};

// Writes "<name>.<Callback>" into a journal for each lifecycle callback.
class Recorder : public Component {
 public:
  Recorder(std::vector<std::string>& journal, std::string name) : _journal(journal), _name(std::move(name)) {}

  void Awake() override { Note("Awake"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDestroy() override { Note("OnDestroy"); }

  void Note(const std::string& what) { _journal.push_back(_name + "." + what); }

 private:
  std::vector<std::string>& _journal;
  std::string _name;
};

}  // namespace zr::testing
