#include "platform/DesktopPlatform.h"
