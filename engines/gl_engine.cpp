// gl_engine.cpp: "kovgl11n.dll", the OpenGL engine. Init makes a hidden window and an OpenGL 4.5
// core context on it whose program and glyph texture every window's context shares; each
// attached window gets a context of its own (depth and double buffering). The drawing may change
// between paints under this engine, so every paint builds its scene afresh.
#include <windows.h>

#include "device_pixels.h"
#include "engine_exports.h"
#include "engine_record.h"
#include "gdi_styles.h"
#include "gl_api.h"
#include "glyph_atlas.h"
#include "kovec.h"
#include "scene.h"
#include "shader_sources.h"
#include "view_constants.h"

namespace eng {
namespace {

constexpr uint32_t kTag = 0x314C4756u;  // "VGL1"

// The record must start zeroed: startContext can stop after any step, and releaseContext tells
// what was made by testing the handles and names against null or 0.
struct GlContext {
    int32_t size;
    uint32_t tag;
    void* engineData;  // the caller's value, kept for the life of the engine
    int32_t flags;
    HWND helper;  // hidden window that holds the shared context
    HDC helperDC;
    HGLRC shared;  // owns the program and the glyph texture
    GlApi gl;
    GLuint program;
    GLuint glyphTexture;
    // Kept beside the shared texture rather than per window, so one upload serves every window
    // until the atlas changes again.
    uint32_t glyphVersion;  // the atlas version last uploaded
    StyleMasks masks;
    GlyphAtlas atlas;
};

struct GlWindow {
    int32_t size;
    uint32_t tag;
    HWND window;
    HDC dc;  // the window's device context, kept while attached
    HGLRC rc;
    // Vertex arrays, like the framebuffer below, belong to this window's context alone and are not
    // shared, so releasing them needs `rc` current. Each name stays 0 until made, which
    // releaseWindow relies on.
    GLuint vertexArray, vertexBuffer, indexBuffer, constants, underlay;
    GLuint framebuffer, colorBuffer, depthBuffer;  // off-screen target for realizing
    // Size of the off-screen target as last made; useFramebuffer compares against it to decide
    // whether the target can be reused.
    int32_t targetWidth, targetHeight;
    Scene scene;
    Scene underlayScene;
    // Scratch lists kept between paints: `joined` holds the single index list drawScene uploads,
    // `pixels` the rows renderInto reads back.
    KernelArray<uint32_t> joined;
    KernelArray<uint32_t> pixels;
};

// Makes a context current for the length of a call and puts back what was current before.
class CurrentContext {
  public:
    // The initializers run before wglMakeCurrent, so they capture the caller's own context.
    // Callers must test made() before any OpenGL call, or the call would reach the wrong context
    // or none.
    CurrentContext(HDC dc, HGLRC rc) : oldDC_(wglGetCurrentDC()), oldRC_(wglGetCurrentContext()) {
        made_ = wglMakeCurrent(dc, rc) != 0;
    }
    // If nothing was current before, both values are null and this simply leaves no context
    // current. It runs on every way out of the scope, including early returns.
    ~CurrentContext() { wglMakeCurrent(oldDC_, oldRC_); }
    bool made() const { return made_; }

