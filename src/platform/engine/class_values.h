#pragma once

#include <functional>
#include <utility>

namespace cl {

// Class-wide game values (statics of game classes). Each registers how to reset itself, and a new
// program run (every Engine) resets them all, so tests and runs never see a previous run's values.
class ClassValues {
 public:
  static void add(std::function<void()> reset);
  static void resetAll();
};

template <class T>
class ClassValue {
 public:
  explicit ClassValue(T initial = T{}) : initial_(initial), value_(std::move(initial)) {
    ClassValues::add([this] { value_ = initial_; });
  }
  ClassValue(const ClassValue&) = delete;
  ClassValue& operator=(const ClassValue&) = delete;

  ClassValue& operator=(T value) {
    value_ = std::move(value);
    return *this;
  }
  operator const T&() const { return value_; }
  T& get() { return value_; }
  const T& get() const { return value_; }
  T* operator->() { return &value_; }
  const T* operator->() const { return &value_; }

 private:
  T initial_;
  T value_;
};

}  // namespace cl
