#include "screens/login_screen.h"
