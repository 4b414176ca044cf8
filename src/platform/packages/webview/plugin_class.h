#pragma once

#include <any>
#include <memory>
#include <string>
#include <string_view>

namespace cl {

// A value handed across the plugin boundary (an activity, a number, a text).
using PluginValue = std::any;

// An object of a platform plugin, called by method name. Failures come back as error text,
// never as exceptions: callers on the UI thread report them and go on.
class PluginObject {
 public:
  virtual ~PluginObject() = default;
  virtual const std::string& className() const = 0;
  virtual bool call(std::string_view method, PluginValue* result, std::string& error) = 0;
};

// A plugin class found by name: static fields and static methods.
class PluginClass {
 public:
  virtual ~PluginClass() = default;
  virtual const std::string& name() const = 0;
  virtual bool setStatic(std::string_view field, PluginValue value, std::string& error) = 0;
  virtual bool getStatic(std::string_view field, PluginValue& out, std::string& error) const = 0;
  // A static method that returns an object (getInstance and the like); none and `error` set
  // when it fails.
  virtual std::shared_ptr<PluginObject> callStaticObject(std::string_view method,
                                                         std::string& error) = 0;
};

}  // namespace cl
