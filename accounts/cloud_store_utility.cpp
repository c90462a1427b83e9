/*
 * Publishes the shared store through Instance and keeps its object across scene changes, so
 * services can reach it from later scenes.
 */
#include "accounts/cloud_store_utility.h"

#include "platform/engine/engine.h"

namespace zr {

void CloudStoreUtility::Awake() { Instance = this; }

void CloudStoreUtility::Start() { engine().DontDestroyOnLoad(gameObject()); }

void CloudStoreUtility::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

}  // namespace zr
