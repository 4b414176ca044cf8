#pragma once

#include <filesystem>
#include <string>

namespace cl {

// Writes `text` beside `file` and renames it over the file, so that a crash leaves the old
// contents or the new ones, never a part. False with `error` when it could not.
bool writeFileAtomically(const std::filesystem::path& file, const std::string& text,
                         std::string& error);

}  // namespace cl
