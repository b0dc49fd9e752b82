#include "files/settings.h"

namespace files {

uint8_t language = 1;

}  // namespace files
