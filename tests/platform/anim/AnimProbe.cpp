#include "tests/platform/anim/AnimProbe.h"

REGISTER_COMPONENT(animtest::AnimProbe, Behaviour)
