#include "composer/WholeCharacterValidator.h"
