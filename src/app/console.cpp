/*
 * Turns lines of text into command calls and writes each outcome back as one line of JSON. execute
 * filters out blank and comment lines, run splits the rest into words, finds the first in the
 * command table and hands the others to its handler, and line() serialises the reply. serve
 * repeats this over a stream until a quit or the end of input. A handler may fail by returning a
 * failure or by throwing a std::exception; both end as an "ok":false line.
 */
#include "app/console.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <istream>
#include <ostream>
#include <system_error>

#include "platform/engine/engine.h"
#include "platform/engine/json_text.h"
#include "platform/store/settings_service.h"

namespace cl {

ConsoleReply ConsoleReply::success(Json fields) {
  ConsoleReply r;
  // Null, an array or a plain value becomes {}: line() erases a key and cuts off the opening
  // brace, which works only on an object.
  r.fields = fields.is_object() ? std::move(fields) : Json::object();
  return r;
}

ConsoleReply ConsoleReply::failure(std::string error) {
  ConsoleReply r;
  r.ok = false;
  r.error = std::move(error);
  return r;
}

std::string ConsoleReply::line() const {
  // "ok" first so that a reader can tell the outcome from the first bytes.
  Json out = Json::object();
  std::string text = "{\"ok\":";
  if (!ok) {
    out["error"] = error;
    text += "false,";
  } else {
    out = fields;
    // "ok" is already in the text, so a field of that name would appear twice.
    out.erase("ok");
    text += "true";
    if (!out.empty()) text += ",";
  }
  // With the replace handler, invalid UTF-8 becomes a replacement character; the default handler
  // would throw.
  std::string rest = out.dump(-1, ' ', false, Json::error_handler_t::replace);
  // {"a":1} gives {"ok":true,"a":1}. An empty object leaves just "}", hence the conditional comma
  // above.
  text.append(rest, 1, rest.size() - 1);  // without its opening brace
  return text;
}

Console::Console(Engine& engine, double fixedDt) : engine_(engine), fixedDt_(fixedDt) {}

void Console::addCommand(std::string name, std::string usage, Handler handler) {
  commands_[std::move(name)] = Command{std::move(usage), std::move(handler)};
}

bool Console::hasCommand(std::string_view name) const {
  return commands_.find(name) != commands_.end();
}

std::vector<std::pair<std::string, std::string>> Console::commands() const {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& [name, command] : commands_) out.emplace_back(name, command.usage);
  return out;
}

bool Console::quitRequested() const {
  return quit_ || engine_.quitRequested();
}

bool Console::split(std::string_view line, std::vector<std::string>& out, std::string& error) {
  out.clear();
  std::string current;
  bool inWord = false;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    // Other backslashes are ordinary characters, so C:\dir keeps its own. The escape works inside
    // and outside quotes.
    if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
      current += line[++i];
      inWord = true;
    } else if (c == '"') {
      // A quote does not end a word: a"b c"d is the single argument ab cd.
      quoted = !quoted;
      inWord = true;  // "" is an argument of its own, empty
    } else if (!quoted && (c == ' ' || c == '\t' || c == '\r')) {
      if (inWord) out.push_back(std::move(current));
      // A moved-from string has unspecified contents, so it is emptied before the next word.
      current.clear();
      inWord = false;
    } else {
      current += c;
      inWord = true;
    }
  }
  if (quoted) {
    error = "unterminated quote";
    return false;
  }
  if (inWord) out.push_back(std::move(current));
  return true;
}

ConsoleReply Console::run(std::string_view line) {
  std::vector<std::string> words;
  std::string error;
  if (!split(line, words, error)) return ConsoleReply::failure(error);
  if (words.empty()) return ConsoleReply::failure("empty command");
  auto it = commands_.find(words[0]);
  if (it == commands_.end())
    return ConsoleReply::failure("unknown command \"" + words[0] + "\" (try help)");
  ConsoleArgs args;
  args.command = words[0];
  args.values.assign(words.begin() + 1, words.end());
  args.usage = it->second.usage;
  try {
    return it->second.handler(args);
  } catch (const std::exception& e) {
    // A command must never take the console down with it.
    return ConsoleReply::failure(args.command + ": " + e.what());
  }
}

std::string Console::execute(std::string_view line) {
  std::size_t first = line.find_first_not_of(" \t\r");
  if (first == std::string_view::npos || line[first] == '#') return {};
  return run(line).line();
}

void Console::serve(std::istream& in, std::ostream& out) {
  std::string line;
  while (!quitRequested() && std::getline(in, line)) {
    std::string answer = execute(line);
    if (answer.empty()) continue;
    out << answer << '\n';
    out.flush();
    // No frame may run while the console waits for its next line, so what the game changed
    // goes to the writer now rather than at a frame's write-behind tick.
    SettingsService::of(engine_).store().requestSave();
  }
}

// ---- numbers ------------------------------------------------------------------------------

std::optional<Json> jsonOrText(const std::string& text, std::string& error) {
  // Checked on the raw text before parsing, so a value that is too deep is an error and does not
  // fall back to text.
  if (jsonNestingDepth(text) > kMaxJsonNesting) {
    error = "the value is nested deeper than " + std::to_string(kMaxJsonNesting) + " levels";
    return std::nullopt;
  }
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded()) return Json(text);
  return j;
}

Json floatToJson(float value) {
  // JSON has no NaN or infinity.
  if (!std::isfinite(value)) return nullptr;
  char buf[64];
  auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
  // Widening 0.1f directly would print 0.10000000149011612; reading its shortest text back as a
  // double prints 0.1.
  double shortest = 0.0;
  std::from_chars(buf, end, shortest);
  return shortest;
}

}  // namespace cl
