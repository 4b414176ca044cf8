#include "vehicle/lod.h"
