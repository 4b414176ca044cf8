#pragma once

#include <cstddef>
#include <string>

namespace cl {

// Checks a TrueType font file before stb_truetype reads it, which trusts every offset and
// count in the file. What the text drawing reads is checked against the file's bounds: the
// table directory and the tables it needs, the character map for the characters drawn
// (U+0020 to U+00FF), and the outlines of their glyphs and of the glyph for missing
// characters, composite glyphs included. Only single fonts with TrueType outlines pass.
// False, with the reason in `why`, for anything else.
bool checkTrueType(const unsigned char* data, std::size_t size, std::string& why);

}  // namespace cl
