/*
 * Binds each field that Text declares to a string name, so that code working through the type
 * records can reach it; nothing is laid out or drawn here.
 */
#include "platform/ui/text.h"

#include "platform/engine/reflection.h"

namespace cl {

void Text::reflect(TypeBuilder<Text>& t) {
  t.field("text", &Text::text)
      .field("fontSize", &Text::fontSize)
      .field("alignment", &Text::alignment)
      .field("wrap", &Text::wrap)
      .field("bold", &Text::bold)
      .field("font", &Text::font)
      .field("lineSpacing", &Text::lineSpacing)
      .field("shadowColor", &Text::shadowColor)
      .field("shadowOffset", &Text::shadowOffset)
      .field("outlineColor", &Text::outlineColor)
      .field("outlineWidth", &Text::outlineWidth);
}

}  // namespace cl
