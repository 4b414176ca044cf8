#include "platform/packages/webview/ui_thread.h"

#include "platform/packages/webview/web_view_warmup_plugin.h"

#include <exception>
#include <string>

#include "platform/engine/engine.h"

namespace cl {

namespace {
thread_local bool tOnUiThread = false;
}

UiThread& UiThread::of(Engine& engine) {
  if (UiThread* t = engine.subsystem<UiThread>()) return *t;
  return engine.addSubsystem(std::make_unique<UiThread>(engine.log()));
}

bool UiThread::isCurrent() {
  return tOnUiThread;
}

UiThread::~UiThread() {
  stop();
}

bool UiThread::post(std::function<void()> task) {
  if (!task) return false;
  std::lock_guard lock(mutex_);
  if (stopping_) return false;
  if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
  queue_.push_back(std::move(task));
  wake_.notify_one();
  return true;
}

void UiThread::run() {
  tOnUiThread = true;
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) break;  // stopping, and nothing left to do
    auto task = std::move(queue_.front());
    queue_.pop_front();
    busy_ = true;
    lock.unlock();
    // A failing task must not take the thread (and every later task) down with it.
    try {
      task();
    } catch (const std::exception& e) {
      log_.error(std::string("UI thread: a task failed: ") + e.what());
    } catch (...) {
      log_.error("UI thread: a task failed");
    }
    lock.lock();
    busy_ = false;
    ++ran_;
    if (queue_.empty()) idle_.notify_all();
  }
  idle_.notify_all();
}

bool UiThread::idle() const {
  std::lock_guard lock(mutex_);
  return queue_.empty() && !busy_;
}

void UiThread::waitIdle() {
  if (isCurrent()) return;  // waiting on itself would never end
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void UiThread::stop() {
  std::thread worker;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    worker = std::move(thread_);
    wake_.notify_all();
  }
  if (!worker.joinable()) return;
  WebViewWarmupPlugin::releaseHeldCalls();  // a platform call that never answers
  // A task that stops its own thread leaves it to finish on its own.
  if (worker.get_id() == std::this_thread::get_id())
    worker.detach();
  else
    worker.join();
}

std::size_t UiThread::tasksRun() const {
  std::lock_guard lock(mutex_);
  return ran_;
}

}  // namespace cl