  private:
    HDC oldDC_;
    HGLRC oldRC_;
    bool made_;
};

bool choosePixelFormat(HDC dc) {
    int current = GetPixelFormat(dc);
    PIXELFORMATDESCRIPTOR wanted;
    ZeroMemory(&wanted, sizeof wanted);
    wanted.nSize = sizeof wanted;
    wanted.nVersion = 1;
    wanted.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    wanted.iPixelType = PFD_TYPE_RGBA;
    wanted.cColorBits = 32;
    wanted.cAlphaBits = 8;
    wanted.cDepthBits = 24;
    wanted.cStencilBits = 8;  // the clip and the fill rule's counts
    wanted.iLayerType = PFD_MAIN_PLANE;
    if (current != 0) {
        // A window's pixel format is set once for its life; one that can show OpenGL serves.
        PIXELFORMATDESCRIPTOR had;
        // An existing format without OpenGL support falls through to the attempt below, which then
        // decides the result.
        if (DescribePixelFormat(dc, current, sizeof had, &had) != 0 &&
            (had.dwFlags & PFD_SUPPORT_OPENGL))
            return true;
    }
    int format = ChoosePixelFormat(dc, &wanted);
    return format != 0 && SetPixelFormat(dc, format, &wanted) != 0;
}

// Needs gl.load() to have succeeded first, since the creating function is itself a loaded pointer.
// `share` is null for the first context and c.shared for each window's, which lets the windows use
// the one program and glyph texture. The list is name and value pairs ended by 0.
HGLRC createCoreContext(GlContext& c, HDC dc, HGLRC share) {
    const int attributes[] = {WGL_CONTEXT_MAJOR_VERSION_ARB,
                              4,
                              WGL_CONTEXT_MINOR_VERSION_ARB,
                              5,
                              WGL_CONTEXT_PROFILE_MASK_ARB,
                              WGL_CONTEXT_CORE_PROFILE_BIT_ARB,
                              0};
    return c.gl.wglCreateContextAttribsARB(dc, share, attributes);
}

// Returns 0 on any failure and leaves no shader object behind, so linkProgram needs only a test
// against 0.
GLuint compile(const GlApi& gl, GLenum type, const char* source) {
    GLuint shader = gl.glCreateShader(type);
    if (shader == 0) return 0;
    gl.glShaderSource(shader, 1, &source, nullptr);
    gl.glCompileShader(shader);
    GLint compiled = 0;
    gl.glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        gl.glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint linkProgram(const GlApi& gl) {
    GLuint vertex = compile(gl, GL_VERTEX_SHADER, kGlslVertex);
    GLuint fragment = compile(gl, GL_FRAGMENT_SHADER, kGlslFragment);
    // One failed shader is enough to skip linking; the shader that did compile is still deleted at
    // the end.
    GLuint program = vertex != 0 && fragment != 0 ? gl.glCreateProgram() : 0;
    if (program != 0) {
        gl.glAttachShader(program, vertex);
        gl.glAttachShader(program, fragment);
        gl.glLinkProgram(program);
        GLint linked = 0;
        gl.glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (!linked) {
            gl.glDeleteProgram(program);
            program = 0;
        }
    }
    // A deleted shader that is still attached lives on until its program goes, so this is right
    // after a good link as well as a failed one.
    if (vertex != 0) gl.glDeleteShader(vertex);
    if (fragment != 0) gl.glDeleteShader(fragment);
    return program;
}

// Acts on whatever texture is bound to the active unit, so the caller binds first. The textures
// here have only level 0; the default minifying filter expects mipmaps and would leave them
// incomplete, so GL_NEAREST is needed as well as wanted.
void setTextureFilters() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void releaseContext(GlContext* c) {
    if (c->shared != nullptr) {
        {
            // The inner block ends before wglDeleteContext, so the earlier context is back in
            // place and `shared` is no longer current when it is deleted. The program and texture
            // must go first, while their context can still be used. The device context and the
            // window follow, in the reverse order of their making.
            CurrentContext current(c->helperDC, c->shared);
            if (current.made()) {
                if (c->program != 0) c->gl.glDeleteProgram(c->program);
                if (c->glyphTexture != 0) glDeleteTextures(1, &c->glyphTexture);
            }
        }
        wglDeleteContext(c->shared);
    }
    if (c->helperDC != nullptr) ReleaseDC(c->helper, c->helperDC);
    if (c->helper != nullptr) DestroyWindow(c->helper);
    c->atlas.release();
    // Cleared before the memory is given back, so the record no longer carries the engine's mark.
    c->tag = 0;
    releaseRecord(c);
}

// Everything Init makes, in order; false leaves the parts made so far for releaseContext.
bool startContext(GlContext& c) {
    // A plain hidden window of a system class: no class of ours to register or unregister.
    c.helper = CreateWindowExA(0, "STATIC", "kovgl11n", WS_POPUP, 0, 0, 16, 16, nullptr, nullptr,
                               nullptr, nullptr);
    // Each early return leaves the unmade fields at zero, which is what lets releaseContext clean
    // up from any point.
    if (c.helper == nullptr) return false;
    c.helperDC = GetDC(c.helper);
    if (c.helperDC == nullptr || !choosePixelFormat(c.helperDC)) return false;
    // The extension that makes a 4.5 core context is reached through a plain context first.
    HGLRC plain = wglCreateContext(c.helperDC);
    if (plain == nullptr) return false;
    bool loaded;
    {
        // Extension functions can be looked up on Windows only while a context is current, hence
        // this scope. It closes before the plain context is deleted below.
        CurrentContext current(c.helperDC, plain);
        loaded = current.made() && c.gl.load();
    }
    if (loaded) c.shared = createCoreContext(c, c.helperDC, nullptr);
    // The plain context goes whether or not loading worked; from here on only `shared` is used.
    wglDeleteContext(plain);
    if (c.shared == nullptr) return false;
    CurrentContext current(c.helperDC, c.shared);
    // Loaded a second time because function pointers obtained under one context are not guaranteed
    // to hold for another, and the first set came from the plain context.
    if (!current.made() || !c.gl.load()) return false;
    c.program = linkProgram(c.gl);
    if (c.program == 0) return false;
    glGenTextures(1, &c.glyphTexture);
    glBindTexture(GL_TEXTURE_2D, c.glyphTexture);
    // Storage is made once at the atlas's greatest size, one byte a texel and with no contents.
    // render later fills in only the rows in use, so a growing atlas never needs a new texture.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, GlyphAtlas::kWidth, GlyphAtlas::kMaxHeight, 0, GL_RED,
                 GL_UNSIGNED_BYTE, nullptr);
    setTextureFilters();
    // Waits until the program and texture are complete, because other contexts will use them and
    // commands in separate contexts have no order between them.
    glFinish();
    return glGetError() == GL_NO_ERROR && readStyleMasks(c.masks);
}

// Must run with the window's context current. Zeroing the names and the size makes a second call
// harmless and makes useFramebuffer build a new target.
void releaseFramebuffer(const GlApi& gl, GlWindow& w) {
    if (w.framebuffer != 0) gl.glDeleteFramebuffers(1, &w.framebuffer);
    if (w.colorBuffer != 0) gl.glDeleteRenderbuffers(1, &w.colorBuffer);
    if (w.depthBuffer != 0) gl.glDeleteRenderbuffers(1, &w.depthBuffer);
    w.framebuffer = w.colorBuffer = w.depthBuffer = 0;
    w.targetWidth = w.targetHeight = 0;
}

void releaseWindow(GlContext* c, GlWindow* w) {
    if (w->rc != nullptr) {
        {
            CurrentContext current(w->dc, w->rc);
            // With no engine context there is no function table to delete through; the window's
            // context, device context and memory are still released below.
            if (current.made() && c != nullptr) {
                const GlApi& gl = c->gl;
                if (w->vertexArray != 0) gl.glDeleteVertexArrays(1, &w->vertexArray);
                GLuint buffers[] = {w->vertexBuffer, w->indexBuffer, w->constants};
                for (GLuint b : buffers) {
                    if (b != 0) gl.glDeleteBuffers(1, &b);
                }
                if (w->underlay != 0) glDeleteTextures(1, &w->underlay);
                releaseFramebuffer(gl, *w);
            }
        }
        wglDeleteContext(w->rc);
    }
    if (w->dc != nullptr) ReleaseDC(w->window, w->dc);
    w->scene.release();
    w->underlayScene.release();
    w->joined.release();
    w->pixels.release();
    w->tag = 0;
    releaseRecord(w);
}

bool startWindow(GlContext& c, GlWindow& w) {
    w.dc = GetDC(w.window);
    if (w.dc == nullptr || !choosePixelFormat(w.dc)) return false;
    // The pixel format has to be set before this call, because a context is made for the format of
    // its device context.
    w.rc = createCoreContext(c, w.dc, c.shared);
    if (w.rc == nullptr) return false;
    CurrentContext current(w.dc, w.rc);
    if (!current.made()) return false;
    const GlApi& gl = c.gl;
    gl.glGenVertexArrays(1, &w.vertexArray);
    gl.glGenBuffers(1, &w.vertexBuffer);
    gl.glGenBuffers(1, &w.indexBuffer);
    gl.glGenBuffers(1, &w.constants);
    glGenTextures(1, &w.underlay);
    // The vertex array records each attribute's layout together with the buffer bound at that
    // moment, and the index buffer too. So all three are bound before the attribute calls, and a
    // paint need not describe the vertices again.
    gl.glBindVertexArray(w.vertexArray);
    gl.glBindBuffer(GL_ARRAY_BUFFER, w.vertexBuffer);
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, w.indexBuffer);
    const GLsizei stride = sizeof(SceneVertex);
    // With a buffer bound, OpenGL reads the pointer argument as a byte offset into that buffer,
    // not as an address.
    auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
    gl.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(SceneVertex, pos)));
    gl.glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(SceneVertex, aux)));
    // Normalized: a colour byte of 255 reaches the shader as 1.0 and 0 as 0.0. The signed bytes of
    // the normal likewise map 127 to 1.0 and -127 to -1.0.
    gl.glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                             at(offsetof(SceneVertex, color)));
    gl.glVertexAttribPointer(3, 4, GL_BYTE, GL_TRUE, stride, at(offsetof(SceneVertex, normal)));
    gl.glVertexAttribIPointer(4, 1, GL_UNSIGNED_INT, stride, at(offsetof(SceneVertex, order)));
    gl.glVertexAttribIPointer(5, 1, GL_UNSIGNED_INT, stride, at(offsetof(SceneVertex, style)));
    gl.glVertexAttribPointer(6, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(SceneVertex, more)));
    // `more` is fed as two attributes of three floats each; the second starts 12 bytes in, after 3
    // floats of 4 bytes.
    gl.glVertexAttribPointer(7, 3, GL_FLOAT, GL_FALSE, stride,
                             at(offsetof(SceneVertex, more) + 12));
    gl.glVertexAttribPointer(8, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                             at(offsetof(SceneVertex, fill)));
    for (GLuint i = 0; i < 9; ++i) gl.glEnableVertexAttribArray(i);
    // Only the filters are set here. The underlay's size depends on the viewport, so render gives
    // it storage at each paint that needs it.
    glBindTexture(GL_TEXTURE_2D, w.underlay);
    setTextureFilters();
    return glGetError() == GL_NO_ERROR;
}

