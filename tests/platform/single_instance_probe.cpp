// The second process of the single-instance test: tries to take the name
// given on the command line and exits 0 when another process holds it, 3
// when it got the name itself.
#include "platform/system/system.h"

int main(int argc, char** argv)
{
    if (argc < 3) return 2;
    sys::set_single_instance_scope(argv[2]);
    return sys::single_instance_acquire(argv[1]) ? 3 : 0;
}
