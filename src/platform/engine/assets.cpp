/*
 * Finds shared assets by kind and name, loading each through its kind's loader on first use and
 * from the cache afterwards. The mutex covers only the two maps, not the loading itself. File
 * access goes through name checks that keep paths under the root. Failures come back as null or
 * none with a message, and the field reader at the end turns that into a read error.
 */
#include "platform/engine/assets.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"

namespace cl {

void Assets::addLoader(const std::string& kind, Loader loader) {
  std::lock_guard lock(mutex_);
  loaders_[kind] = std::move(loader);
}

void Assets::add(const std::string& kind, const std::string& name, std::shared_ptr<Asset> asset) {
  asset->setName(name);
  std::lock_guard lock(mutex_);
  // Replaces an asset already cached under the same key, such as "AudioClip:hit"; those who hold
  // the old one keep it.
  cache_[kind + ":" + name] = std::move(asset);
}

std::shared_ptr<Asset> Assets::load(const std::string& kind, const std::string& name, std::string* error) {
  Loader loader;
  {
    std::lock_guard lock(mutex_);
    auto it = cache_.find(kind + ":" + name);
    if (it != cache_.end()) return it->second;
    auto l = loaders_.find(kind);
    if (l == loaders_.end()) {
      if (error) *error = "no " + kind + " named \"" + name + "\"";
      return nullptr;
    }
    // Copied so that it can run after the lock is released. A loader receives this object and may
    // load other assets, which would deadlock on the non-recursive mutex.
    loader = l->second;
  }
  std::string err;
  auto asset = loader(*this, name, err);
  // Failures are not cached, so the next request runs the loader again.
  if (!asset) {
    if (error) *error = err.empty() ? "no " + kind + " named \"" + name + "\"" : err;
    return nullptr;
  }
  asset->setName(name);
  std::lock_guard lock(mutex_);
  // Another thread may have stored the same asset meanwhile. emplace then keeps the earlier one,
  // and both callers share it.
  auto [it, inserted] = cache_.emplace(kind + ":" + name, asset);
  return it->second;
}

std::optional<std::filesystem::path> Assets::resolve(const std::filesystem::path& relative) const {
  if (relative.empty() || relative.is_absolute()) return std::nullopt;
  // Compares whole path parts: "a/../b" is refused even though it would stay inside, while "a..b"
  // passes.
  for (const auto& part : relative)
    if (part == "..") return std::nullopt;
  return root_ / relative;
}

bool Assets::isPlainName(std::string_view name) {
  if (name.empty() || name.size() > 128 || name[0] == '.') return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ' ' ||
          c == '.'))
      return false;
  return name.find("..") == std::string_view::npos;
}

std::optional<std::filesystem::path> Assets::findFile(std::string_view folder,
                                                      std::string_view name,
                                                      std::string_view extension) const {
  if (!isPlainName(name)) return std::nullopt;
  std::filesystem::path file = root_ / folder / (std::string(name) + std::string(extension));
  // With an error code the check does not throw; a failure reads as no file.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  return file;
}

std::optional<std::string> Assets::readText(const std::filesystem::path& relative, std::string* error) const {
  auto path = resolve(relative);
  if (!path) {
    if (error) *error = "bad asset name \"" + relative.string() + "\"";
    return std::nullopt;
  }
  // Binary mode keeps line endings as they are in the file. An empty file gives an empty string,
  // not none.
  std::ifstream in(*path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read " + path->string();
    return std::nullopt;
  }
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

namespace detail {
std::shared_ptr<Asset> readAsset(const Json& j, FieldReader& r, const char* kind) {
  if (!j.is_string()) {
    r.fail(std::string("expected the name of a ") + kind + ", got " + j.type_name());
    return nullptr;
  }
  // A reader without an engine has no Assets to ask, so the field fails instead of dereferencing
  // null.
  if (!r.engine) {
    r.fail("assets cannot be read here");
    return nullptr;
  }
  std::string error;
  auto asset = r.engine->assets().load(kind, j.get<std::string>(), &error);
  if (!asset) r.fail(error);
  return asset;
}
}  // namespace detail

}  // namespace cl
