#pragma once

#include "accounts/stats_page.h"
#include "platform/clock.h"

namespace zr {

class Engine;

// Builds the operator's statistics page as the whole scene, on a plain
// ground (nobody is signed in): the four count labels with REFRESH, and the
// look-up by account ID or part of a name with FIND and the found account.
// CloudStoreUtility must exist; nothing else of the game's services is used.
StatsPage& BuildStatisticsScene(Engine& engine, const Clock& clock);

}  // namespace zr