// An off-screen colour and depth target as large as the viewport's right and bottom.
bool useFramebuffer(const GlApi& gl, GlWindow& w, int32_t width, int32_t height) {
    // Repeated paints of one size reuse the target; a change in either dimension rebuilds all
    // three objects.
    if (w.framebuffer == 0 || w.targetWidth != width || w.targetHeight != height) {
        releaseFramebuffer(gl, w);
        gl.glGenFramebuffers(1, &w.framebuffer);
        gl.glGenRenderbuffers(1, &w.colorBuffer);
        gl.glGenRenderbuffers(1, &w.depthBuffer);
        gl.glBindRenderbuffer(GL_RENDERBUFFER, w.colorBuffer);
        gl.glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        gl.glBindRenderbuffer(GL_RENDERBUFFER, w.depthBuffer);
        // Depth and stencil share one packed buffer, attached below to both points at once; the
        // clip and the fills cannot work without the stencil half.
        gl.glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        gl.glBindFramebuffer(GL_FRAMEBUFFER, w.framebuffer);
        gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                     w.colorBuffer);
        gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                     w.depthBuffer);
        w.targetWidth = width;
        w.targetHeight = height;
    }
    // Bound again even when reused, since renderInto puts framebuffer 0 back after painting.
    gl.glBindFramebuffer(GL_FRAMEBUFFER, w.framebuffer);
    return gl.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void drawRange(GLenum mode, uint32_t first, uint32_t count) {
    if (count == 0) return;
    // The last argument is a byte offset into the bound index buffer: first = 30 gives 120, as
    // each index takes 4 bytes. The cast comes before the multiplication so that the product is
    // computed at pointer width.
    glDrawElements(mode, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<size_t>(first) * 4));
}

