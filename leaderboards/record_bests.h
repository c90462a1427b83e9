#pragma once

namespace zr {

class ChallengesUtility;
class DailiesUtility;

// Points the records' announcements of bests at the leaderboard rows: a
// raised best streak updates the daily leaderboard row of its difficulty, a
// raised best challenge score the challenge row, and a loaded record makes
// the player's six rows agree with it (repairing rows that an interrupted
// write left missing or out of step). The leaderboard services are reached
// through their Instances when an announcement comes.
void SendRecordBestsToLeaderboards(DailiesUtility& dailies, ChallengesUtility& challenges);

}  // namespace zr
