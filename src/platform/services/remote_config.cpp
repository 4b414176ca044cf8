/*
 * Fetches a JSON object of settings over HTTP or from a file URL, keeps it on disk and hands out
 * its values once activated. A document moves from fetched_ to active_ only in activateAsync, so
 * readers see no change while a fetch runs. Fetching, activating and polling run as tasks on
 * worker_, and mutex_ guards the state they share with callers. Polling lives as long as there are
 * listeners and compares against a baseline of its own, which a successful fetch also moves.
 * Updates reach the listeners through a post to the main thread.
 */
#include "platform/services/remote_config.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/engine/engine.h"
#include "platform/engine/number_text.h"
#include "platform/engine/scene_loader.h"
#include "platform/services/atomic_file.h"
#include "platform/services/services_environment.h"

namespace cl {

namespace fs = std::filesystem;

std::string formatFetchTime(std::int64_t ms) {
  // Whole seconds only: 1500 ms gives "1970-01-01T00:00:01Z".
  std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return text;
}

namespace {

std::int64_t nowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

bool readsAsBoolean(const Json& v) {
  if (v.is_boolean()) return true;
  if (v.is_string()) return v == "true" || v == "false";
  // Stricter than booleanValue, which takes a nonzero number as true: here 1 fits and 2 does not.
  return v.is_number() && (v.get<double>() == 0.0 || v.get<double>() == 1.0);
}

// Text such as "2.5" counts as long as parseNumber takes it; a JSON boolean does not, although
// doubleValue would turn it into 1 or 0.
bool readsAsNumber(const Json& v) {
  double d = 0.0;
  if (v.is_number()) return std::isfinite(v.get<double>());
  return v.is_string() && parseNumber(v.get<std::string>(), d);
}

bool isFileUrl(std::string_view url) {
  return url.starts_with("file://");
}

// "file:///a%20b" -> "/a b", as libcurl reads it.
fs::path filePathOf(std::string_view url) {
  std::string_view rest = url.substr(7);
  if (rest.starts_with("localhost/")) rest.remove_prefix(9);
  std::string path;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    int value = 0;
    // An escape that is cut short or not hexadecimal stays as it is: "/50%" comes out unchanged.
    if (rest[i] == '%' && i + 2 < rest.size() &&
        std::from_chars(rest.data() + i + 1, rest.data() + i + 3, value, 16).ptr ==
            rest.data() + i + 3) {
      path += static_cast<char>(value);
      i += 2;
    } else {
      path += rest[i];
    }
  }
  return path;
}

fs::file_time_type modificationTime(const fs::path& file) {
  std::error_code ec;
  auto t = fs::last_write_time(file, ec);
  // A missing file yields the default time instead of an exception.
  return ec ? fs::file_time_type{} : t;
}

// Keys whose values differ between two documents, or that only one holds, in key order.
std::vector<std::string> changedKeys(const Json& before, const Json& after) {
  std::vector<std::string> keys;
  // From {a:1, b:2} to {a:1, b:3, c:4} this pass finds b and c; the next adds keys that are gone,
  // so no key is listed twice.
  for (auto it = after.begin(); it != after.end(); ++it) {
    auto old = before.find(it.key());
    if (old == before.end() || *old != it.value()) keys.push_back(it.key());
  }
  for (auto it = before.begin(); it != before.end(); ++it)
    if (!after.contains(it.key())) keys.push_back(it.key());
  std::sort(keys.begin(), keys.end());
  return keys;
}

}  // namespace

bool ConfigValue::booleanValue() const {
  if (value_.is_boolean()) return value_.get<bool>();
  if (value_.is_string()) return value_ == "true";
  if (value_.is_number()) return value_.get<double>() != 0.0;
  return false;
}

double ConfigValue::doubleValue() const {
  double d = 0.0;
  if (value_.is_number()) return value_.get<double>();
  if (value_.is_boolean()) return value_.get<bool>() ? 1.0 : 0.0;
  if (value_.is_string() && parseNumber(value_.get<std::string>(), d)) return d;
  return 0.0;
}

std::string ConfigValue::stringValue() const {
  if (value_.is_string()) return value_.get<std::string>();
  if (value_.is_null()) return {};
  return value_.dump();
}

RemoteConfig::RemoteConfig(Engine& engine, fs::path dataDir)
    : engine_(engine), env_(ServicesEnvironment::of(engine)), worker_("remote-config") {
  if (!dataDir.empty()) cacheFile_ = dataDir / kCacheFile;
  loadCache();
  // A change of a remoteConfig setting restarts the wait, so that a new address or interval takes
  // effect without waiting out the old one.
  envListener_ = env_.addListener([this](const std::string& path) {
    if (path.starts_with("remoteConfig")) restartPolling();
  });
}