// Each batch's indices from begin[b] to end[b] of its own list.
void drawBatches(const BatchRange (&ranges)[kBatchCount], const uint32_t* begin,
                 const uint32_t* end, bool depth, int32_t polygonMode, bool everything) {
    for (int b = 0; b < kBatchCount; ++b) {
        // Without begin and end the whole batch is drawn. With them, a batch whose range starts at
        // 100, with begin 6 and end 18, draws 12 indices from 106.
        uint32_t count = end != nullptr ? end[b] - begin[b] : ranges[b].count;
        if (count == 0 || (!everything && !batchShown(b, polygonMode))) continue;
        GLenum mode = batchIsTriangles(b) ? GL_TRIANGLES : batchIsPoints(b) ? GL_POINTS : GL_LINES;
        // Markers of a drawing with depth stay in sight, as the built-in engine draws them last.
        if (depth && b == kMarkerLines) glDisable(GL_DEPTH_TEST);
        drawRange(mode, ranges[b].first + (begin != nullptr ? begin[b] : 0), count);
        if (depth && b == kMarkerLines) glEnable(GL_DEPTH_TEST);
    }
}

// Counts a fan's coverage in the stencil's low bits by the fill rule, drawing nothing.
void countCoverage(const GlApi& gl, const BatchRange& triangles, const Segment& seg) {
    // The fan's triangles may overlap and reach outside the outline, so they are only counted
    // here; the caller then paints or clips where the count is not zero. Depth and the present
    // clip are ignored, so the count depends on the outline alone.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    glStencilFunc(GL_ALWAYS, 0, 0xFF);
    if (seg.fillRule == VEC_FILL_WINDING) {
        // Front faces add one and back faces take one away. A pixel under two front triangles and
        // one back triangle ends at 1 and is inside; one under a single triangle of each kind ends
        // at 0 and is outside. Wrapping keeps a count that dips below zero from sticking there,
        // and the mask protects the clip bit.
        glStencilMask(kStencilCount);
        gl.glStencilOpSeparate(GL_FRONT, GL_KEEP, GL_KEEP, GL_INCR_WRAP);
        gl.glStencilOpSeparate(GL_BACK, GL_KEEP, GL_KEEP, GL_DECR_WRAP);
    } else {
        // Even-odd: each triangle flips the lowest bit, so a pixel covered three times ends at 1
        // and is inside, and one covered twice ends at 0.
        glStencilMask(0x01);
        glStencilOp(GL_KEEP, GL_KEEP, GL_INVERT);
    }
    drawRange(GL_TRIANGLES, triangles.first + seg.first, seg.count);
}

