#include "game/turnflow.h"
