#pragma once

#include <string>
#include <vector>

namespace zr {

// A field whose rank counts the store keeps up to date on every write, so that
// CountQuery on it costs a few index look-ups however many documents there are.
struct CountedField {
  std::string collection;
  std::string field;  // a field path holding an integer
};

// What a backend prepares for the game's queries. Queries on other fields still
// work, only more slowly.
struct StoreSchema {
  std::vector<std::string> equalityPaths;  // fields that WhereEquals filters on
  std::vector<std::string> rankedPaths;    // integer fields that queries order on
  std::vector<CountedField> countedFields; // their paths are ranked too
  // The collection of account documents: a store file made before it kept
  // a list of local accounts takes that list from this collection once.
  std::string accountCollection;
};

// The fields the game filters and orders on: the linked provider IDs of the
// accounts and the value fields of the six leaderboards.
StoreSchema GameStoreSchema();

}  // namespace zr
