#pragma once

#include <cstdint>
#include <string>

#include "platform/clock.h"
#include "platform/store/value.h"

namespace zr {

// The queries the game runs. Results never mix in documents of another
// collection. Ordering and range queries see only documents whose field holds
// an integer (a missing field or any other kind leaves the document out).
// Within equal values, and in the unordered queries, documents come in
// ascending document-ID order (byte order).
struct Query {
  enum class Kind { All, FieldEquals, IdEquals, FieldAtLeastDescending, TopDescending, FieldContains };

  Kind kind = Kind::All;
  std::string collection;
  std::string field;  // a field path for FieldEquals; a top-level or dotted path otherwise
  Value value;        // FieldEquals: null, bool, int, finite double or text; IdEquals: the ID as text;
                      // FieldContains: the text looked for
  std::int64_t minimum = 0;
  std::int64_t limit = 0;

  // Every document of the collection.
  static Query All(std::string collection);
  // Documents whose field (or dotted path) holds exactly `value`, kind included.
  static Query WhereEquals(std::string collection, std::string path, Value value);
  static Query WhereIdEquals(std::string collection, std::string id);
  // Documents whose integer field is >= minimum, highest first.
  static Query WhereAtLeastDescending(std::string collection, std::string field, std::int64_t minimum);
  // The `limit` documents with the highest integer field, highest first.
  static Query TopDescending(std::string collection, std::string field, std::int64_t limit = 20);
  // The first `limit` documents, in ID order, whose text field holds `part`
  // (bytes compared exactly, so case counts; an empty part is in every text).
  static Query WhereContains(std::string collection, std::string field, std::string part, std::int64_t limit = 1);
};

// Counts answered without reading the documents: a rank among many, and the
// figures of the statistics page. The rank counts see only documents whose
// field holds an integer.
struct CountQuery {
  enum class Kind { Greater, EqualBeforeId, Ahead, All, AtOrAfter, LongerThan };

  Kind kind = Kind::Ahead;
  std::string collection;
  std::string field;  // every kind but All
  std::int64_t value = 0;
  std::string id;
  UtcTime since{};  // AtOrAfter

  // Documents whose field > value.
  static CountQuery Greater(std::string collection, std::string field, std::int64_t value);
  // Documents whose field == value and whose ID sorts before `id`.
  static CountQuery EqualBeforeId(std::string collection, std::string field, std::int64_t value, std::string id);
  // The sum of both: the documents a descending, ID-tie-broken order puts
  // ahead of (value, id). A leaderboard position is 1 + this count.
  static CountQuery Ahead(std::string collection, std::string field, std::int64_t value, std::string id);
  // Every document of the collection.
  static CountQuery All(std::string collection);
  // Documents whose field holds a timestamp at or after `since`.
  static CountQuery AtOrAfter(std::string collection, std::string field, UtcTime since);
  // Documents whose field holds an array of more than `length` entries.
  static CountQuery LongerThan(std::string collection, std::string field, std::int64_t length);
};

}  // namespace zr
