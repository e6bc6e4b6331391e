#include "contact/ContactLinks.h"
