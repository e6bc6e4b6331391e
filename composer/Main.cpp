#include "composer/Main.h"
