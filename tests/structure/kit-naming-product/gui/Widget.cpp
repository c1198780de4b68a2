// A kit source that reaches into a product: the guard must refuse it.
#include "plugins/zuv/Processor.h"
