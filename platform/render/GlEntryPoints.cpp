// The GL functions the engine calls (Gl.h), each forwarding to libepoxy, mapped on first use. libepoxy
// keeps one pointer per function, which it sets to the current context's function on that function's
// first call; each entry point calls through that pointer.
#include "platform/library/EntryPoint.h"
#include "platform/render/Gl.h"
#include "platform/render/GlLibrary.h"

namespace platform {

// The function-local static gives the whole process one library object, built on the first call,
// so a GL call made from another file's static initialiser does not depend on initialisation
// order. It is handed out by reference because the window that opens the library and the entry
// points that look symbols up in it have to work on the same object; a copy would separate the
// two.
LazyLibrary& GlLibrary() {
    // The name carries the ABI suffix .0, which is the name a runtime install provides; the plain
    // .so link usually comes only with development packages.
    static LazyLibrary library("libepoxy.so.0");
    return library;
}

// The function pointer is looked up once, but the version is asked for on each call, so the answer
// follows the context that is current at that moment. A context has to be current when the library
// is present, because libepoxy reads the version from the driver. A 4.6 context gives 46, so
// versions can be compared as plain integers.
int GlVersion() {
    // In libepoxy this is an ordinary exported function, unlike the GL entries below, whose
    // symbols are pointer variables; it is therefore resolved as a function pointer and called
    // with no extra dereference. The static keeps the outcome of the first lookup, a null one
    // included, so the library should be opened before the first call here.
    static const auto version = detail::ResolveEntry<int (*)()>(GlLibrary(), "epoxy_gl_version");
    // 0 is lower than any real version, so a caller that tests for a minimum version treats a
    // library that did not load as too old.
    return version ? version() : 0;
}

}  // namespace platform

