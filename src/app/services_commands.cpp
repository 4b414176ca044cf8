/*
 * Answers the `services` command: with no words it prints the whole service environment, otherwise
 * the first word picks a handler from a table. The handler gets the full word list, so a[0] is its
 * own name and its arguments start at a[1]. Most handlers only read what the services recorded;
 * set changes the environment, and wait runs frames until pending work is done.
 */
#include "app/services_commands.h"

#include <chrono>
#include <functional>
#include <map>
#include <thread>

#include "app/console.h"
#include "platform/engine/engine.h"
#include "platform/engine/enum_names.h"
#include "platform/engine/wait_notes.h"
#include "platform/packages/webview/ui_thread.h"
#include "platform/services/application_services.h"
#include "platform/services/mobile_ads.h"
#include "platform/services/os_bridge.h"
#include "platform/services/remote_config.h"
#include "platform/services/services_environment.h"

namespace cl {
namespace {

using Args = ConsoleArgs;
using Reply = ConsoleReply;
using Subcommand = std::function<Reply(Engine&, const Args&)>;

// Parsing and storing share one error text, so whichever refuses gives the reason. The value in
// the reply is read back from the environment after the change.
Reply setValue(Engine& engine, const Args& a) {
  if (a.size() != 3) return a.usageError();
  ServicesEnvironment& env = ServicesEnvironment::of(engine);
  std::string error;
  auto value = jsonOrText(a[2], error);
  if (!value || !env.set(a[1], *value, error)) return Reply::failure(error);
  return Reply::success({{"path", a[1]}, {"value", *env.get(a[1])}});
}

Reply urls(Engine& engine, const Args& a) {
  if (a.size() != 1) return a.usageError();
  return Reply::success({{"urls", ApplicationServices::of(engine).openedUrls()}});
}

Reply toasts(Engine& engine, const Args& a) {
  if (a.size() != 1) return a.usageError();
  Json list = Json::array();
  // Without a bridge the list stays empty and the command still succeeds.
  if (OsBridge* bridge = engine.subsystem<OsBridge>())
    for (const OsBridge::Toast& t : bridge->toasts()) list.push_back(t.text);
  return Reply::success({{"toasts", std::move(list)}});
}

Reply ads(Engine& engine, const Args& a) {
  if (a.size() != 1) return a.usageError();
  Json list = Json::array();
  if (MobileAds* library = engine.subsystem<MobileAds>())
    for (const MobileAds::Record& r : library->records())
      list.push_back({{"unit", enumName(r.unit)}, {"event", r.event}});
  return Reply::success({{"ads", std::move(list)}});
}

Reply remote(Engine& engine, const Args& a) {
  if (a.size() != 1) return a.usageError();
  RemoteConfig& config = RemoteConfig::of(engine);
  ConfigInfo info = config.info();
  // A fetch time of 0 is answered as null, so that a reader does not take it for a date.
  return Reply::success(
      {{"remote",
        {{"lastFetchStatus", enumName(info.lastFetchStatus)},
         {"fetchTime", info.fetchTimeMs ? Json(formatFetchTime(info.fetchTimeMs)) : Json()},
         {"active", config.activeDocument()}}}});
}

// Runs frames that move no time until every service task asked for so far has been answered
// and its continuation has run (the services chain, fetches), waiting real time for the
// clients' workers.
Reply wait(Engine& engine, const Args& a) {
  double max = 0.0;
  // A limit of 0 is allowed: it succeeds if nothing is pending and otherwise gives up almost at
  // once.
  if (a.size() != 2 || !parseNumber(a[1], max) || max < 0.0) return a.usageError();
  using Clock = std::chrono::steady_clock;
  // A steady clock, so that a change of the system's time cannot stretch or cut the limit.
  const auto start = Clock::now();
  auto waited = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
  // Work handed to the main thread, and the tasks of the platform's UI thread (the web view).
  auto busy = [&engine] {
    // Without a UI thread subsystem only the main thread's work counts.
    UiThread* ui = engine.subsystem<UiThread>();
    return !engine.mainThread().idle() || (ui && !ui->idle());
  };
  // Pending work is tested before the limit, so work finished by the last frame counts as success
  // even if that frame ran past the limit.
  while (busy()) {
    if (waited() > max) {
      std::string why;
      for (const std::string& note : WaitNotes::of(engine).notes()) why += "; " + note;
      return Reply::failure("timed out after " + formatNumber(max) +
                            " s with service work still running" + why);
    }
    // The sleep gives the workers real time; the frame then lets their answers be handled while
    // game time stands still.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    engine.runFrames(1, 0.0);
  }
  return Reply::success({{"waited", waited()}});
}

// Built on the first call and shared afterwards. A new entry also needs its words in the usage
// text of addServicesCommands.
const std::map<std::string, Subcommand, std::less<>>& subcommands() {
  static const std::map<std::string, Subcommand, std::less<>> table = {
      {"set", setValue}, {"urls", urls},     {"toasts", toasts},
      {"ads", ads},      {"remote", remote}, {"wait", wait}};
  return table;
}

}  // namespace

// The handler holds the engine by reference, so the engine must outlive the command.
void addServicesCommands(Console& console) {
  Engine& engine = console.engine();
  console.addCommand(
      "services",
      "services | services set PATH JSON | services urls | services toasts | services ads | "
      "services remote | services wait MAXSECONDS",
      [&engine](const Args& a) {
        if (a.size() == 0)
          return Reply::success({{"services", ServicesEnvironment::of(engine).document()}});
        auto it = subcommands().find(a[0]);
        if (it == subcommands().end()) return a.usageError();
        return it->second(engine, a);
      });
}

}  // namespace cl
