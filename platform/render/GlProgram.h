// Shader programs for the GL passes (the camera pass and screen-space overlays).
#pragma once

#include <string_view>

namespace platform {

/// Compiles and links a program from GLSL 330 core vertex and fragment sources. Returns 0 when either
/// stage fails, with the compiler's log in the error log after `owner` ("Renderer: ..."). Needs a
/// current context.
unsigned BuildGlProgram(const char* vertexSource, const char* fragmentSource, std::string_view owner);

}  // namespace platform
