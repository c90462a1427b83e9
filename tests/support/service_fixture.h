#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

#include "accounts/account_utility.h"
#include "accounts/cloud_store_utility.h"
#include "accounts/friends_list_utility.h"
#include "accounts/pending_writes_utility.h"
#include "platform/engine/engine.h"
#include "platform/store/document_store.h"
#include "platform/store/memory_document_store.h"
#include "platform/store/value_json.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/fake_screen_capture.h"
#include "platform/testing/memory_preferences.h"
#include "platform/testing/recording_clipboard.h"
#include "platform/testing/recording_share_sheet.h"
#include "platform/testing/recording_web_links.h"
#include "platform/testing/scripted_advert_mediation.h"
#include "platform/testing/scripted_random.h"
#include "platform/testing/seeded_random.h"
#include "common/generic_utility.h"
#include "shop/coin_ad_utility.h"
#include "shop/interstitial_ad_utility.h"
#include "shop/multiplier_ad_utility.h"
#include "shop/theme_utility.h"

namespace zr {

// Failure messages show stored values as their JSON text.
inline void PrintTo(const Value& value, std::ostream* out) {
  *out << EncodeValueJson(value).value_or("<not storable>");
}

}  // namespace zr

namespace zr::testing {

// The two store backends a service test runs against.
enum class StoreKind { Memory, Sqlite };

// "Memory" / "Sqlite", for INSTANTIATE_TEST_SUITE_P names.
std::string StoreKindName(const ::testing::TestParamInfo<StoreKind>& info);
inline void PrintTo(StoreKind kind, std::ostream* out) { *out << (kind == StoreKind::Memory ? "memory" : "sqlite"); }

// Draws queued values first (exact IDs for a test), then a seeded sequence.
class TestRandom : public Random {
 public:
  explicit TestRandom(std::uint32_t seed = 7) : _seeded(seed) {}
  void Queue(int value) { _scripted.Queue(value); }
  int Range(int minInclusive, int maxExclusive) override;

 private:
  ScriptedRandom _scripted;
  SeededRandom _seeded;
};

// A fresh folder under the temp directory, removed with everything in it.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Path() const { return _path; }

 private:
  std::filesystem::path _path;
};

// One device: its preferences, its own connection to the shared store (for
// SQLite a store of its own on the shared file, as another process would
// open; for memory the one shared store) and the services on one object kept
// across scene loads.
struct ServiceDevice {
  MemoryPreferences preferences;
  TestRandom random;
  RecordingClipboard clipboard;
  RecordingShareSheet shareSheet;
  FakeScreenCapture screen;
  RecordingWebLinks webLinks;
  ScriptedAdvertMediation adverts;
  TempFolder cacheFolder;
  DocumentStore* store = nullptr;
  GameObject* object = nullptr;
  Handle<GameObject> objectHandle;  // empty once a test destroyed the object
  CloudStoreUtility* cloud = nullptr;
  PendingWritesUtility* pendingWrites = nullptr;
  GenericUtility* generic = nullptr;
  AccountUtility* accounts = nullptr;
  ThemeUtility* themes = nullptr;
  FriendsListUtility* friends = nullptr;
  InterstitialAdUtility* interstitial = nullptr;
  MultiplierAdUtility* multiplierAds = nullptr;
  CoinAdUtility* coinAds = nullptr;

  // Points every single instance at this device's services, as if the test
  // went over to this device. The device added last is active.
  void Activate();
};

// Engine on a virtual clock, a store of either kind, the device clock, and one
// device with the services. More devices share the store (AddDevice).
//
// Store results arrive through the engine's frames. The SQLite backend works
// on threads of its own, so waiting is by condition (RunUntil), never by a
// count of frames; a real-time deadline only keeps a broken store from
// hanging the run.
class ServiceWorld {
  // First, so the devices' doubles outlive the engine and the services on it
  // (which stop listening to them when destroyed).
  std::vector<std::unique_ptr<ServiceDevice>> _devices;

 public:
  explicit ServiceWorld(StoreKind kind);
  // Every device on a store of its own that `open` makes on the engine's
  // queue (a shared store's client, say), working on threads of its own as
  // SQLite does (Kind() says Sqlite).
  using StoreOpener = std::function<std::unique_ptr<DocumentStore>(MainThreadQueue&)>;
  explicit ServiceWorld(StoreOpener open);
  ~ServiceWorld();
  ServiceWorld(const ServiceWorld&) = delete;
  ServiceWorld& operator=(const ServiceWorld&) = delete;

  StoreKind Kind() const { return _kind; }
  ServiceDevice& Device(std::size_t index = 0) { return *_devices.at(index); }
  // A new device on the same store; it becomes the active one.
  ServiceDevice& AddDevice();
  // The memory store's fault injection; nullptr on SQLite.
  MemoryDocumentStore* Memory() { return _memory.get(); }
  // A further connection to the shared store (SQLite: a new store on the
  // file; memory: the shared store itself).
  DocumentStore& OpenConnection();

  // Steps frames until `done` holds; false if the deadline passed first.
  bool RunUntil(const std::function<bool()>& done);
  // Waits until every operation already asked of each connection has taken
  // effect and its results have been delivered.
  void Settle();

  struct ReadResult {
    std::optional<StoreStatus> status;
    DocumentSnapshot snapshot;
  };
  // Reads through the first device's connection, waiting for the answer.
  ReadResult Read(const std::string& collection, const std::string& id);
  // Writes through the first device's connection and waits for it.
  std::optional<StoreStatus> Write(const std::string& collection, const std::string& id, ValueMap document);

  // Makes `device` active and creates its account, as the register screen
  // does; returns the new account ID ("" if creation did not complete).
  std::string SignUp(ServiceDevice& device, const std::string& displayName);

  VirtualFrameClock frames;
  Engine engine{frames};
  FakeClock clock;

 private:
  std::unique_ptr<DocumentStore> OpenSqlite();

  StoreKind _kind;
  StoreOpener _open;
  std::optional<TempFolder> _folder;
  std::unique_ptr<MemoryDocumentStore> _memory;
  std::vector<std::unique_ptr<DocumentStore>> _connections;
};

// A test against both backends: INSTANTIATE_TEST_SUITE_P(Stores, MyTest,
// BothStores(), StoreKindName).
class ServiceTest : public ::testing::TestWithParam<StoreKind> {
 protected:
  ServiceWorld world{GetParam()};
  ServiceDevice& device = world.Device();
  AccountUtility& accounts = *device.accounts;
  MemoryPreferences& preferences = device.preferences;
};

inline auto BothStores() { return ::testing::Values(StoreKind::Memory, StoreKind::Sqlite); }

// A completion action that counts its calls.
struct CallCounter {
  int calls = 0;
  std::function<void()> Action() {
    return [this] { ++calls; };
  }
};

}  // namespace zr::testing