RemoteConfig::~RemoteConfig() {
  // Set before the stop, since requests watch this flag through request.cancel and can end early.
  quitting_ = true;
  worker_.stop();
}

RemoteConfig& RemoteConfig::install(Engine& engine, const fs::path& dataDir) {
  return engine.subsystemOrAdd<RemoteConfig>(engine, dataDir);
}

// An empty folder leaves cacheFile_ empty, and then nothing is read from or written to disk.
RemoteConfig& RemoteConfig::of(Engine& engine) {
  return engine.subsystemOrAdd<RemoteConfig>(engine, fs::path());
}

void RemoteConfig::onQuit() {
  quitting_ = true;
  worker_.stop();
  env_.removeListener(envListener_);
}

void RemoteConfig::logError(const std::string& text) {
  engine_.log().error(text);
}

RemoteConfig::Checked RemoteConfig::check(const std::string& text) const {
  Checked out;
  if (text.size() > kMaxDocumentBytes) {
    out.error = "the document is larger than 1 MB";
    return out;
  }
  std::string error;
  auto doc = SceneLoader::parseText(text, "the document", error);
  if (!doc) {
    out.error = "not JSON: " + error;
    return out;
  }
  if (!doc->is_object()) {
    out.error = "the document is not an object of keys and values";
    return out;
  }
  std::map<std::string, RemoteValueKind> kinds;
  {
    // Copied so that the document is checked without holding the lock.
    std::lock_guard lock(mutex_);
    kinds = kinds_;
  }
  for (auto it = doc->begin(); it != doc->end(); ++it) {
    const Json& v = it.value();
    if (!v.is_boolean() && !v.is_number() && !v.is_string()) {
      out.error = "\"" + it.key() + "\" holds " + std::string(v.type_name()) +
                  "; values are booleans, numbers or texts";
      return out;
    }
    auto kind = kinds.find(it.key());
    // Keys without an expected kind may hold a boolean, a number or a text.
    if (kind == kinds.end()) continue;
    bool fits = kind->second == RemoteValueKind::Boolean ? readsAsBoolean(v) : readsAsNumber(v);
    // One misfit rejects the whole document, so fetched_ takes it complete or not at all.
    if (!fits) {
      out.error = "\"" + it.key() + "\" should be a " +
                  (kind->second == RemoteValueKind::Boolean ? "boolean" : "number") + ", got " +
                  v.dump();
      return out;
    }
  }
  out.document = *doc;
  return out;
}

HttpRequest RemoteConfig::documentRequest(const std::string& url) const {
  HttpRequest request;
  request.url = url;
  request.timeoutSeconds = env_.remoteConfigFetchTimeoutSeconds();
  // With a timeout of 10 s connecting gets 3 s; with 2 s it gets 2 s.
  request.connectTimeoutSeconds = std::min(3.0, request.timeoutSeconds);
  request.maxBodyBytes = kMaxDocumentBytes;
  request.cancel = &quitting_;
  return request;
}

ServiceTask<> RemoteConfig::fetchAsync(double cacheExpirationSeconds) {
  auto [task, done] = ServiceTask<>::create(engine_.mainThread());
  worker_.post(
      [this, done = done, cacheExpirationSeconds] { fetch(done, cacheExpirationSeconds); });
  return task;
}