// A pass over the view's quad that changes only the stencil bits in `mask`.
void stencilPass(const BatchRange& triangles, const Segment& seg, GLenum func, GLint ref,
                 GLuint readMask, GLuint writeMask, GLenum op) {
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    glStencilFunc(func, ref, readMask);
    glStencilMask(writeMask);
    // Pixels that fail the test keep their value; those that pass take `op`, within writeMask
    // only. The quad is six indices, that is two triangles, starting at seg.quad.
    glStencilOp(GL_KEEP, op, op);
    drawRange(GL_TRIANGLES, triangles.first + seg.quad, 6);
}

// Back to drawing colour and depth where the clip shows.
void drawWithinClip() {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    // Both sides are masked to the clip bit, so leftover count bits cannot affect the test. The
    // write mask of 0 below keeps ordinary drawing from changing the stencil.
    glStencilFunc(GL_EQUAL, kStencilClip, kStencilClip);
    glStencilMask(0);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void combineClip(const BatchRange& triangles, const Segment& seg) {
    const GLuint count = kStencilCount, clip = kStencilClip;
    switch (seg.operation) {
        case VEC_CLIP_RESET:
            // A read mask of 0 with GL_ALWAYS touches every pixel of the quad and sets its clip
            // bit. It returns early because drawSegments counts no outline for a reset, so there
            // are no counts to clear.
            stencilPass(triangles, seg, GL_ALWAYS, clip, 0, clip, GL_REPLACE);
            return;
        case VEC_CLIP_INTERSECT:
            // Where the count is 0, outside the outline, the clip bit is replaced by 0; inside it
            // keeps what it had.
            stencilPass(triangles, seg, GL_EQUAL, 0, count, clip, GL_REPLACE);
            break;
        case VEC_CLIP_UNION:
            // The reference does two jobs. Seen through the count mask, `clip` has no bits and
            // compares as 0, so the test picks pixels with a count; the replace then writes its
            // clip bit. This holds only while the two masks do not overlap.
            stencilPass(triangles, seg, GL_NOTEQUAL, clip, count, clip, GL_REPLACE);
            break;
        case VEC_CLIP_XOR:
            // Inside the outline the clip bit flips, and outside it stays.
            stencilPass(triangles, seg, GL_NOTEQUAL, clip, count, clip, GL_INVERT);
            break;
        case VEC_CLIP_EXCLUDE:
            // The opposite of intersect: the pixels with a count lose their clip bit.
            stencilPass(triangles, seg, GL_NOTEQUAL, 0, count, clip, GL_REPLACE);
            break;
        default:  // set: nothing outside the outline, all inside
            stencilPass(triangles, seg, GL_EQUAL, 0, count, clip, GL_REPLACE);
            stencilPass(triangles, seg, GL_NOTEQUAL, clip, count, clip, GL_REPLACE);
            break;
    }
    // The counts must be back at zero before the next fill or clip, because countCoverage adds to
    // what it finds.
    stencilPass(triangles, seg, GL_ALWAYS, 0, 0, count, GL_REPLACE);
}

// The image object's pixels as a texture on unit 2; 0 when it has none.
GLuint imageTexture(const GlApi& gl, const VecHandle& h, uint32_t index) {
    const auto* image =
        static_cast<const VecImageObject*>(Ko_VecArrayGet(&h.objects, static_cast<int32_t>(index)));
    if (image == nullptr || image->type != VEC_IMAGE || image->pixels == nullptr) return 0;
    const VecImagePixels& px = *image->pixels;
    // The caller owns the returned texture and deletes it after drawing. Unit 0 is made active
    // again before returning, but the image stays bound on unit 2 for the draw.
    GLuint texture = 0;
    glGenTextures(1, &texture);
    gl.glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, texture);
    setTextureFilters();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, px.width, px.height, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                 VEC_IMAGE_BITS(image->pixels));
    gl.glActiveTexture(GL_TEXTURE0);
    return texture;
}