// Defines one GL function under its standard name. Its type comes from the declaration in Gl.h, so
// a parameter list that differs from the header does not compile; the order in args is not checked
// where types agree, as with two GLenum values. The symbol epoxy_<name> is a variable holding a
// function pointer, hence Fn* and the double step in the call. Only the variable's address is
// cached: libepoxy replaces its content on the first call, and a cached copy of the content would
// keep going through the resolver. Without the symbol, the call ends in FailedCall for the return
// type.
#define LIMBER_GL_ENTRY(name, params, args)                                                         \
    extern "C" platform::detail::ReturnOf<decltype(&::name)>::type APIENTRY name params {           \
        using Fn = decltype(&::name);                                                               \
        static Fn* const dispatch = static_cast<Fn*>(platform::GlLibrary().Symbol("epoxy_" #name)); \
        if (!dispatch) return platform::detail::FailedCall<platform::detail::ReturnOf<Fn>::type>(); \
        return (*dispatch)args;                                                                     \
    }

// clang-format off
LIMBER_GL_ENTRY(glActiveTexture, (GLenum texture), (texture))
LIMBER_GL_ENTRY(glAttachShader, (GLuint program, GLuint shader), (program, shader))
LIMBER_GL_ENTRY(glBindBuffer, (GLenum target, GLuint buffer), (target, buffer))
LIMBER_GL_ENTRY(glBindFramebuffer, (GLenum target, GLuint framebuffer), (target, framebuffer))
LIMBER_GL_ENTRY(glBindRenderbuffer, (GLenum target, GLuint renderbuffer), (target, renderbuffer))
LIMBER_GL_ENTRY(glBindTexture, (GLenum target, GLuint texture), (target, texture))
LIMBER_GL_ENTRY(glBindVertexArray, (GLuint array), (array))
LIMBER_GL_ENTRY(glBlendFunc, (GLenum sfactor, GLenum dfactor), (sfactor, dfactor))
LIMBER_GL_ENTRY(glBlendFuncSeparate, (GLenum sfactorRGB, GLenum dfactorRGB, GLenum sfactorAlpha, GLenum dfactorAlpha),
                (sfactorRGB, dfactorRGB, sfactorAlpha, dfactorAlpha))
LIMBER_GL_ENTRY(glBufferData, (GLenum target, GLsizeiptr size, const void* data, GLenum usage),
                (target, size, data, usage))
LIMBER_GL_ENTRY(glCheckFramebufferStatus, (GLenum target), (target))
LIMBER_GL_ENTRY(glClear, (GLbitfield mask), (mask))
LIMBER_GL_ENTRY(glClearColor, (GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha), (red, green, blue, alpha))
LIMBER_GL_ENTRY(glCompileShader, (GLuint shader), (shader))
LIMBER_GL_ENTRY(glCreateProgram, (void), ())
LIMBER_GL_ENTRY(glCreateShader, (GLenum type), (type))
LIMBER_GL_ENTRY(glDeleteFramebuffers, (GLsizei n, const GLuint* framebuffers), (n, framebuffers))
LIMBER_GL_ENTRY(glDeleteProgram, (GLuint program), (program))
LIMBER_GL_ENTRY(glDeleteRenderbuffers, (GLsizei n, const GLuint* renderbuffers), (n, renderbuffers))
LIMBER_GL_ENTRY(glDeleteShader, (GLuint shader), (shader))
LIMBER_GL_ENTRY(glDeleteTextures, (GLsizei n, const GLuint* textures), (n, textures))
LIMBER_GL_ENTRY(glDepthFunc, (GLenum func), (func))
LIMBER_GL_ENTRY(glDepthMask, (GLboolean flag), (flag))
LIMBER_GL_ENTRY(glDisable, (GLenum cap), (cap))
LIMBER_GL_ENTRY(glDrawArrays, (GLenum mode, GLint first, GLsizei count), (mode, first, count))
LIMBER_GL_ENTRY(glDrawElements, (GLenum mode, GLsizei count, GLenum type, const void* indices),
                (mode, count, type, indices))
LIMBER_GL_ENTRY(glEnable, (GLenum cap), (cap))
LIMBER_GL_ENTRY(glEnableVertexAttribArray, (GLuint index), (index))
LIMBER_GL_ENTRY(glFramebufferRenderbuffer,
                (GLenum target, GLenum attachment, GLenum renderbuffertarget, GLuint renderbuffer),
                (target, attachment, renderbuffertarget, renderbuffer))
LIMBER_GL_ENTRY(glFramebufferTexture2D,
                (GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level),
                (target, attachment, textarget, texture, level))
LIMBER_GL_ENTRY(glGenBuffers, (GLsizei n, GLuint* buffers), (n, buffers))
LIMBER_GL_ENTRY(glGenFramebuffers, (GLsizei n, GLuint* framebuffers), (n, framebuffers))
LIMBER_GL_ENTRY(glGenRenderbuffers, (GLsizei n, GLuint* renderbuffers), (n, renderbuffers))
LIMBER_GL_ENTRY(glGenTextures, (GLsizei n, GLuint* textures), (n, textures))
LIMBER_GL_ENTRY(glGenVertexArrays, (GLsizei n, GLuint* arrays), (n, arrays))
LIMBER_GL_ENTRY(glGetIntegerv, (GLenum pname, GLint* data), (pname, data))
LIMBER_GL_ENTRY(glGetProgramInfoLog, (GLuint program, GLsizei bufSize, GLsizei* length, GLchar* infoLog),
                (program, bufSize, length, infoLog))
LIMBER_GL_ENTRY(glGetProgramiv, (GLuint program, GLenum pname, GLint* params), (program, pname, params))
LIMBER_GL_ENTRY(glGetShaderInfoLog, (GLuint shader, GLsizei bufSize, GLsizei* length, GLchar* infoLog),
                (shader, bufSize, length, infoLog))
LIMBER_GL_ENTRY(glGetShaderiv, (GLuint shader, GLenum pname, GLint* params), (shader, pname, params))
LIMBER_GL_ENTRY(glGetString, (GLenum name), (name))
LIMBER_GL_ENTRY(glGetTexImage, (GLenum target, GLint level, GLenum format, GLenum type, void* pixels),
                (target, level, format, type, pixels))
LIMBER_GL_ENTRY(glGetUniformLocation, (GLuint program, const GLchar* name), (program, name))
LIMBER_GL_ENTRY(glLinkProgram, (GLuint program), (program))
LIMBER_GL_ENTRY(glPixelStorei, (GLenum pname, GLint param), (pname, param))
LIMBER_GL_ENTRY(glReadPixels,
                (GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* pixels),
                (x, y, width, height, format, type, pixels))
LIMBER_GL_ENTRY(glRenderbufferStorage, (GLenum target, GLenum internalformat, GLsizei width, GLsizei height),
                (target, internalformat, width, height))
LIMBER_GL_ENTRY(glScissor, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height))
LIMBER_GL_ENTRY(glShaderSource, (GLuint shader, GLsizei count, const GLchar* const* string, const GLint* length),
                (shader, count, string, length))
LIMBER_GL_ENTRY(glTexImage2D,
                (GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height, GLint border,
                 GLenum format, GLenum type, const void* pixels),
                (target, level, internalformat, width, height, border, format, type, pixels))
LIMBER_GL_ENTRY(glTexParameteri, (GLenum target, GLenum pname, GLint param), (target, pname, param))
LIMBER_GL_ENTRY(glUniform1i, (GLint location, GLint v0), (location, v0))
LIMBER_GL_ENTRY(glUniform3f, (GLint location, GLfloat v0, GLfloat v1, GLfloat v2), (location, v0, v1, v2))
LIMBER_GL_ENTRY(glUniform4f, (GLint location, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3),
                (location, v0, v1, v2, v3))
LIMBER_GL_ENTRY(glUniformMatrix3fv, (GLint location, GLsizei count, GLboolean transpose, const GLfloat* value),
                (location, count, transpose, value))
LIMBER_GL_ENTRY(glUniformMatrix4fv, (GLint location, GLsizei count, GLboolean transpose, const GLfloat* value),
                (location, count, transpose, value))
LIMBER_GL_ENTRY(glUseProgram, (GLuint program), (program))
LIMBER_GL_ENTRY(glVertexAttribPointer,
                (GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride, const void* pointer),
                (index, size, type, normalized, stride, pointer))
LIMBER_GL_ENTRY(glViewport, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height))
// clang-format on