void RemoteConfig::fetch(ServiceTask<>::Completer done, double cacheExpirationSeconds) {
  const std::string url = env_.remoteConfigUrl();
  {
    std::lock_guard lock(mutex_);
    info_.lastFetchStatus = LastFetchStatus::Pending;
    // With an expiration of 60, a document fetched from this URL 59 seconds ago is used again,
    // since 59000 is below 60000; 0 skips the shortcut and asks the server.
    if (cacheExpirationSeconds > 0.0 && !fetched_.is_null() && fetchedUrl_ == url &&
        nowMs() - info_.fetchTimeMs < static_cast<std::int64_t>(cacheExpirationSeconds * 1000.0)) {
      info_.lastFetchStatus = LastFetchStatus::Success;
      done.complete({});
      return;
    }
  }
  auto fail = [&](const std::string& why) {
    {
      std::lock_guard lock(mutex_);
      info_.lastFetchStatus = LastFetchStatus::Failure;
    }
    logError("Remote config: fetch failed: " + why);
    done.fail(why);
  };
  if (url.empty()) return fail("no configuration server is set (remoteConfig.url)");
  if (!env_.network()) return fail("the network is not reachable");

  HttpRequest request = documentRequest(url);
  {
    std::lock_guard lock(mutex_);
    // Conditional headers make sense only when the kept document came from this very URL;
    // otherwise a 304 would leave nothing to use.
    if (fetchedUrl_ == url && !fetched_.is_null()) {
      if (!etag_.empty()) request.headers.emplace_back("If-None-Match", etag_);
      if (!lastModified_.empty()) request.headers.emplace_back("If-Modified-Since", lastModified_);
    }
  }
  // Taken before the read: if the file changes meanwhile, its time differs from the one kept and
  // the next poll reads it again.
  const auto fileTime = isFileUrl(url) ? modificationTime(filePathOf(url)) : fs::file_time_type{};
  HttpResponse response = http_.perform(request);
  const std::string where = redactedUrl(url);
  if (!response.answered()) return fail(where + ": " + response.error);

  Json doc;
  if (response.status == 304) {
    std::lock_guard lock(mutex_);
    // A 304 has no body, so the kept document is used; the null left when there is none turns into
    // a failure below.
    doc = fetchedUrl_ == url ? fetched_ : Json();
  } else if (response.success()) {
    Checked checked = check(response.body);
    if (!checked.error.empty()) return fail(where + ": " + checked.error);
    doc = std::move(checked.document);
  } else {
    return fail(where + ": the server answered " + std::to_string(response.status));
  }
  if (doc.is_null()) return fail(where + ": the server answered 304 but no document is kept");
  {
    std::lock_guard lock(mutex_);
    // A 304 keeps the validators of the document it confirms.
    if (response.status != 304) {
      etag_ = response.etag;
      lastModified_ = response.lastModified;
    }
    fetched_ = doc;
    fetchedUrl_ = url;
    info_ = {LastFetchStatus::Success, nowMs()};
    // The poll's baseline moves along, so listeners are not told of changes this fetch has already
    // brought in.
    baseline_ = doc;
    baselineUrl_ = url;
    pollEtag_ = etag_;
    pollLastModified_ = lastModified_;
    fileTime_ = fileTime;
  }
  // saveCache locks mutex_ itself, so it has to come after the block. A failed write is logged and
  // the fetch still succeeds.
  saveCache();
  done.complete({});
}

ServiceTask<bool> RemoteConfig::activateAsync() {
  auto [task, done] = ServiceTask<bool>::create(engine_.mainThread());
  worker_.post([this, done = done] {
    bool changed = false;
    {
      std::lock_guard lock(mutex_);
      // Reports false when nothing was fetched or the same document is already active.
      if (!fetched_.is_null() && fetched_ != active_) {
        active_ = fetched_;
        changed = true;
      }
    }
    done.complete(changed);
  });
  return task;
}

ConfigInfo RemoteConfig::info() const {
  std::lock_guard lock(mutex_);
  return info_;
}

ConfigValue RemoteConfig::getValue(std::string_view key) const {
  std::lock_guard lock(mutex_);
  auto it = active_.find(key);
  return it == active_.end() ? ConfigValue() : ConfigValue(*it);
}

Json RemoteConfig::activeDocument() const {
  std::lock_guard lock(mutex_);
  return active_;
}

void RemoteConfig::expectKinds(std::map<std::string, RemoteValueKind> kinds) {
  std::lock_guard lock(mutex_);
  kinds_ = std::move(kinds);
}

int RemoteConfig::addConfigUpdateListener(UpdateListener listener) {
  listeners_.emplace_back(nextListener_, std::move(listener));
  // Only the first listener starts the polling; later ones join the chain that is running.
  if (listeners_.size() == 1) restartPolling();
  return nextListener_++;
}

void RemoteConfig::removeConfigUpdateListener(int id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
  if (listeners_.empty()) restartPolling();
}

void RemoteConfig::restartPolling() {
  std::uint64_t generation;
  {
    std::lock_guard lock(mutex_);
    // A waiting poll carries the older number and stops when it wakes: after 4 becomes 5, poll(4)
    // returns without scheduling another. So one chain at most goes on, and with no listeners none
    // does.
    generation = ++pollGeneration_;
  }
  if (!listeners_.empty()) schedulePoll(generation);
}

void RemoteConfig::schedulePoll(std::uint64_t generation) {
  worker_.postAfter(env_.remoteConfigPollSeconds(), [this, generation] { poll(generation); });
}

void RemoteConfig::notify(ConfigUpdateEventArgs args) {
  // listeners_ has no lock of its own, so it is read on the main thread, where listeners should
  // also be added and removed.
  engine_.mainThread().post([this, args = std::move(args)] {
    auto listeners = listeners_;  // a listener may remove itself
    for (auto& [id, listener] : listeners) listener(args);
  });
}

