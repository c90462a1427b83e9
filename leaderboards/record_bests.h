#pragma once

namespace zr {

class ChallengesUtility;
class DailiesUtility;

// Points the records' "new best" announcements at the leaderboard rows: a
// raised best streak updates the daily leaderboard row of its difficulty, a
// raised best challenge score the challenge row. The leaderboard services are
// reached through their Instances when a best rises.
void SendRecordBestsToLeaderboards(DailiesUtility& dailies, ChallengesUtility& challenges);

}  // namespace zr
