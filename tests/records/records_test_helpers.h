#pragma once

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "platform/store/record.h"
#include "tests/support/records_services.h"

namespace zr::testing {

// The record stored under collection/id once every write asked so far has landed.
template <StoredRecord R>
R Stored(ServiceWorld& world, const std::string& collection, const std::string& id) {
  world.Settle();
  ServiceWorld::ReadResult read = world.Read(collection, id);
  EXPECT_TRUE(read.snapshot.Exists) << collection << "/" << id << " was never written";
  return read.snapshot.ToRecord<R>();
}

// Watches what one leaderboard row is sent: the row's value field is reset
// to -1 before each step, so a step that sends nothing leaves -1 there.
class RowWatch {
 public:
  RowWatch(ServiceWorld& world, std::string collection, std::string id, std::string field)
      : _world(world), _collection(std::move(collection)), _id(std::move(id)), _field(std::move(field)) {}

  void Reset() { _world.Write(_collection, _id, ValueMap{{_field, Value(-1)}}); }

  // The value sent since the last Reset; 0 when nothing was sent.
  std::int64_t Sent() {
    _world.Settle();
    const ServiceWorld::ReadResult row = _world.Read(_collection, _id);
    const Value* value = row.snapshot.FieldValue(_field);
    const std::int64_t* number = value != nullptr ? value->If<std::int64_t>() : nullptr;
    if (number == nullptr) {
      ADD_FAILURE() << _collection << "/" << _id << " lost its " << _field;
      return -2;
    }
    return *number == -1 ? 0 : *number;
  }

 private:
  ServiceWorld& _world;
  std::string _collection;
  std::string _id;
  std::string _field;
};

}  // namespace zr::testing
