/*
 * Queues the removal once, with the delay `time` holds at Start.
 */
#include "shell/destroy_after_time.h"

#include "platform/engine/engine.h"

namespace zr {

void DestroyAfterTime::Start() {
  Invoke([this] { Destroy(gameObject()); }, time);
}

}  // namespace zr
