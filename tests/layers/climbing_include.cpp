#include "ui/kit/dialog.h"
