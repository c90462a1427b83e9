#pragma once

#include <functional>

namespace zr {

class GameObject;

// A template builds one object subtree under `parent` and returns its main
// component. Screen layouts and prefabricated pieces (a tile, a history row)
// are written as such functions. A template must create everything it builds
// under `parent` (through Engine::CreateObject(name, &parent) or nested
// templates) and return a component that lives on the subtree's root object.
template <class T>
using Template = std::function<T&(GameObject& parent)>;

// Builds `objectTemplate` under `parent`. Awake of every component in it has
// run when this returns; Start runs at the next frame.
template <class T>
T& Instantiate(const Template<T>& objectTemplate, GameObject& parent) {
  return objectTemplate(parent);
}

}  // namespace zr
