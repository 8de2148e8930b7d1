// The OpenGL 3.3 core API as the engine's drawing code calls it: the standard declarations, each defined
// in GlEntryPoints.cpp to forward to libepoxy (which finds the current context's functions). libepoxy is
// mapped with the first window (GlLibrary.h), so headless runs never load it. Include this, never a GL
// loader's header, in the .cpp files that draw.
#pragma once

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
