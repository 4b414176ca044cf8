#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace cl {

// Shared data loaded by name (clips, materials, sprites, animation controllers...). Each asset
// type declares `static constexpr const char* kAssetKind` and a subsystem registers its loader.
class Asset {
 public:
  virtual ~Asset() = default;
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

 private:
  std::string name_;
};

template <class T>
class AssetRef {
 public:
  AssetRef() = default;
  AssetRef(std::shared_ptr<T> asset) : asset_(std::move(asset)) {}
  T* get() const { return asset_.get(); }
  T* operator->() const { return asset_.get(); }
  T& operator*() const { return *asset_; }
  explicit operator bool() const { return asset_ != nullptr; }
  const std::shared_ptr<T>& shared() const { return asset_; }
  friend bool operator==(const AssetRef& a, const AssetRef& b) { return a.asset_ == b.asset_; }

 private:
  std::shared_ptr<T> asset_;
};

class Assets {
 public:
  using Loader =
      std::function<std::shared_ptr<Asset>(Assets&, const std::string& name, std::string& error)>;

  explicit Assets(std::filesystem::path root) : root_(std::move(root)) {}

  const std::filesystem::path& root() const { return root_; }
  // Where assets made in code keep what they made between runs; empty (the default): nowhere.
  // Set it before the subsystems that make such assets are installed.
  const std::filesystem::path& cacheDir() const { return cacheDir_; }
  void setCacheDir(std::filesystem::path dir) { cacheDir_ = std::move(dir); }
  void addLoader(const std::string& kind, Loader loader);
  // Registers an asset made in code; it wins over files of the same name.
  void add(const std::string& kind, const std::string& name, std::shared_ptr<Asset> asset);

  std::shared_ptr<Asset> load(const std::string& kind, const std::string& name,
                              std::string* error = nullptr);
  template <class T>
  std::shared_ptr<T> load(const std::string& name, std::string* error = nullptr) {
    return std::dynamic_pointer_cast<T>(load(T::kAssetKind, name, error));
  }

  // Reads a file under the asset root; none when missing. Names never leave the root.
  std::optional<std::string> readText(const std::filesystem::path& relative,
                                      std::string* error = nullptr) const;
  // The file for `relative` under the root, or none when the name would leave it.
  std::optional<std::filesystem::path> resolve(const std::filesystem::path& relative) const;

  // The one rule for asset names that come from data or the console: a plain name of letters,
  // digits, blanks, '_', '-' and '.', at most 128 characters, never a path.
  static bool isPlainName(std::string_view name);
  // `folder`/`name``extension` under the root when `name` is plain and that is a regular file.
  // Never throws, whatever the name (too long, an unreadable folder...).
  std::optional<std::filesystem::path> findFile(std::string_view folder, std::string_view name,
                                                std::string_view extension) const;

 private:
  std::filesystem::path root_;
  std::filesystem::path cacheDir_;
  mutable std::mutex mutex_;
  std::unordered_map<std::string, Loader> loaders_;
  std::unordered_map<std::string, std::shared_ptr<Asset>> cache_;  // "kind:name"
};

}  // namespace cl
