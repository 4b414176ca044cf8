/*
 * Answers three routes in the background and records what arrives, so that a test can script
 * failures and then check what the clients sent. Each handler first calls takeFailure, which
 * counts the request and may end it with a scripted status before anything is kept. httplib runs
 * handlers on its own threads, so they and the test's getters share the recorded state under
 * mutex_; the sleeps happen with the mutex released.
 */
#include "support/test_http_server.h"

#include <httplib.h>

#include <chrono>
#include <stdexcept>

namespace cl::test {

struct TestHttpServer::Impl {
  httplib::Server server;
};

TestHttpServer::TestHttpServer() : impl_(std::make_unique<Impl>()) {
  httplib::Server& s = impl_->server;
  // One request per connection, so that stopping never waits for an idle kept-alive one.
  s.set_keep_alive_max_count(1);
  s.Get("/config", [this](const httplib::Request& req, httplib::Response& res) {
    int status = 200, delay = 0;
    if (takeFailure("/config", status, delay)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(delay));
      res.status = status;
      return;
    }
    std::string etag, body;
    {
      // Tag and body are copied under one lock, so a setDocument() in between cannot pair a new
      // tag with the old body.
      std::lock_guard lock(mutex_);
      ++configRequests_;
      etag = "\"v" + std::to_string(etag_) + "\"";
      body = document_;
    }
    delayFor("/config");
    res.set_header("ETag", etag);
    // After one setDocument() the tag is "v2": a client that sends "v1" gets the whole body, one
    // that sends "v2" gets an empty 304.
    if (req.get_header_value("If-None-Match") == etag) {
      std::lock_guard lock(mutex_);
      ++notModified_;
      res.status = 304;
      return;
    }
    res.set_content(body, "application/json");
  });
  s.Post("/collect", [this](const httplib::Request& req, httplib::Response& res) {
    int status = 200, delay = 0;
    if (takeFailure("/collect", status, delay)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(delay));
      res.status = status;
      return;
    }
    // With exceptions off, malformed JSON comes back as a discarded value and is answered with 400
    // below.
    auto body = nlohmann::json::parse(req.body, nullptr, false);
    std::string id = req.get_header_value("X-Batch-Id");
    // is_object() has to come before value(), which throws on anything but an object. The id must
    // be the same in the header and in the body.
    if (body.is_discarded() || !body.is_object() || body.value("batch", "") != id || id.empty()) {
      res.status = 400;
      return;
    }
    {
      std::lock_guard lock(mutex_);
      bool seen = false;
      for (const Batch& b : batches_) {
        if (b.id != id) continue;
        seen = true;
        ++repeated_;
        // Stays false after the first mismatch, whatever later repeats bring.
        repeatsMatched_ = repeatsMatched_ && b.events == body["events"];
      }
      if (!seen) batches_.push_back({id, body["events"]});
    }
    delayFor("/collect");
    res.status = 204;
  });
  s.Post("/crash", [this](const httplib::Request& req, httplib::Response& res) {
    int status = 200, delay = 0;
    if (takeFailure("/crash", status, delay)) {
      res.status = status;
      return;
    }
    std::lock_guard lock(mutex_);
    reports_.push_back({req.get_header_value("X-Crash-Report"), req.body});
    res.status = 201;
  });
  // Binding here makes the port known before the constructor returns, and a failure throws before
  // any thread exists.
  port_ = s.bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("the test server cannot bind to 127.0.0.1");
  thread_ = std::thread([this] { impl_->server.listen_after_bind(); });
}

TestHttpServer::~TestHttpServer() {
  // stop() makes listen_after_bind() return; join would wait for ever without it. The thread uses
  // this object, so it must end before the members go.
  impl_->server.stop();
  if (thread_.joinable()) thread_.join();
}

std::string TestHttpServer::url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void TestHttpServer::setDocument(std::string body) {
  std::lock_guard lock(mutex_);
  document_ = std::move(body);
  // Goes up even when the new body equals the old one.
  ++etag_;
}

int TestHttpServer::configRequests() const {
  std::lock_guard lock(mutex_);
  return configRequests_;
}

int TestHttpServer::notModifiedAnswers() const {
  std::lock_guard lock(mutex_);
  return notModified_;
}

void TestHttpServer::failNext(const std::string& path, int count, int status, int delayMs) {
  std::lock_guard lock(mutex_);
  // Replaces what is left of an earlier script instead of adding to it: 3 failures still due, then
  // a call with 1, leaves 1. A count of 0 cancels them.
  failures_[path] = {count, status, delayMs};
}

void TestHttpServer::setDelay(const std::string& path, int delayMs) {
  std::lock_guard lock(mutex_);
  delays_[path] = delayMs;
}

int TestHttpServer::requests(const std::string& path) const {
  std::lock_guard lock(mutex_);
  auto it = requests_.find(path);
  return it == requests_.end() ? 0 : it->second;
}

bool TestHttpServer::takeFailure(const std::string& path, int& status, int& delayMs) {
  std::lock_guard lock(mutex_);
  // Counted before the outcome is known. After failNext("/config", 2) and three requests,
  // requests() gives 3 but configRequests() only 1.
  ++requests_[path];
  // A path without a script gets a default entry here, whose count of 0 means no failure.
  Failure& f = failures_[path];
  if (f.count <= 0) return false;
  --f.count;
  status = f.status;
  delayMs = f.delayMs;
  return true;
}

void TestHttpServer::delayFor(const std::string& path) {
  int delay = 0;
  {
    std::lock_guard lock(mutex_);
    delay = delays_[path];
  }
  if (delay > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
}

std::vector<TestHttpServer::Batch> TestHttpServer::batches() const {
  std::lock_guard lock(mutex_);
  return batches_;
}

int TestHttpServer::repeatedBatches() const {
  std::lock_guard lock(mutex_);
  return repeated_;
}

bool TestHttpServer::repeatsMatched() const {
  std::lock_guard lock(mutex_);
  return repeatsMatched_;
}

std::vector<nlohmann::json> TestHttpServer::events() const {
  std::lock_guard lock(mutex_);
  std::vector<nlohmann::json> out;
  // Built from the kept batches, so a batch that came twice adds its events once.
  for (const Batch& b : batches_)
    for (const auto& e : b.events) out.push_back(e);
  return out;
}

std::vector<TestHttpServer::Report> TestHttpServer::reports() const {
  std::lock_guard lock(mutex_);
  return reports_;
}

}  // namespace cl::test
