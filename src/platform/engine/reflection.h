#pragma once

// Everything a type needs to define its `reflect` and to read or write its fields as data: the
// registry and every field codec. Headers that only declare `reflect` include type_registry.h.
#include "platform/engine/field_codecs.h"
#include "platform/engine/type_registry.h"
