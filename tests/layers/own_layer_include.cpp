#include "platform/wide_string.h"
#include "resources/dialog_template.h"
