// gl_api.h: the OpenGL 4.5 entry points beyond opengl32's own 1.1 set, looked up through WGL
// once a context of the engine's pixel format is current.
#ifndef KOVEC_ENGINES_GL_API_H
#define KOVEC_ENGINES_GL_API_H

#include <windows.h>

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/wglext.h>

namespace eng {

#define KOVEC_GL_FUNCTIONS(X)                                      \
    X(PFNGLCREATESHADERPROC, glCreateShader)                       \
    X(PFNGLSHADERSOURCEPROC, glShaderSource)                       \
    X(PFNGLCOMPILESHADERPROC, glCompileShader)                     \
    X(PFNGLGETSHADERIVPROC, glGetShaderiv)                         \
    X(PFNGLDELETESHADERPROC, glDeleteShader)                       \
    X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                     \
    X(PFNGLATTACHSHADERPROC, glAttachShader)                       \
    X(PFNGLLINKPROGRAMPROC, glLinkProgram)                         \
    X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                       \
    X(PFNGLUSEPROGRAMPROC, glUseProgram)                           \
    X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                     \
    X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays)                 \
    X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)                 \
    X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays)           \
    X(PFNGLGENBUFFERSPROC, glGenBuffers)                           \
    X(PFNGLBINDBUFFERPROC, glBindBuffer)                           \
    X(PFNGLBINDBUFFERBASEPROC, glBindBufferBase)                   \
    X(PFNGLBUFFERDATAPROC, glBufferData)                           \
    X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                     \
    X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)         \
    X(PFNGLVERTEXATTRIBIPOINTERPROC, glVertexAttribIPointer)       \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray) \
    X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)                 \
    X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                 \
    X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)           \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, glFramebufferRenderbuffer) \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus)   \
    X(PFNGLGENRENDERBUFFERSPROC, glGenRenderbuffers)               \
    X(PFNGLBINDRENDERBUFFERPROC, glBindRenderbuffer)               \
    X(PFNGLRENDERBUFFERSTORAGEPROC, glRenderbufferStorage)         \
    X(PFNGLDELETERENDERBUFFERSPROC, glDeleteRenderbuffers)         \
    X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                     \
    X(PFNGLCLIPCONTROLPROC, glClipControl)                         \
    X(PFNGLCLEARDEPTHFPROC, glClearDepthf)                         \
    X(PFNGLSTENCILOPSEPARATEPROC, glStencilOpSeparate)

// Call sites read like plain OpenGL with a prefix, as in gl.glUseProgram(program). After a failed
// load() some pointers can be null, so the table must not be used then.
struct GlApi {
// Each row becomes a pointer member of the same name as the function it reaches.
#define KOVEC_GL_MEMBER(type, name) type name;
    KOVEC_GL_FUNCTIONS(KOVEC_GL_MEMBER)
#undef KOVEC_GL_MEMBER
    PFNWGLCREATECONTEXTATTRIBSARBPROC wglCreateContextAttribsARB;

    // Looks every entry up in the current context; false when one is missing.
    bool load();
};

}  // namespace eng

#endif
