#pragma once

#include <nlohmann/json.hpp>

#include "platform/engine/json_fwd.h"
