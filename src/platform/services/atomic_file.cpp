/*
 * Replaces a file by way of a sibling with ".tmp" appended to its full name.
 */
#include "platform/services/atomic_file.h"

#include <fstream>
#include <system_error>

namespace cl {

bool writeFileAtomically(const std::filesystem::path& file, const std::string& text,
                         std::string& error) {
  std::filesystem::path tmp = file;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushed before the check, so that a full disk shows up here and the old file is left alone.
    out.flush();
    if (!out) {
      error = "cannot write " + tmp.string();
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, file, ec);
  if (ec) {
    error = "cannot replace " + file.string() + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace cl
