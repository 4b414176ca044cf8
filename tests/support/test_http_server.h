#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace cl::test {

// A small HTTP server on 127.0.0.1 (an ephemeral port) that plays the service clients' other
// ends: the configuration server (GET /config, with an ETag and 304 answers), the analytics
// collector (POST /collect, keeping each batch id once) and the crash upload (POST /crash).
// Each answer can be made to fail or to hang.
class TestHttpServer {
 public:
  struct Batch {
    std::string id;
    nlohmann::json events;
  };
  struct Report {
    std::string name;
    std::string body;
  };

  TestHttpServer();
  ~TestHttpServer();
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  std::string url(std::string_view path) const;

  // The configuration document; each change gives it a new ETag.
  void setDocument(std::string body);
  int configRequests() const;
  int notModifiedAnswers() const;

  // The next `count` requests to `path` answer `status` (after `delayMs`) without being kept.
  void failNext(const std::string& path, int count, int status = 500, int delayMs = 0);
  // Every request to `path` waits this long before it is answered (after it was kept).
  void setDelay(const std::string& path, int delayMs);
  int requests(const std::string& path) const;

  // The batches the collector kept, each id once, in arrival order.
  std::vector<Batch> batches() const;
  // Batches that came again under an id already kept; `repeatsMatched` says whether each came
  // with the same events as the first time.
  int repeatedBatches() const;
  bool repeatsMatched() const;
  // Every event the collector kept, in order.
  std::vector<nlohmann::json> events() const;

  std::vector<Report> reports() const;

 private:
  struct Failure {
    int count = 0;
    int status = 500;
    int delayMs = 0;
  };
  // Counts the request; true (with the status to answer) when it is to fail.
  bool takeFailure(const std::string& path, int& status, int& delayMs);
  void delayFor(const std::string& path);

  struct Impl;
  std::unique_ptr<Impl> impl_;
  int port_ = 0;
  std::thread thread_;

  mutable std::mutex mutex_;
  std::string document_ = "{}";
  int etag_ = 1;
  int configRequests_ = 0;
  int notModified_ = 0;
  std::map<std::string, Failure> failures_;
  std::map<std::string, int> delays_;
  std::map<std::string, int> requests_;
  std::vector<Batch> batches_;
  int repeated_ = 0;
  bool repeatsMatched_ = true;
  std::vector<Report> reports_;
};

}  // namespace cl::test