void RemoteConfig::poll(std::uint64_t generation) {
  {
    std::lock_guard lock(mutex_);
    if (generation != pollGeneration_) return;
  }
  const std::string url = env_.remoteConfigUrl();
  // Being offline or without a URL only postpones the poll, so the chain picks up when that
  // changes.
  if (url.empty() || !env_.network() || quitting_) return schedulePoll(generation);

  HttpRequest request = documentRequest(url);
  fs::file_time_type fileTime{};
  {
    std::lock_guard lock(mutex_);
    if (isFileUrl(url)) {
      fileTime = modificationTime(filePathOf(url));
      // A file has no validators; an unchanged modification time takes their place and saves the
      // read.
      if (baselineUrl_ == url && fileTime == fileTime_) return schedulePoll(generation);
    } else if (baselineUrl_ == url) {
      if (!pollEtag_.empty()) request.headers.emplace_back("If-None-Match", pollEtag_);
      if (!pollLastModified_.empty())
        request.headers.emplace_back("If-Modified-Since", pollLastModified_);
    }
  }
  HttpResponse response = http_.perform(request);
  if (quitting_) return;
  if (!response.answered() || (!response.success() && response.status != 304)) {
    bool first = false;
    {
      std::lock_guard lock(mutex_);
      // Reported once per outage: streamFailing_ stays set until the server gives a usable status
      // again.
      first = !streamFailing_;
      streamFailing_ = true;
    }
    if (first) {
      logError("Remote config: cannot listen for updates at " + redactedUrl(url) + ": " +
               (response.answered() ? "the server answered " + std::to_string(response.status)
                                    : response.error));
      notify({RemoteConfigError::ConfigUpdateStreamError, {}});
    }
    return schedulePoll(generation);
  }
  if (response.status == 304) {
    std::lock_guard lock(mutex_);
    streamFailing_ = false;
    return schedulePoll(generation);
  }
  Checked checked = check(response.body);
  if (!checked.error.empty()) {
    bool fresh = false;
    {
      std::lock_guard lock(mutex_);
      streamFailing_ = false;
      // pollEtag_ and the baseline stay as they were, so the server may send the same bad body at
      // each poll; comparing the text reports it once.
      fresh = lastInvalid_ != response.body;
      lastInvalid_ = response.body;
    }
    if (fresh) {
      logError("Remote config: the server's new document cannot be read: " + checked.error);
      notify({RemoteConfigError::ConfigUpdateMessageInvalid, {}});
    }
    return schedulePoll(generation);
  }
  std::vector<std::string> keys;
  {
    std::lock_guard lock(mutex_);
    streamFailing_ = false;
    lastInvalid_.clear();
    // The first document seen is where comparing starts; it announces nothing.
    if (baselineUrl_ == url && !baseline_.is_null())
      keys = changedKeys(baseline_, checked.document);
    // Only the poll's state moves here. fetched_ and etag_ stay together, because a fetch sent
    // with the newer etag could get a 304 while fetched_ still held the older document.
    baseline_ = std::move(checked.document);
    baselineUrl_ = url;
    pollEtag_ = response.etag;
    pollLastModified_ = response.lastModified;
    fileTime_ = fileTime;
  }
  if (!keys.empty()) notify({RemoteConfigError::None, std::move(keys)});
  schedulePoll(generation);
}

void RemoteConfig::loadCache() {
  if (cacheFile_.empty()) return;
  std::ifstream in(cacheFile_, std::ios::binary);
  if (!in) return;  // no earlier fetch
  std::ostringstream text;
  text << in.rdbuf();
  std::string error;
  auto doc = SceneLoader::parseText(text.str(), cacheFile_.string(), error);
  const Json* document = nullptr;
  if (doc && doc->is_object()) {
    // The types are checked here because reading a value of another type below would throw.
    auto d = doc->find("document");
    if (d != doc->end() && d->is_object() && doc->value("url", Json()).is_string() &&
        doc->value("fetchTimeMs", Json()).is_number_integer())
      document = &*d;
  }
  if (!document) {
    logError("Remote config: ignored the kept document " + cacheFile_.string() + ": " +
             (error.empty() ? "not of the expected shape" : error));
    return;
  }
  std::lock_guard lock(mutex_);
  // Only fetched_ is filled, so kept values become readable after activateAsync.
  fetched_ = *document;
  fetchedUrl_ = doc->value("url", "");
  etag_ = doc->value("etag", "");
  lastModified_ = doc->value("lastModified", "");
  info_.fetchTimeMs = doc->value("fetchTimeMs", std::int64_t{0});
  baseline_ = fetched_;
  baselineUrl_ = fetchedUrl_;
  pollEtag_ = etag_;
  pollLastModified_ = lastModified_;
}

void RemoteConfig::saveCache() {
  if (cacheFile_.empty()) return;
  Json doc;
  {
    // Copied under the lock; the file is written after it is released.
    std::lock_guard lock(mutex_);
    doc = {{"url", fetchedUrl_},
           {"etag", etag_},
           {"lastModified", lastModified_},
           {"fetchTimeMs", info_.fetchTimeMs},
           {"document", fetched_}};
  }
  std::string error;
  if (!writeFileAtomically(cacheFile_, doc.dump(1), error))
    logError("Remote config: cannot keep the fetched document: " + error);
}

}  // namespace cl
