#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The values the ads library hands to its callers: kinds, positions, sizes, errors, rewards,
// the adapters' start states and the events an advertisement raises.
namespace cl {

// The kinds of advertisement, named as the services file names their units.
enum class AdKind { AppOpen, Banner, Native, Interstitial, Rewarded };
inline constexpr std::array<std::string_view, 5> enumNames(AdKind) {
  return {"appOpen", "banner", "native", "interstitial", "rewarded"};
}
inline constexpr bool isFullScreen(AdKind kind) {
  return kind == AdKind::AppOpen || kind == AdKind::Interstitial || kind == AdKind::Rewarded;
}

// Where a banner view is anchored on the screen.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
inline constexpr std::array<std::string_view, 7> enumNames(AdPosition) {
  return {"Top", "Bottom", "TopLeft", "TopRight", "BottomLeft", "BottomRight", "Center"};
}

enum class AdapterState { NotReady, Ready };
inline constexpr std::array<std::string_view, 2> enumNames(AdapterState) {
  return {"NotReady", "Ready"};
}

// The application went behind another window (or lost focus) or came back.
enum class AppState { Background, Foreground };
inline constexpr std::array<std::string_view, 2> enumNames(AppState) {
  return {"Background", "Foreground"};
}

// A banner's size in density-independent pixels (160 of them to the inch).
struct AdSize {
  int width = 0;
  int height = 0;

  static constexpr AdSize mediumRectangle() { return {300, 250}; }
  // The anchored adaptive banner for a landscape screen and the given width.
  static constexpr AdSize landscapeAnchoredAdaptive(int width) {
    return {width, width >= 728 ? 90 : 50};
  }
};

// A request for an advertisement; the simulated network needs nothing more of it.
struct AdRequest {};

// Why an advertisement could not be loaded or shown.
struct AdError {
  static constexpr int kInternalError = 0;
  static constexpr int kInvalidRequest = 1;
  static constexpr int kNetworkError = 2;
  static constexpr int kNoFill = 3;
  static constexpr int kAlreadyShown = 4;  // show failures
  static constexpr int kNotReady = 5;
  static constexpr int kAnotherAdShowing = 6;

  int code = kInternalError;
  std::string message;
  std::string domain = "com.coachline.ads";

  // "Code: 3, Message: No fill., Domain: com.coachline.ads"
  std::string text() const;
  // The error for a failure code of the services file ("noFill", "network", ...).
  static AdError forFailureCode(std::string_view code);
};

// What an impression earned.
struct AdValue {
  long long valueMicros = 0;
  std::string currencyCode;
};

struct Reward {
  double amount = 0.0;
  std::string type;
};

// Which network answered a request, for logs.
struct ResponseInfo {
  std::string responseId;
  std::string adapterClassName;
  std::string adUnitId;

  std::string text() const;
};

struct AdapterStatus {
  AdapterState initializationState = AdapterState::NotReady;
  std::string description;
  int latencyMs = 0;
};

// The ads library's start: one entry per mediation adapter.
struct InitializationStatus {
  std::map<std::string, AdapterStatus> adapterStatusMap;
};

// An event of an advertisement: any number of listeners, called in the order they were added.
// A listener may add or remove listeners while it runs.
template <class... A>
class AdEvent {
 public:
  using Listener = std::function<void(A...)>;
  int add(Listener listener) {
    listeners_.emplace_back(next_, std::move(listener));
    return next_++;
  }
  void remove(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
  }
  void clear() { listeners_.clear(); }
  bool empty() const { return listeners_.empty(); }
  void invoke(A... args) const {
    auto snapshot = listeners_;
    for (auto& [id, fn] : snapshot) fn(args...);
  }

 private:
  std::vector<std::pair<int, Listener>> listeners_;
  int next_ = 1;
};

}  // namespace cl
