/*
 * Builds query descriptions from plain arguments; running them is the store's work. The Query
 * builders start from All and then set the kind and the members it uses, while the CountQuery
 * builders go through MakeCount. Members a kind does not use keep their defaults or are set to
 * empty ones. Arguments are passed on unchecked.
 */
#include "platform/store/query.h"

namespace zr {

Query Query::All(std::string collection) {
  Query query;
  query.kind = Kind::All;
  query.collection = std::move(collection);
  return query;
}

Query Query::WhereEquals(std::string collection, std::string path, Value value) {
  Query query = All(std::move(collection));
  // Must follow the call to All, which has set the kind to All.
  query.kind = Kind::FieldEquals;
  query.field = std::move(path);
  query.value = std::move(value);
  return query;
}

Query Query::WhereIdEquals(std::string collection, std::string id) {
  Query query = All(std::move(collection));
  query.kind = Kind::IdEquals;
  // The ID travels in `value` as text, and `field` stays empty.
  query.value = Value(std::move(id));
  return query;
}

Query Query::WhereAtLeastDescending(std::string collection, std::string field, std::int64_t minimum) {
  Query query = All(std::move(collection));
  query.kind = Kind::FieldAtLeastDescending;
  query.field = std::move(field);
  query.minimum = minimum;
  return query;
}

// `minimum` stays 0 but does not apply to this kind, so negative values can be among the results.
Query Query::TopDescending(std::string collection, std::string field, std::int64_t limit) {
  Query query = All(std::move(collection));
  query.kind = Kind::TopDescending;
  query.field = std::move(field);
  query.limit = limit;
  return query;
}

Query Query::WhereContains(std::string collection, std::string field, std::string part, std::int64_t limit) {
  Query query = All(std::move(collection));
  query.kind = Kind::FieldContains;
  query.field = std::move(field);
  query.value = Value(std::move(part));
  query.limit = limit;
  return query;
}

namespace {

// Sets every member but `since`, which AtOrAfter adds itself.
CountQuery MakeCount(CountQuery::Kind kind, std::string collection, std::string field, std::int64_t value,
                     std::string id) {
  CountQuery query;
  query.kind = kind;
  query.collection = std::move(collection);
  query.field = std::move(field);
  query.value = value;
  query.id = std::move(id);
  return query;
}

}  // namespace

CountQuery CountQuery::Greater(std::string collection, std::string field, std::int64_t value) {
  return MakeCount(Kind::Greater, std::move(collection), std::move(field), value, {});
}

CountQuery CountQuery::EqualBeforeId(std::string collection, std::string field, std::int64_t value,
                                     std::string id) {
  return MakeCount(Kind::EqualBeforeId, std::move(collection), std::move(field), value, std::move(id));
}

// For value 50 and ID "M", documents with 70 and ID "Z", 50 and "C", and 50 and "T" give a count
// of 2, so the position is 3.
CountQuery CountQuery::Ahead(std::string collection, std::string field, std::int64_t value, std::string id) {
  return MakeCount(Kind::Ahead, std::move(collection), std::move(field), value, std::move(id));
}

CountQuery CountQuery::All(std::string collection) {
  return MakeCount(Kind::All, std::move(collection), {}, 0, {});
}

CountQuery CountQuery::AtOrAfter(std::string collection, std::string field, UtcTime since) {
  CountQuery query = MakeCount(Kind::AtOrAfter, std::move(collection), std::move(field), 0, {});
  query.since = since;
  return query;
}

// The length goes into `value` and is itself excluded: 3 counts arrays of four entries or more.
CountQuery CountQuery::LongerThan(std::string collection, std::string field, std::int64_t length) {
  return MakeCount(Kind::LongerThan, std::move(collection), std::move(field), length, {});
}

}  // namespace zr
