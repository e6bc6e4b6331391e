#include "contact/LinkLabel.h"
