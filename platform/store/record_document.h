#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/store/record.h"
#include "platform/store/value.h"

namespace zr {

// A whole document given as a record rather than a map. It holds one copy of
// the record, shared by its copies, and turns it into stored form only when a
// backend asks: the SQLite store does that on its worker thread, so writing a
// long record back costs the main thread only the copy.
class RecordDocument {
 public:
  template <StoredRecord R>
  explicit RecordDocument(R record) : _source(std::make_shared<const Typed<R>>(std::move(record))) {}

  // The stored text, the same as EncodeDocumentJson(Map()) gives.
  std::optional<std::string> Json() const { return _source->Json(); }
  // The document as a map, for backends that keep maps.
  ValueMap Map() const { return _source->Map(); }

 private:
  struct Source {
    virtual ~Source() = default;
    virtual std::optional<std::string> Json() const = 0;
    virtual ValueMap Map() const = 0;
  };

  template <StoredRecord R>
  struct Typed final : Source {
    explicit Typed(R held) : record(std::move(held)) {}
    std::optional<std::string> Json() const override { return EncodeRecordJson(record); }
    ValueMap Map() const override { return ToMap(record); }
    R record;
  };

  std::shared_ptr<const Source> _source;
};

}  // namespace zr
