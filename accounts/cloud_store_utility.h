#pragma once

#include "platform/engine/component.h"
#include "platform/store/document_store.h"

namespace zr {

// The single holder of the store handle every service uses. Services keep no
// handle of their own: they read `CloudStoreUtility::Instance->db` at each
// call, so whoever builds the services decides which store they all talk to.
// Their write-backs go through PendingWritesUtility, which is given the same
// store by whoever builds the services.
//
// `Instance` is set in Awake and cleared in OnDestroy (if it is still this
// one). Start marks this object to survive scene loads. The store must
// outlive this component.
class CloudStoreUtility : public Component {
 public:
  static inline CloudStoreUtility* Instance = nullptr;

  explicit CloudStoreUtility(DocumentStore& store) : db(store) {}

  DocumentStore& db;

  DocumentStore& GetDB() const { return db; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};

}  // namespace zr
