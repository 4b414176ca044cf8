#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cl {

struct HttpRequest {
  std::string method = "GET";
  std::string url;  // http://, https:// or file://
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  double timeoutSeconds = 5.0;
  double connectTimeoutSeconds = 3.0;
  std::size_t maxBodyBytes = std::size_t{1} << 20;  // a longer answer is cut off and fails
  const std::atomic<bool>* cancel = nullptr;        // set: the transfer stops (a quitting client)
};

struct HttpResponse {
  int status = 0;  // 200 for a file read; 0 when no answer came
  std::string body;
  std::string etag;
  std::string lastModified;
  std::string contentType;
  std::string error;  // empty when an answer came, whatever its status
  bool tooLarge = false;

  bool answered() const { return error.empty(); }
  bool success() const { return answered() && status >= 200 && status < 300; }
};

// A blocking HTTP client on libcurl for the service clients' worker threads: one per thread.
// Only http, https and file addresses are followed (redirects to http and https only), and an
// answer may not exceed the request's size limit.
class HttpClient {
 public:
  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  HttpResponse perform(const HttpRequest& request);

  // True when libcurl is usable here and speaks http and https (the dependency check).
  static bool available();

 private:
  void* curl_;  // CURL*, kept for connection reuse
};

// The address without what may identify or authorise (user, password, query, fragment), for
// log lines: "https://host/path?…".
std::string redactedUrl(std::string_view url);

}  // namespace cl
