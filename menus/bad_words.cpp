#include "menus/bad_words.h"

namespace zr {

std::vector<std::string> DefaultBadWords() {
  // Chosen so that few ordinary names contain an entry: the match has no
  // word boundaries, so short fragments ("ass", "cum") would refuse "Cassie"
  // or "Document".
  return {
      "fuck",    "fuk",     "fck",     "phuck",   "shit",    "sh1t",     "bitch",    "b1tch",
      "bastard", "asshole", "arsehole", "dickhead", "cock",  "cunt",     "pussy",    "twat",
      "wank",    "prick",   "piss",    "bollock", "bugger",  "damn",     "slut",     "whore",
      "skank",   "penis",   "vagina",  "boob",    "titties", "porn",     "dildo",    "horny",
      "orgasm",  "blowjob", "handjob", "cumshot", "jizz",    "rapist",   "molest",   "nazi",
      "hitler",  "nigger",  "nigga",   "faggot",  "retard",  "kike",     "chink",    "tranny",
  };
}

}  // namespace zr
