#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/engine/main_thread_queue.h"
#include "platform/store/document_store.h"
#include "platform/store/remote/http_client.h"

namespace zr {

// One listener of the remote store: a thread that keeps a watch stream
// (server-sent events) open, reconnecting when it drops, and posts each
// snapshot while the listener is active. The server starts every stream with
// the document as it is, so a reconnect delivers the current document.
// While the stream cannot be opened, `offline` is called once (the store then
// delivers its cached copy).
class RemoteWatch {
 public:
  struct Target {
    ServerAddress server;
    std::string authorization;
    std::string collection;
    std::string id;
  };
  using Offline = std::function<void(DocumentListener deliver)>;

  RemoteWatch(MainThreadQueue& queue, Target target, DocumentListener listener, Offline offline);
  ~RemoteWatch();
  RemoteWatch(const RemoteWatch&) = delete;
  RemoteWatch& operator=(const RemoteWatch&) = delete;

  // Main thread: no snapshot reaches the listener afterwards; the thread ends.
  void Stop();

 private:
  void Run();
  // One stream, until it drops or the watch stops; true when it was opened.
  bool Stream();
  void Deliver(const std::string& event, const std::string& data);
  DocumentListener ActiveListener() const;

  MainThreadQueue& _queue;
  Target _target;
  DocumentListener _listener;
  Offline _offline;
  std::shared_ptr<std::atomic<bool>> _active = std::make_shared<std::atomic<bool>>(true);
  std::thread _thread;
};

}  // namespace zr
