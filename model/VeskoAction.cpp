#include "VeskoAction.h"