void drawImage(const GlApi& gl, const VecHandle& h, const BatchRange& triangles,
               const Segment& seg) {
    static const GLenum kLogic[] = {GL_COPY, GL_AND, GL_OR, GL_XOR, GL_INVERT};
    GLuint texture = imageTexture(gl, h, seg.image);
    drawWithinClip();
    // While a logic operation is on, OpenGL does no blending and combines the bits of source and
    // destination instead. The bound of 5 keeps the index inside kLogic; a value outside it draws
    // as a plain copy.
    if (seg.logic != kLogicCopy && seg.logic < 5) {
        glEnable(GL_COLOR_LOGIC_OP);
        glLogicOp(kLogic[seg.logic]);
    }
    drawRange(GL_TRIANGLES, triangles.first + seg.first, seg.count);
    // Switched off whether or not it was on, so that later segments blend again.
    glDisable(GL_COLOR_LOGIC_OP);
    if (texture != 0) glDeleteTextures(1, &texture);
}

// The segments in order: fills counted then covered, clips combined into the stencil's top
// bit, images with their texture, and every other batch where the clip shows.
void drawSegments(const GlApi& gl, const VecHandle& h, const Scene& scene,
                  const BatchRange (&ranges)[kBatchCount], bool depth, int32_t polygonMode) {
    glEnable(GL_STENCIL_TEST);
    const BatchRange& triangles = ranges[kTriangles];
    for (uint32_t i = 0; i < scene.segments.size(); ++i) {
        const Segment& seg = scene.segments[i];
        switch (seg.kind) {
            case kSegmentBatches:
                drawWithinClip();
                drawBatches(ranges, seg.begin, seg.end, depth, polygonMode, false);
                break;
            case kSegmentFill:
                // Three steps: count the fan, restore colour and depth writes, then draw the same
                // fan again as the cover. The cover needs no separate outline, since pixels
                // outside have a count of zero.
                countCoverage(gl, triangles, seg);
                drawWithinClip();
                // Inside the clip and counted; every count cleared on the way.
                glStencilFunc(GL_LESS, kStencilClip, 0xFF);
                // The test passes when the stencil value exceeds the clip bit alone. With that bit
                // at 0x80, 0x81 is painted, while 0x80 (no count) and 0x01 (clipped away) are not.
                // Replacing in all three cases writes zero to the count bits, so where triangles
                // of the fan overlap only the first paints, and a translucent fill is not blended
                // twice.
                glStencilMask(kStencilCount);
                glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
                drawRange(GL_TRIANGLES, triangles.first + seg.first, seg.count);
                // A fragment that is discarded does not update the stencil, so for a hatched fill
                // the quad clears any counts the cover left behind.
                if (seg.hatched)
                    stencilPass(triangles, seg, GL_ALWAYS, 0, 0, kStencilCount, GL_REPLACE);
                break;
            case kSegmentClip:
                if (seg.operation != VEC_CLIP_RESET) countCoverage(gl, triangles, seg);
                combineClip(triangles, seg);
                break;
            case kSegmentImage:
                drawImage(gl, h, triangles, seg);
                break;
            default:
                break;
        }
    }
    drawWithinClip();
    // The write mask limits glClear too, so it is opened again after drawWithinClip has closed it.
    glStencilMask(0xFF);
    glDisable(GL_STENCIL_TEST);
}

// False when memory for the joined index list ran out.
bool drawScene(const GlApi& gl, GlWindow& w, const VecHandle& h, const Scene& scene, bool depth,
               int32_t polygonMode, bool everything) {
    BatchRange ranges[kBatchCount];
    if (scene.empty()) return true;
    // Puts the batches' separate index lists end to end in w.joined and records in `ranges` where
    // each begins and how long it is.
    if (!joinIndices(scene, w.joined, ranges)) return false;
    // Works on the buffers render has bound. Each call replaces their whole contents, which lets
    // the underlay and the drawing go through the same pair within one paint.
    gl.glBufferData(GL_ARRAY_BUFFER,
                    static_cast<GLsizeiptr>(scene.vertices.size() * sizeof(SceneVertex)),
                    scene.vertices.data(), GL_STREAM_DRAW);
    gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                    static_cast<GLsizeiptr>(w.joined.size() * sizeof(uint32_t)), w.joined.data(),
                    GL_STREAM_DRAW);
    if (scene.segments.empty()) {
        drawBatches(ranges, nullptr, nullptr, depth, polygonMode, everything);
    } else {
        drawSegments(gl, h, scene, ranges, depth, polygonMode);
    }
    return true;
}

