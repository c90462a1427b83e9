/*
 * Builds the simulated devices that service tests run on and steps the engine until their store
 * work is done. Each device gets its own test doubles, a store connection and one engine object
 * holding the services; the constructors make the first device and run a frame so its services
 * start. Store answers arrive during frames, so Read, Write, SignUp and Settle ask for something
 * and then step through RunUntil until a callback has recorded the answer.
 */
#include "tests/support/service_fixture.h"

#include "shop/advert_service_starts.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <unistd.h>

#include "platform/store/sqlite_document_store.h"
#include "platform/store/store_schema.h"
#include "common/game_settings.h"

namespace zr::testing {

namespace {

// Real time allowed to each RunUntil call, not to a whole test: Settle waits twice and can take
// about 40 seconds before it gives up.
constexpr auto kDeadline = std::chrono::seconds(20);

}  // namespace

std::string StoreKindName(const ::testing::TestParamInfo<StoreKind>& info) {
  return info.param == StoreKind::Memory ? "Memory" : "Sqlite";
}

int TestRandom::Range(int minInclusive, int maxExclusive) {
  // Checked on each draw, so a value queued mid-test comes next, and the seeded sequence then
  // resumes where it stopped.
  if (!_scripted.AllUsed()) return _scripted.Range(minInclusive, maxExclusive);
  return _seeded.Range(minInclusive, maxExclusive);
}

TempFolder::TempFolder() {
  static std::atomic<int> counter{0};
  // The process ID separates test programs running side by side and the counter separates folders
  // within one: process 4711 gets names ending in 4711-0, then 4711-1.
  _path = std::filesystem::temp_directory_path() /
          ("zirurize-services-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(_path);
  std::filesystem::create_directories(_path);
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(_path, ignored);
}

void ServiceDevice::Activate() {
  // These pointers are shared by the whole process and change as a set; one left out would still
  // lead to the previous device's service.
  CloudStoreUtility::Instance = cloud;
  PendingWritesUtility::Instance = pendingWrites;
  GenericUtility::Instance = generic;
  AccountUtility::Instance = accounts;
  ThemeUtility::Instance = themes;
  FriendsListUtility::Instance = friends;
  InterstitialAdUtility::Instance = interstitial;
  MultiplierAdUtility::Instance = multiplierAds;
  CoinAdUtility::Instance = coinAds;
}

ServiceWorld::ServiceWorld(StoreKind kind) : _kind(kind) {
  if (kind == StoreKind::Memory) {
    _memory = std::make_unique<MemoryDocumentStore>(engine.MainThread());
  } else {
    _folder.emplace();
  }
  AddDevice();
  engine.RunFrames(1);  // every service's Start
}

ServiceWorld::ServiceWorld(StoreOpener open) : _kind(StoreKind::Sqlite), _open(std::move(open)) {
  AddDevice();
  engine.RunFrames(1);
}

// After the body, members go in reverse order of declaration: connections and memory store, then
// the folder with the database file, then the engine, and the devices last. Reordering them in the
// class would change this.
ServiceWorld::~ServiceWorld() {
  // Listeners stop before their stores close; the stores close before the
  // engine (whose queue they post to) goes, and the engine then destroys the
  // services. No frame runs here, so no late completion reaches a test's
  // locals.
  for (auto& device : _devices) {
    if (device->objectHandle) device->friends->StopListening();  // a test may have destroyed it (a restart)
  }
  // The services go while the stores are open: the pending writes hand what
  // is not yet stored to their store on the way out.
  engine.DestroyAllObjects();
}

std::unique_ptr<DocumentStore> ServiceWorld::OpenSqlite() {
  SqliteStoreOptions options;
  options.path = (_folder->Path() / "store.sqlite").string();
  options.schema = GameStoreSchema();
  StoreOpenError error;
  auto store = SqliteDocumentStore::Open(engine.MainThread(), options, &error);
  EXPECT_NE(store, nullptr) << "could not open the test database: " << error.message;
  return store;
}

DocumentStore& ServiceWorld::OpenConnection() {
  if (_memory) return *_memory;
  _connections.push_back(_open ? _open(engine.MainThread()) : OpenSqlite());
  return *_connections.back();
}

ServiceDevice& ServiceWorld::AddDevice() {
  auto device = std::make_unique<ServiceDevice>();
  device->store = &OpenConnection();
  GameObject& object = engine.CreateObject("Services " + std::to_string(_devices.size()));
  engine.DontDestroyOnLoad(object);
  device->object = &object;
  device->objectHandle = object.handle();
  device->cloud = &object.AddComponent<CloudStoreUtility>(*device->store);
  device->pendingWrites = &object.AddComponent<PendingWritesUtility>(*device->store);
  const GameSettings settings = DefaultGameSettings();
  device->generic = &object.AddComponent<GenericUtility>(
      GenericDevices{device->random, device->preferences, clock, device->clipboard, device->shareSheet, device->screen,
                     device->adverts},
      settings.advertSdkKey, device->cacheFolder.Path());
  device->accounts = &object.AddComponent<AccountUtility>(device->preferences, clock);
  device->themes = &object.AddComponent<ThemeUtility>();
  // Set once both services exist and before a frame runs, so the lookup is in place when Start is
  // called.
  device->accounts->themeCoinCost = device->themes->CoinCostLookup();
  device->friends = &object.AddComponent<FriendsListUtility>();
  device->interstitial =
      &object.AddComponent<InterstitialAdUtility>(device->adverts, device->preferences, settings.interstitialAdUnitId);
  device->multiplierAds = &object.AddComponent<MultiplierAdUtility>(device->adverts, settings.multiplierAdUnitId);
  device->coinAds =
      &object.AddComponent<CoinAdUtility>(device->adverts, device->preferences, clock, settings.coinAdUnitId);
  device->generic->advertServiceStarts =
      AdvertServiceStarts(*device->interstitial, *device->multiplierAds, *device->coinAds);
  // Devices are held by pointer, so references to earlier ones stay valid as the vector grows. The
  // local pointer is empty after the move, hence back().
  _devices.push_back(std::move(device));
  return *_devices.back();
}

bool ServiceWorld::RunUntil(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + kDeadline;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    engine.Step();
    if (_kind == StoreKind::Sqlite) std::this_thread::yield();
  }
  return true;
}

void ServiceWorld::Settle() {
  // Write-backs wait in the pending writes while one is on its way; those
  // that have not failed are let through first.
  EXPECT_TRUE(RunUntil([&] {
    return std::all_of(_devices.begin(), _devices.end(), [](const auto& device) {
      // The handle is tested first because pendingWrites dangles once the object is destroyed.
      // Unsaved progress ends the wait too, so a failed write does not hold it until the deadline.
      return !device->objectHandle || device->pendingWrites->Idle() || device->pendingWrites->HasUnsavedProgress();
    });
  })) << "the pending writes did not go out in time";
  // Operations take effect in the order asked, so an answered read on each
  // connection means everything asked before it is done.
  std::vector<DocumentStore*> stores;
  if (_memory) stores.push_back(_memory.get());
  for (auto& connection : _connections) stores.push_back(connection.get());
  // Shared with the completions, which may outlive a wait that timed out.
  auto answered = std::make_shared<std::size_t>(0);
  for (DocumentStore* store : stores) {
    // Any answer counts, even a failure or a missing document. Two SQLite devices need two
    // answers, while two memory devices share one store and need one.
    store->Get("Settle", "marker", [answered](StoreStatus, const DocumentSnapshot&) { ++*answered; });
  }
  EXPECT_TRUE(RunUntil([&] { return *answered == stores.size(); })) << "the store did not answer in time";
}

ServiceWorld::ReadResult ServiceWorld::Read(const std::string& collection, const std::string& id) {
  auto result = std::make_shared<ReadResult>();
  // An empty status means no answer yet, and after a timeout the returned copy still has none.
  Device().store->Get(collection, id, [result](StoreStatus status, const DocumentSnapshot& snapshot) {
    result->status = status;
    result->snapshot = snapshot;
  });
  EXPECT_TRUE(RunUntil([&] { return result->status.has_value(); })) << "no answer reading " << collection << "/" << id;
  return *result;
}

std::optional<StoreStatus> ServiceWorld::Write(const std::string& collection, const std::string& id,
                                               ValueMap document) {
  auto status = std::make_shared<std::optional<StoreStatus>>();
  Device().store->Set(collection, id, std::move(document), [status](StoreStatus done) { *status = done; });
  // Waits for an answer, not for success: a failed write comes back as its status, and only
  // silence fails the test here.
  EXPECT_TRUE(RunUntil([&] { return status->has_value(); })) << "no answer writing " << collection << "/" << id;
  return *status;
}

std::string ServiceWorld::SignUp(ServiceDevice& device, const std::string& displayName) {
  device.Activate();
  auto created = std::make_shared<bool>(false);
  device.accounts->CreateAccount(displayName, [created] { *created = true; }, {});
  // A sign-up that never completes leaves the flag false, so it shows as a 20-second wait, a
  // failed expectation and an empty ID.
  EXPECT_TRUE(RunUntil([&] { return *created; })) << "the account of " << displayName << " was not created";
  Settle();
  return *created ? device.accounts->GetAccountID() : std::string();
}

}  // namespace zr::testing
