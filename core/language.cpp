#include "core/language.h"

namespace files {

// The default, in force until the settings file is read.
uint8_t language = 1;

}  // namespace files
