#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/number_text.h"

namespace cl {

class Engine;
using Json = nlohmann::json;

// One answer of the console: {"ok":true, fields...} or {"ok":false,"error":...}.
struct ConsoleReply {
  bool ok = true;
  Json fields = Json::object();
  std::string error;

  static ConsoleReply success(Json fields = Json::object());
  static ConsoleReply failure(std::string error);
  // The answer as one line of JSON, whatever the locale and whatever bytes the texts hold.
  std::string line() const;
};

// The arguments of one command, after the command's name.
struct ConsoleArgs {
  std::string command;
  std::vector<std::string> values;
  std::string usage;

  std::size_t size() const { return values.size(); }
  const std::string& operator[](std::size_t i) const { return values[i]; }
  ConsoleReply usageError() const { return ConsoleReply::failure("usage: " + usage); }
};

// The automation console: one command per line, one JSON answer per command. Commands live in
// a table so that each part of the program can add its own without touching the parser.
class Console {
 public:
  using Handler = std::function<ConsoleReply(const ConsoleArgs& args)>;
  // A command runs at most this many frames (over four hours of game time at 60 a second), so
  // that no count can overflow or keep the console away for days.
  static constexpr int kMaxFramesPerCommand = 1000000;

  Console(Engine& engine, double fixedDt);

  // Adds a command, or replaces the one of that name.
  void addCommand(std::string name, std::string usage, Handler handler);
  bool hasCommand(std::string_view name) const;
  // Name and usage of every command, sorted by name.
  std::vector<std::pair<std::string, std::string>> commands() const;

  // Runs one line. Blank lines and lines starting with '#' are no command: the answer is empty.
  std::string execute(std::string_view line);
  ConsoleReply run(std::string_view line);
  // Answers every line of `in` on `out` until a quit or the end of the input.
  void serve(std::istream& in, std::ostream& out);

  // Splits at blanks; double quotes keep blanks inside one argument, and a backslash makes the
  // next quote or backslash literal. False, with `error` set, on an unterminated quote.
  static bool split(std::string_view line, std::vector<std::string>& out, std::string& error);

  Engine& engine() { return engine_; }
  double fixedDt() const { return fixedDt_; }
  // Set by the quit command (and when the game itself asks to quit): serve stops.
  void requestQuit() { quit_ = true; }
  bool quitRequested() const;

 private:
  struct Command {
    std::string usage;
    Handler handler;
  };
  Engine& engine_;
  double fixedDt_;
  bool quit_ = false;
  std::map<std::string, Command, std::less<>> commands_;
};

// A value typed on the console: JSON when it reads as JSON, else the text itself (so that
// `"skip"`, whose quotes the splitting took, still reads as the text skip). None, with `error`,
// for JSON nested deeper than any value holds.
std::optional<Json> jsonOrText(const std::string& text, std::string& error);
// A float as the JSON number that prints as its shortest round-trip text (1.5, 0.1).
Json floatToJson(float value);

}  // namespace cl
