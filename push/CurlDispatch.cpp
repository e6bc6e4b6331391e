#include "push/CurlDispatch.h"
