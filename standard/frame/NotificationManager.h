// A member of the frame scene with no fields and no behaviour: the app sends no notifications.
#pragma once

#include "platform/scene/Component.h"

namespace standard {

class NotificationManager : public platform::Component {
public:
    bool HasFrameHooks() const override { return false; }
};

}  // namespace standard
