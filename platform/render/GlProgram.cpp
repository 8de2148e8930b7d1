/*
 * Builds a GL program in one pass: both stages are compiled, then linked, and a shared ok flag
 * gathers failures, so errors in both shaders are logged by a single call.
 */
#include "platform/render/GlProgram.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/render/Gl.h"

namespace platform {
namespace {

GLuint Compile(GLenum kind, const char* source, std::string_view owner, bool& ok) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint status = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (!status) {
        // Zero-filled so that it is still a valid string if GL writes nothing; longer logs are cut
        // to 1023 characters.
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        LogError(std::string(owner) + ": shader does not compile: " + log);
        ok = false;
    }
    // A failed shader is returned too, so the caller deletes both stages the same way.
    return shader;
}

}  // namespace

unsigned BuildGlProgram(const char* vertexSource, const char* fragmentSource, std::string_view owner) {
    bool ok = true;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, owner, ok);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, owner, ok);
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // The program keeps what it needs; the shader objects can go now.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        // After a compile error the link fails as a consequence, so only a link failure of its own
        // is logged.
        if (ok) LogError(std::string(owner) + ": shader program does not link: " + log);
        ok = false;
    }
    if (!ok) {
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace platform
