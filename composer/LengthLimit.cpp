#include "composer/LengthLimit.h"
