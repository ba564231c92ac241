// The shared math types in one include.
#pragma once

#include "platform/color.h"
#include "platform/mathf.h"
#include "platform/quaternion.h"
#include "platform/vector.h"
