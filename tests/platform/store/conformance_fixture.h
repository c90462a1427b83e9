#pragma once

// The fixture of the cases every backend must pass: each suite is typed over
// Backends, so one case runs against the memory and the SQLite store.
#include <gtest/gtest.h>

#include "store_test_support.h"

// A test program of another backend compiles the same case files with
// ZR_STORE_BACKENDS_HEADER naming a header that defines Backends.
#ifdef ZR_STORE_BACKENDS_HEADER
#include ZR_STORE_BACKENDS_HEADER
#endif

namespace zr::store_test {

template <class Backend>
class StoreConformance : public testing::Test {
 public:
  DocumentStore& Store() { return _backend.Store(); }
  MainThreadQueue& Queue() { return _backend.queue; }
  Backend& TheBackend() { return _backend; }

  GetResult Get(const std::string& collection, const std::string& id) {
    return GetNow(Store(), Queue(), collection, id);
  }
  std::optional<StoreStatus> Set(const std::string& collection, const std::string& id, ValueMap document) {
    return SetNow(Store(), Queue(), collection, id, std::move(document));
  }
  std::optional<StoreStatus> Update(const std::string& collection, const std::string& id, FieldUpdates fields) {
    return UpdateNow(Store(), Queue(), collection, id, std::move(fields));
  }
  QueryResult Run(Query query) { return QueryNow(Store(), Queue(), std::move(query)); }
  CountResult Count(CountQuery query) { return CountNow(Store(), Queue(), std::move(query)); }

 private:
  Backend _backend;
};

struct BackendNames {
  template <class T>
  static std::string GetName(int) {
    return T::kName;
  }
};

#ifndef ZR_STORE_BACKENDS_HEADER
using Backends = testing::Types<MemoryBackend, SqliteBackend>;
#endif

}  // namespace zr::store_test
