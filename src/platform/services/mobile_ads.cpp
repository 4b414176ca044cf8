/*
 * Keeps the state that the advertisements share and a queue of delayed calls. later() files a
 * function under its due time and onAnimate() runs those that have come due. Due times and now()
 * both rest on the engine's real time, so a manual clock moves them together.
 */
#include "platform/services/mobile_ads.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/enum_names.h"
#include "platform/services/consent_information.h"
#include "platform/services/services_environment.h"

namespace cl {

namespace {
// The start answers after this much real time, as a library that contacts its servers does.
constexpr double kInitSeconds = 0.25;
}  // namespace

MobileAds::MobileAds(Engine& engine)
    : engine_(engine), network_(ServicesEnvironment::of(engine)), start_(Clock::now()) {}

MobileAds::~MobileAds() = default;

MobileAds& MobileAds::of(Engine& engine) {
  return engine.subsystemOrAdd<MobileAds>(engine);
}

std::string MobileAds::testAdUnitId(AdKind kind) {
  return "coachline-test/" + std::string(enumName(kind));
}

void MobileAds::initialize(std::function<void(const InitializationStatus*)> done) {
  later(initialized_ ? 0.0 : kInitSeconds, [this, done = std::move(done)] {
    // Checked again when the call runs, because another start may have succeeded meanwhile. A
    // failure leaves initialized_ false, so a later call tries anew.
    if (!initialized_ && !network_.initSucceeds()) {
      if (done) done(nullptr);
      return;
    }
    initialized_ = true;
    InitializationStatus status;
    status.adapterStatusMap["com.coachline.ads.SimulatedNetworkAdapter"] = {AdapterState::Ready,
                                                                            "Simulated network", 0};
    // The status is a local, so the pointer is good only during the callback.
    if (done) done(&status);
  });
}

MobileAds::Clock::time_point MobileAds::now() const {
  // The system clock is read once, at construction; changing it during the run does not shift
  // expiry times.
  return start_ +
         std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(realNow()));
}

double MobileAds::realNow() const {
  return engine_.time().realtimeSinceStartup;
}

void MobileAds::later(double seconds, std::function<void()> fn) {
  // A negative delay counts as zero, and order_ keeps calls with equal due times in the order they
  // were made.
  pending_.push_back({realNow() + std::max(seconds, 0.0), order_++, std::move(fn)});
}

bool MobileAds::mayRequest(AdKind kind, std::string& why) const {
  if (ConsentInformation::of(engine_).canRequestAds()) return true;
  why = "no " + std::string(enumName(kind)) +
        " advertisement is requested before the player's consent is settled";
  return false;
}

void MobileAds::record(AdKind unit, std::string_view event) {
  records_.push_back({unit, std::string(event)});
}

void MobileAds::onAnimate() {
  if (pending_.empty()) return;
  const double now = realNow();
  // What is due, in the order it was asked for; what it asks for waits for a later pass.
  std::vector<Pending> due;
  // At time 2.0, entries due at 1.5, 3.0 and 2.0 split into 3.0, which stays, and the other two,
  // which run.
  auto split = std::stable_partition(pending_.begin(), pending_.end(),
                                     [now](const Pending& p) { return p.due > now; });
  due.assign(std::make_move_iterator(split), std::make_move_iterator(pending_.end()));
  pending_.erase(split, pending_.end());
  std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  // These have already left pending_, since a callback may call later() and so make that vector
  // reallocate.
  for (Pending& p : due) p.fn();
}

void MobileAds::onFocus(bool focused) {
  AppState state = focused ? AppState::Foreground : AppState::Background;
  // The state is captured per change, so losing and regaining focus before the next pass still
  // raises both events in order.
  later(0.0, [this, state] { appStateChanged.invoke(state); });
}

}  // namespace cl
