#include "app/TextEditor.h"
