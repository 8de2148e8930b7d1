/*
 * Registers the animation tests' component types, each with its base type.
 */
#include "tests/platform/anim/AnimProbe.h"

REGISTER_COMPONENT(animtest::AnimProbe, Behaviour)
REGISTER_COMPONENT(animtest::LevelBase, Behaviour)
REGISTER_COMPONENT(animtest::Level, animtest::LevelBase)
