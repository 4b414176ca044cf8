#pragma once

#include "platform/engine/behaviour.h"

namespace cl {

// A marker the scene data still carries on far-away props; it has nothing to do.
class lod : public Behaviour {};

}  // namespace cl
