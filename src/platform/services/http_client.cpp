/*
 * Runs one blocking transfer at a time on a libcurl handle kept between calls. perform() sets the
 * handle up afresh, and while libcurl works, onBody() and onHeader() fill the response and
 * onProgress() watches for cancellation. A failed transfer comes back as error text with an empty
 * body, whereas an HTTP error status still counts as an answer. redactedUrl() is independent of
 * the client and shortens addresses for logging.
 */
#include "platform/services/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

namespace cl {

namespace {

// Passed to onBody() as its user pointer; it owns nothing and lives on the stack of perform().
struct Transfer {
  HttpResponse* response;
  std::size_t limit;
};

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  std::size_t n = size * count;
  // Tested before appending, so the body never grows past the limit. With a limit of 10 and 8
  // bytes held, a piece of 2 fits and a piece of 3 is refused.
  if (t->response->body.size() + n > t->limit) {
    t->response->tooLarge = true;
    return 0;  // libcurl aborts the transfer
  }
  t->response->body.append(data, n);
  return n;
}

// Takes off the line break that ends each header line as well as the blanks around the value.
std::string trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return std::string(s);
}

// Header names ignore case, so "etag" matches "ETag". The sizes are compared first because
// std::equal reads as many characters of `b` as `a` has.
bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto* response = static_cast<HttpResponse*>(user);
  std::size_t n = size * count;
  // libcurl does not end the data with a null character, so the length has to be given.
  std::string_view line(data, n);
  // Each answer of a redirect chain starts with its status line: keep the last answer's fields.
  if (line.starts_with("HTTP/")) {
    response->etag.clear();
    response->lastModified.clear();
    response->contentType.clear();
  }
  // Only the first colon separates, which keeps those inside a time of day. A line without one,
  // such as the blank line after the headers, must still return `n`, or libcurl aborts.
  auto colon = line.find(':');
  if (colon == std::string_view::npos) return n;
  std::string_view name = line.substr(0, colon);
  std::string value = trimmed(line.substr(colon + 1));
  if (sameName(name, "ETag"))
    response->etag = value;
  else if (sameName(name, "Last-Modified"))
    response->lastModified = value;
  else if (sameName(name, "Content-Type"))
    response->contentType = value;
  return n;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* cancel = static_cast<const std::atomic<bool>*>(user);
  // Any value but zero makes libcurl stop the transfer, which perform() then reports as an error.
  return cancel && cancel->load() ? 1 : 0;
}

void globalInit() {
  // Clients may be built on several threads at once; call_once makes the others wait until libcurl
  // is ready.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

long millis(double seconds) {
  // 2.5 becomes 2500. The floor of 1 matters because libcurl does not read 0 as an immediate
  // timeout: the limit would be lifted or replaced by its default.
  return std::max(1L, static_cast<long>(seconds * 1000.0));
}

}  // namespace

HttpClient::HttpClient() {
  globalInit();
  // May yield null, which perform() checks and cleanup accepts.
  curl_ = curl_easy_init();
}

HttpClient::~HttpClient() {
  curl_easy_cleanup(static_cast<CURL*>(curl_));
}

bool HttpClient::available() {
  globalInit();
  const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
  if (!info || !info->protocols) return false;
  bool http = false, https = false;
  for (const char* const* p = info->protocols; *p; ++p) {
    http = http || std::string_view(*p) == "http";
    https = https || std::string_view(*p) == "https";
  }
  return http && https;
}

HttpResponse HttpClient::perform(const HttpRequest& request) {
  HttpResponse response;
  auto* curl = static_cast<CURL*>(curl_);
  if (!curl) {
    response.error = "the HTTP client could not start";
    return response;
  }
  // Clears the options of the previous request, such as its POST body, but keeps open connections.
  curl_easy_reset(curl);
  char errorText[CURL_ERROR_SIZE] = {};
  Transfer transfer{&response, request.maxBodyBytes};
  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,file");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // worker threads: no alarm signals
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, millis(request.timeoutSeconds));
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, millis(request.connectTimeoutSeconds));
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &response);
  // Refuses at once when the server announces too large a size; onBody() catches answers whose
  // length is not known beforehand.
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "Coachline");
  if (request.cancel) {
    // libcurl calls no progress function unless this is switched to 0.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(request.cancel));
  }
  if (request.method == "POST") {
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // The bytes are not copied, so the request must stay unchanged until the transfer ends. The
    // explicit size lets a body contain null bytes.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(request.body.size()));
  } else if (request.method != "GET") {
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  }
  curl_slist* headers = nullptr;
  for (const auto& [name, value] : request.headers)
    headers = curl_slist_append(headers, (name + ": " + value).c_str());
  // No "100 continue" round trip before a body.
  headers = curl_slist_append(headers, "Expect:");
  // The handle only points to the list, so it is freed after the transfer and not before.
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

  CURLcode rc = curl_easy_perform(curl);
  curl_slist_free_all(headers);
  if (rc != CURLE_OK) {
    if (response.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
      response.tooLarge = true;
      response.error =
          "the answer is larger than " + std::to_string(request.maxBodyBytes) + " bytes";
    } else {
      response.error = errorText[0] ? errorText : curl_easy_strerror(rc);
    }
    // Drops a partial body so that it cannot be taken for a whole answer.
    response.body.clear();
    return response;
  }
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  // A file read answers no status; it is there, so it is a success.
  response.status = status == 0 ? 200 : static_cast<int>(status);
  return response;
}

// For example, "user:word@host/a?k=1" becomes "…@host/a?…".
std::string redactedUrl(std::string_view url) {
  auto scheme = url.find("://");
  std::string_view rest = scheme == std::string_view::npos ? url : url.substr(scheme + 3);
  std::string out(url.substr(0, scheme == std::string_view::npos ? 0 : scheme + 3));
  auto authorityEnd = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, authorityEnd);
  // The last '@' counts, so a password that contains one is removed whole. Those in the path are
  // out of reach, as the authority ends before it.
  if (auto at = authority.rfind('@'); at != std::string_view::npos) {
    out += "…@";
    authority.remove_prefix(at + 1);
  }
  out += authority;
  if (authorityEnd == std::string_view::npos) return out;
  std::string_view tail = rest.substr(authorityEnd);
  auto query = tail.find_first_of("?#");
  out += tail.substr(0, query);
  if (query != std::string_view::npos) out += tail[query] == '?' ? "?…" : "#…";
  return out;
}

}  // namespace cl
