#include "VeskoLamp.h"
