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

// A text field whose parts contains-queries look up through a trigram index.
struct SearchedField {
  std::string collection;
  std::string field;
};

// What a backend prepares for the game's queries. Queries on other fields still
// work, only more slowly.
struct StoreSchema {
  std::vector<std::string> equalityPaths;  // fields that WhereEquals filters on
  std::vector<std::string> rankedPaths;    // integer fields that queries order on
  std::vector<CountedField> countedFields; // their paths are ranked too
  std::vector<std::string> instantPaths;   // timestamp fields that AtOrAfter counts filter on
  std::vector<std::string> lengthPaths;    // array fields whose length LongerThan counts filter on
  std::vector<SearchedField> searchedFields;
  // The collection of account documents: a store file made before it kept
  // a list of local accounts takes that list from this collection once.
  std::string accountCollection;
};

// The fields the game filters, orders and counts on: the linked provider IDs
// of the accounts, the value fields of the six leaderboards, and the account
// fields the statistics page counts and looks names up in.
StoreSchema GameStoreSchema();

}  // namespace zr