// Draws the drawing into the bound framebuffer, which is width x height pixels with its first
// row at the bottom. The underlay, when given, is what lay under the viewport before.
int32_t render(GlContext& c, GlWindow& w, VecHandle& h, int32_t width, int32_t height,
               const KernelArray<uint32_t>* underlay) {
    const GlApi& gl = c.gl;
    ShaderConstants constants;
    std::memcpy(constants.hatch, c.masks.hatch, sizeof constants.hatch);
    std::memcpy(constants.dash, c.masks.dash, sizeof constants.dash);
    fillViewConstants(constants, h, width, height, true);
    w.scene.clear();
    // The scene must be built before the atlas is uploaded below, because building it can add
    // glyphs. Points are asked for only in polygon mode 0.
    unsigned parts = kGeometry | kOverlay | (h.polygonMode == 0 ? kPoints : 0u);
    if (!buildScene(h, parts, constants, c.atlas, w.scene)) return VEC_ERR_FAILURE;

    const RECT& v = h.viewport;
    glViewport(0, 0, width, height);
    glEnable(GL_SCISSOR_TEST);
    // OpenGL counts rows from the bottom. With a height of 600 and a viewport from top 100 to
    // bottom 500, the box starts at row 100 and is 400 high. The scissor also confines the clears
    // to the viewport.
    glScissor(v.left, height - v.bottom, areaWidth(v), areaHeight(v));
    gl.glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
    glEnable(GL_DEPTH_CLAMP);
    // Culling must stay off: the winding rule in countCoverage needs the back faces to subtract.
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    gl.glClearDepthf(1.0f);
    glClearStencil(kStencilClip);  // unclipped
    // Clears obey the write masks, so depth and stencil are both opened first. Every pixel then
    // starts with its clip bit set and a count of zero.
    glStencilMask(0xFF);
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    gl.glUseProgram(c.program);
    gl.glBindVertexArray(w.vertexArray);
    gl.glBindBuffer(GL_ARRAY_BUFFER, w.vertexBuffer);
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, w.indexBuffer);
    gl.glBindBuffer(GL_UNIFORM_BUFFER, w.constants);
    gl.glBufferData(GL_UNIFORM_BUFFER, sizeof constants, &constants, GL_STREAM_DRAW);
    gl.glBindBufferBase(GL_UNIFORM_BUFFER, 0, w.constants);
    gl.glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, c.glyphTexture);
    // Rows are one byte a texel, hence the alignment of 1. Only the rows in use are sent, and
    // nothing is sent when the atlas is unchanged since the last upload from any window.
    if (c.glyphVersion != c.atlas.version() && c.atlas.height() > 0) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GlyphAtlas::kWidth, c.atlas.height(), GL_RED,
                        GL_UNSIGNED_BYTE, c.atlas.pixels());
        c.glyphVersion = c.atlas.version();
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    if (underlay != nullptr) {
        gl.glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, w.underlay);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, areaWidth(v), areaHeight(v), 0, GL_BGRA,
                     GL_UNSIGNED_BYTE, underlay->data());
        w.underlayScene.clear();
        if (!addUnderlay(w.underlayScene, v)) return VEC_ERR_FAILURE;
        // With the depth test off, depth is not written either, so the underlay cannot hide any of
        // the drawing. The final true bypasses the polygon mode's choice of batches.
        glDisable(GL_DEPTH_TEST);
        if (!drawScene(gl, w, h, w.underlayScene, false, 1, true)) return VEC_ERR_FAILURE;
    } else {
        COLORREF back = backgroundOf(h);
        glClearColor(GetRValue(back) / 255.0f, GetGValue(back) / 255.0f, GetBValue(back) / 255.0f,
                     1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glEnable(GL_DEPTH_TEST);
    // At equal depth the fragment drawn first stays.
    glDepthFunc(GL_LESS);
    bool drawn = drawScene(gl, w, h, w.scene, h.is3D != 0, h.polygonMode, false);
    glDisable(GL_SCISSOR_TEST);
    return drawn && glGetError() == GL_NO_ERROR ? VEC_OK : VEC_ERR_FAILURE;
}

// Renders off-screen and copies the viewport into `dc` through GDI, at the context's depth.
int32_t renderInto(GlContext& c, GlWindow& w, HDC dc, VecHandle& h, int32_t fillBackground) {
    const RECT& v = h.viewport;
    // The target reaches from 0 to the viewport's right and bottom, so the drawing's coordinates
    // serve unshifted and only the viewport's part is read back.
    int32_t width = v.right, height = v.bottom;
    if (areaWidth(v) == 0 || areaHeight(v) == 0) return VEC_OK;
    KernelArray<uint32_t> underlay;
    // What lies under the viewport is fetched before anything is drawn, and only when the
    // background is not to be filled.
    if (!fillBackground && !capturePixels(dc, v, underlay)) return VEC_ERR_FAILURE;
    CurrentContext current(w.dc, w.rc);
    if (!current.made() || !useFramebuffer(c.gl, w, width, height)) return VEC_ERR_FAILURE;
    int32_t status = render(c, w, h, width, height, fillBackground ? nullptr : &underlay);
    if (status == VEC_OK) {
        int32_t rows = areaHeight(v), columns = areaWidth(v);
        if (!w.pixels.resize(static_cast<uint32_t>(rows * columns))) status = VEC_ERR_FAILURE;
        if (status == VEC_OK) {
            glPixelStorei(GL_PACK_ALIGNMENT, 4);
            // The same flip as for the scissor: the viewport's bottom edge is the first row read.
            glReadPixels(v.left, height - v.bottom, columns, rows, GL_BGRA, GL_UNSIGNED_BYTE,
                         w.pixels.data());
            // OpenGL's rows run bottom-up, GDI's top-down.
            for (int32_t top = 0, bottom = rows - 1; top < bottom; ++top, --bottom) {
                // Rows swap in pairs from the outside in: of 5 rows, 0 goes with 4 and 1 with 3,
                // and row 2 stays. An odd count needs no special case.
                uint32_t* a = w.pixels.data() + top * columns;
                uint32_t* b = w.pixels.data() + bottom * columns;
                for (int32_t x = 0; x < columns; ++x) {
                    uint32_t t = a[x];
                    a[x] = b[x];
                    b[x] = t;
                }
            }
            if (!showPixels(dc, v, w.pixels.data(), columns)) status = VEC_ERR_FAILURE;
        }
    }
    c.gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return status;
}

// Renders into the window's own back buffer and swaps it to the screen.
int32_t renderToWindow(GlContext& c, GlWindow& w, VecHandle& h, int32_t fillBackground) {
    RECT client;
    if (!GetClientRect(w.window, &client)) return VEC_ERR_FAILURE;
    const RECT& v = h.viewport;
    // An empty viewport or client area, as in a minimized window, is a success with nothing to
    // draw.
    if (areaWidth(v) == 0 || areaHeight(v) == 0 || client.right <= 0 || client.bottom <= 0)
        return VEC_OK;
    KernelArray<uint32_t> underlay;
    if (!fillBackground && !capturePixels(w.dc, v, underlay)) return VEC_ERR_FAILURE;
    CurrentContext current(w.dc, w.rc);
    if (!current.made()) return VEC_ERR_FAILURE;
    // renderInto uses this same context and can return early with its own target bound, so the
    // window's framebuffer is chosen explicitly.
    c.gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    int32_t status =
        render(c, w, h, client.right, client.bottom, fillBackground ? nullptr : &underlay);
    // The swap happens only after a successful render, so a failed paint leaves the screen as it
    // was.
    if (status == VEC_OK && !SwapBuffers(w.dc)) status = VEC_ERR_FAILURE;
    return status;
}

// What the exports need of this engine (engine_exports.h).
struct GlEngine {
    using Context = GlContext;
    using Window = GlWindow;
    // The eng:: prefix is needed here and in the functions below: inside the struct the bare name
    // would find the member itself, and each forwarder would call itself.
    static constexpr uint32_t kTag = eng::kTag;
    static bool startContext(Context& c) { return eng::startContext(c); }
    static void releaseContext(Context* c) { eng::releaseContext(c); }
    static bool startWindow(Context& c, Window& w, VecHandle&) { return eng::startWindow(c, w); }
    static void releaseWindow(Context* c, Window* w) { eng::releaseWindow(c, w); }
    static int32_t renderToWindow(Context& c, Window& w, VecHandle& h, int32_t fillBackground) {
        return eng::renderToWindow(c, w, h, fillBackground);
    }
    static int32_t renderInto(Context& c, Window& w, HDC dc, VecHandle& h, int32_t fillBackground) {
        return eng::renderInto(c, w, dc, h, fillBackground);
    }
};

}  // namespace
}  // namespace eng

// Stands outside the namespaces and hands the engine over as one type, so the export code reaches
// it only through GlEngine's members.
KOVEC_ENGINE_EXPORTS(eng::GlEngine)
