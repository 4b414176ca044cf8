#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/subsystem.h"
#include "platform/services/ad_network.h"
#include "platform/services/ad_types.h"

namespace cl {

class Engine;
class FullScreenAd;

// The ads library: its start, the application's state changes, and the runtime that the
// advertisements (FullScreenAd, BannerView) share. Answers come from the simulated network
// (AdNetwork) after its latency in real time, so they stand still in no pause and move with a
// manual clock; every callback and event is raised on the frame thread.
//
// No request leaves before the player's consent is settled (ConsentInformation): one asked
// for earlier fails with an error and reaches no network. What was requested, loaded, shown,
// closed and rewarded is recorded for the console ("services ads").
class MobileAds : public Subsystem {
 public:
  SubsystemSlot slot() const override { return SubsystemSlot::Services; }
  using Clock = std::chrono::system_clock;
  struct Record {
    AdKind unit;
    std::string event;  // request, loaded, failed, shown, clicked, closed, reward, hidden
  };

  explicit MobileAds(Engine& engine);
  ~MobileAds() override;
  // The engine's library, made on first use.
  static MobileAds& of(Engine& engine);
  // The unit ids this library publishes for trying advertisements out: always filled as the
  // services file says, never paid.
  static std::string testAdUnitId(AdKind kind);

  // Starts the library; `done` receives the adapters' states, or none when the start failed
  // (the services file's "ads.init"). A later call after a success answers at once again.
  void initialize(std::function<void(const InitializationStatus*)> done);
  bool initialized() const { return initialized_; }
  // The mobile library may raise events on a thread of its own unless told otherwise; this
  // one has none, so the choice is only recorded.
  void setRaiseAdEventsOnMainThread(bool onMainThread) { eventsOnMainThread_ = onMainThread; }
  bool raisesAdEventsOnMainThread() const { return eventsOnMainThread_; }

  // The application went to the background or came back (the window lost or won the focus).
  AdEvent<AppState> appStateChanged;

  // The date and time as the advertisements see it: the start of the run plus the engine's
  // real time since (a manual clock moves it in tests and scripts).
  Clock::time_point now() const;

  // ---- for the advertisements ----
  AdNetwork& network() { return network_; }
  Engine& engine() { return engine_; }
  // Runs `fn` once `seconds` of real time have passed, on the frame thread.
  void later(double seconds, std::function<void()> fn);
  // Whether a request may go out now; when not, why (consent not settled).
  bool mayRequest(AdKind kind, std::string& why) const;
  void record(AdKind unit, std::string_view event);
  const std::vector<Record>& records() const { return records_; }
  // The full-screen advertisement on screen, if any (one at a time).
  std::shared_ptr<FullScreenAd> showing() const { return showing_.lock(); }
  void setShowing(const std::shared_ptr<FullScreenAd>& ad) { showing_ = ad; }

  void onAnimate() override;
  void onFocus(bool focused) override;

 private:
  struct Pending {
    double due;
    std::uint64_t order;
    std::function<void()> fn;
  };
  double realNow() const;

  Engine& engine_;
  AdNetwork network_;
  Clock::time_point start_;
  std::vector<Pending> pending_;
  std::uint64_t order_ = 0;
  std::vector<Record> records_;
  std::weak_ptr<FullScreenAd> showing_;
  bool initialized_ = false;
  bool eventsOnMainThread_ = false;
};

}  // namespace cl
