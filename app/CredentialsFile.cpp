#include "app/CredentialsFile.h"
