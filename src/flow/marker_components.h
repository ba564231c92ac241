// Components without behaviour that scenes may carry: MyDebug (a level debugging marker) and
// IncrementRenderQueue (a drawing-order marker).
#pragma once

#include "platform/component.h"

namespace airtime {

class MyDebug : public Component {};

class IncrementRenderQueue : public Component {};

}  // namespace airtime
