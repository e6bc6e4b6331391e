#include "push/PushRequest.h"
