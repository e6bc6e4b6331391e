#include "push/JsonEscape.h"
