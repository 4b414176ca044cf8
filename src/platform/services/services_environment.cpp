#include "platform/services/services_environment.h"

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/engine/engine.h"
#include "platform/engine/scene_loader.h"

namespace cl {

namespace {

enum class Kind {
  Bool,
  Text,
  Choice,      // one of `choices`
  Number,      // above `min`
  Range,       // a number from `min` to `max`
  Integer,     // at least `min`
  Address,     // empty, http(s)://, file://, or a file relative to the services file
  WebAddress,  // empty or http(s)://
};

struct Name {
  std::string path;
  Kind kind;
  Json value;  // the default
  std::vector<std::string> choices = {};
  double min = 0.0;
  double max = 0.0;  // of a Range
  // A choice outside `choices` in a file is a warning and the default stays (a newer file may
  // name failure codes this build does not know); the console refuses it.
  bool lenient = false;
};

// The simulated ad network's names for one kind of advertisement: how many requests it fills
// (0 to 1, spread evenly), how long an answer takes, the error of a request it does not fill
// and, for full-screen kinds, whether a show fails and how long a loaded one stays usable.
void addAdUnitNames(std::vector<Name>& table, const std::string& unit, double expiryS) {
  const std::string at = "ads." + unit + ".";
  table.push_back({at + "fill", Kind::Range, 1.0, {}, 0.0, 1.0});
  table.push_back({at + "latencyS", Kind::Range, 0.3, {}, 0.0, 600.0});
  table.push_back({at + "error",
                   Kind::Choice,
                   "noFill",
                   {"noFill", "network", "internal", "invalidRequest"},
                   0.0,
                   0.0,
                   true});
  if (expiryS <= 0.0) return;  // banners are shown as often as asked and never expire
  table.push_back({at + "show", Kind::Choice, "ok", {"ok", "fail"}});
  table.push_back({at + "expiryS", Kind::Number, expiryS, {}, 0.0});
}

// Every name of the environment. Add new ones here; never rename one.
const std::vector<Name>& names() {
  static const std::vector<Name> table = [] {
    std::vector<Name> t = {
        {"network", Kind::Bool, true},
        {"dependencyCheck", Kind::Choice, "ok", {"ok", "fail"}},
        {"device.model", Kind::Text, "Desktop"},
        {"device.apiLevel", Kind::Integer, 33, {}, 1},
        {"device.memoryMB", Kind::Integer, 4096, {}, 0},
        {"appVersion", Kind::Text, "1.2"},
        {"remoteConfig.url", Kind::Address, ""},
        {"remoteConfig.pollS", Kind::Number, 30.0, {}, 0.0},
        {"remoteConfig.fetchTimeoutS", Kind::Number, 10.0, {}, 0.0},
        {"analytics.collectorUrl", Kind::WebAddress, ""},
        {"analytics.timeoutS", Kind::Number, 5.0, {}, 0.0},
        {"analytics.retryS", Kind::Number, 1.0, {}, 0.0},
        {"crash.uploadUrl", Kind::WebAddress, ""},
        {"device.dpi", Kind::Integer, 160, {}, 1},
        // What the consent server says of this player, and what the player answers on the form
        // ("ask" waits for a press; "accept" and "reject" are answered a moment after it shows).
        {"consent.status",
         Kind::Choice,
         "NotRequired",
         {"Unknown", "NotRequired", "Required", "Obtained"}},
        {"consent.form", Kind::Choice, "accept", {"ask", "accept", "reject", "error"}},
        {"ads.init", Kind::Choice, "ok", {"ok", "fail"}},
        // Whether the platform's web view can be created ahead of the first advertisement;
        // "hang": the platform never answers.
        {"webview", Kind::Choice, "ok", {"ok", "fail", "hang"}},
    };
    addAdUnitNames(t, "appOpen", 4 * 3600.0);
    addAdUnitNames(t, "banner", 0.0);
    addAdUnitNames(t, "native", 0.0);
    addAdUnitNames(t, "interstitial", 3600.0);
    addAdUnitNames(t, "rewarded", 3600.0);
    // Whether the viewer of a rewarded advertisement watches it to its end or skips it.
    t.push_back({"ads.rewarded.watch", Kind::Choice, "complete", {"complete", "skip"}});
    return t;
  }();
  return table;
}

std::vector<std::string> split(std::string_view path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    std::size_t dot = path.find('.', start);
    parts.emplace_back(path.substr(start, dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return parts;
}

Json::json_pointer pointerOf(std::string_view path) {
  Json::json_pointer p;
  for (const std::string& part : split(path)) p /= part;
  return p;
}

const Name* findName(std::string_view path) {
  for (const Name& n : names())
    if (path == n.path) return &n;
  return nullptr;
}

// A group is a path that names sit below ("remoteConfig").
bool isGroup(std::string_view path) {
  for (const Name& n : names()) {
    std::string_view full = n.path;
    if (full.size() > path.size() && full.substr(0, path.size()) == path &&
        full[path.size()] == '.')
      return true;
  }
  return false;
}

bool startsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

bool hasScheme(std::string_view address) {
  auto colon = address.find("://");
  return colon != std::string_view::npos && colon > 0 && address.find_first_of("/?#") > colon;
}

// Checks one value; may rewrite it (a relative address becomes a file:// one).
std::string checkValue(const Name& name, Json& value, const std::filesystem::path& baseDir) {
  switch (name.kind) {
    case Kind::Bool:
      return value.is_boolean() ? "" : "expected true or false";
    case Kind::Text:
      return value.is_string() ? "" : "expected a text";
    case Kind::Choice: {
      if (value.is_string())
        for (const std::string& c : name.choices)
          if (value == c) return "";
      std::string all;
      for (const std::string& c : name.choices) all += (all.empty() ? "\"" : ", \"") + c + "\"";
      return "expected one of " + all;
    }
    case Kind::Number:
      if (!value.is_number() || !std::isfinite(value.get<double>()) ||
          value.get<double>() <= name.min)
        return "expected a number above " + Json(name.min).dump();
      return "";
    case Kind::Range:
      if (!value.is_number() || !std::isfinite(value.get<double>()) ||
          value.get<double>() < name.min || value.get<double>() > name.max)
        return "expected a number from " + Json(name.min).dump() + " to " + Json(name.max).dump();
      return "";
    case Kind::Integer:
      if (!value.is_number_integer() || value.get<long long>() < name.min ||
          value.get<long long>() > 0x7fffffff)
        return "expected a whole number of at least " + Json(static_cast<int>(name.min)).dump();
      return "";
    case Kind::Address:
    case Kind::WebAddress: {
      if (!value.is_string()) return "expected an address (a text)";
      std::string address = value.get<std::string>();
      if (address.empty()) return "";
      for (char c : address)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return "an address holds no blanks";
      bool web = startsWith(address, "http://") || startsWith(address, "https://");
      if (name.kind == Kind::WebAddress)
        return web ? "" : "expected an http:// or https:// address";
      if (web || startsWith(address, "file://")) return "";
      if (hasScheme(address)) return "expected an http://, https:// or file:// address";
      if (baseDir.empty()) return "a relative address needs a services file to be read against";
      value = "file://" + (baseDir / address).lexically_normal().string();
      return "";
    }
  }
  return "unknown kind";
}

// Checks `value` for the name or group at `path`, writing the checked values into `out`.
// Unknown names are warnings in a file (`strict` false) and errors on the console.
std::string checkInto(const std::string& path, const Json& value, Json& out, bool strict,
                      const std::filesystem::path& baseDir, std::vector<std::string>& warnings) {
  if (const Name* name = findName(path)) {
    Json v = value;
    std::string why = checkValue(*name, v, baseDir);
    // An address may carry a key: it is not repeated in the message.
    bool address = name->kind == Kind::Address || name->kind == Kind::WebAddress;
    if (!why.empty() && name->lenient && !strict) {
      warnings.push_back(path + ": " + why + ", got " + value.dump() + " (ignored)");
      return "";
    }
    if (!why.empty()) return path + ": " + why + (address ? "" : ", got " + value.dump());
    out[pointerOf(path)] = std::move(v);
    return "";
  }
  if (path.empty() || isGroup(path)) {
    if (!value.is_object())
      return (path.empty() ? std::string("the services file") : path) + ": expected an object";
    for (auto it = value.begin(); it != value.end(); ++it) {
      std::string child = path.empty() ? it.key() : path + "." + it.key();
      std::string why = checkInto(child, it.value(), out, strict, baseDir, warnings);
      if (!why.empty()) return why;
    }
    return "";
  }
  if (strict) return "no service setting named \"" + path + "\"";
  warnings.push_back("unknown name \"" + path + "\" (not read)");
  return "";
}

}  // namespace

const Json& ServicesEnvironment::defaults() {
  static const Json doc = [] {
    Json d = Json::object();
    for (const Name& n : names()) d[pointerOf(n.path)] = n.value;
    return d;
  }();
  return doc;
}

ServicesParse parseServicesEnvironment(std::string_view text, const std::string& file,
                                       const std::filesystem::path& baseDir) {
  ServicesParse out;
  std::string error;
  auto doc = SceneLoader::parseText(std::string(text), file, error);
  if (!doc) {
    out.error = error;
    return out;
  }
  out.environment = ServicesEnvironment::defaults();
  std::string why = checkInto("", *doc, out.environment, false, baseDir, out.warnings);
  if (!why.empty()) {
    out.error = file + ": " + why;
    out.environment = Json();
  }
  for (std::string& w : out.warnings) w = file + ": " + w;
  return out;
}

ServicesParse readServicesEnvironment(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    ServicesParse out;
    out.error = file.string() + ": cannot read the services file";
    return out;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::error_code ec;
  std::filesystem::path base = std::filesystem::absolute(file, ec).parent_path();
  return parseServicesEnvironment(text.str(), file.string(), base);
}

ServicesEnvironment::ServicesEnvironment(Json environment) : doc_(std::move(environment)) {}

ServicesEnvironment& ServicesEnvironment::install(Engine& engine, Json environment) {
  if (auto* env = engine.subsystem<ServicesEnvironment>()) {
    std::lock_guard lock(env->mutex_);
    env->doc_ = std::move(environment);
    return *env;
  }
  return engine.addSubsystem(std::make_unique<ServicesEnvironment>(std::move(environment)));
}

ServicesEnvironment& ServicesEnvironment::of(Engine& engine) {
  return engine.subsystemOrAdd<ServicesEnvironment>();
}

Json ServicesEnvironment::document() const {
  std::lock_guard lock(mutex_);
  return doc_;
}

std::optional<Json> ServicesEnvironment::get(std::string_view path) const {
  if (!findName(path) && !isGroup(path)) return std::nullopt;
  return at(path);
}

Json ServicesEnvironment::at(std::string_view path) const {
  std::lock_guard lock(mutex_);
  auto pointer = pointerOf(path);
  if (doc_.contains(pointer)) return doc_.at(pointer);
  // A name the document lacks (an environment built in code) reads as its default.
  return defaults().contains(pointer) ? defaults().at(pointer) : Json();
}

bool ServicesEnvironment::set(std::string_view path, const Json& value, std::string& error) {
  if (path.empty()) {
    error = "name a setting";
    return false;
  }
  std::vector<std::string> unused;
  Json changed = document();
  error = checkInto(std::string(path), value, changed, true, {}, unused);
  if (!error.empty()) return false;
  std::vector<std::pair<int, Listener>> listeners;
  {
    std::lock_guard lock(mutex_);
    doc_ = std::move(changed);
    listeners = listeners_;
  }
  for (auto& [id, listener] : listeners) listener(std::string(path));
  return true;
}

bool ServicesEnvironment::network() const {
  return at("network").get<bool>();
}
bool ServicesEnvironment::dependencyCheckPasses() const {
  return at("dependencyCheck") == "ok";
}
std::string ServicesEnvironment::appVersion() const {
  return at("appVersion").get<std::string>();
}
ServicesEnvironment::Device ServicesEnvironment::device() const {
  return {at("device.model").get<std::string>(), at("device.apiLevel").get<int>(),
          at("device.memoryMB").get<int>(), at("device.dpi").get<int>()};
}
std::string ServicesEnvironment::remoteConfigUrl() const {
  return at("remoteConfig.url").get<std::string>();
}
double ServicesEnvironment::remoteConfigPollSeconds() const {
  return at("remoteConfig.pollS").get<double>();
}
double ServicesEnvironment::remoteConfigFetchTimeoutSeconds() const {
  return at("remoteConfig.fetchTimeoutS").get<double>();
}
std::string ServicesEnvironment::collectorUrl() const {
  return at("analytics.collectorUrl").get<std::string>();
}
double ServicesEnvironment::analyticsTimeoutSeconds() const {
  return at("analytics.timeoutS").get<double>();
}
double ServicesEnvironment::analyticsRetrySeconds() const {
  return at("analytics.retryS").get<double>();
}
std::string ServicesEnvironment::crashUploadUrl() const {
  return at("crash.uploadUrl").get<std::string>();
}

int ServicesEnvironment::addListener(Listener listener) {
  std::lock_guard lock(mutex_);
  listeners_.emplace_back(nextListener_, std::move(listener));
  return nextListener_++;
}

void ServicesEnvironment::removeListener(int id) {
  std::lock_guard lock(mutex_);
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

}  // namespace cl
