#include "composer/NotificationMemo.h"
