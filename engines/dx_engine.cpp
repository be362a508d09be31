// dx_engine.cpp: "kovdx11n.dll", the Direct3D 11 engine. Init compiles the shaders; each attached
// window gets a device at feature level 11_0. A drawing attached through this engine is frozen,
// so its vertex and index buffers are built once at attach and every paint only sets the view's
// constants and makes the texts and arcs, which depend on the view. Frames are rendered into a
// texture and reach the window through GDI: the platform's swap chains here present to a
// surface that the window's device context does not show.
#include <windows.h>

#include <d3d11.h>
#include <d3dcompiler.h>

#include <cstring>

#include "device_pixels.h"
#include "engine_exports.h"
#include "engine_record.h"
#include "gdi_styles.h"
#include "glyph_atlas.h"
#include "kovec.h"
#include "scene.h"
#include "shader_sources.h"
#include "view_constants.h"

namespace eng {
namespace {

// Marks both contexts and windows; each record begins with its size and this tag, which are set
// when it is created.
constexpr uint32_t kTag = 0x31584456u;  // "VDX1"

// The pixel programs, one for each kind of batch.
enum PixelProgram { kPlainPixels, kPolygonPixels, kFacePixels, kOvalPixels, kPixelPrograms };

template <class T>
void drop(T*& object) {
    if (object != nullptr) object->Release();
    object = nullptr;
}

struct DxContext {
    int32_t size;
    uint32_t tag;
    void* engineData;  // the caller's value, kept for the life of the engine
    int32_t flags;
    ID3DBlob* vertexCode;
    // The length must stay equal to kPixelPrograms, as compileAll and makeStates index it with
    // that bound.
    ID3DBlob* pixelCode[4];  // by PixelProgram
    StyleMasks masks;
    GlyphAtlas atlas;
};

// Vertex and index buffers of one scene, with where each batch lies.
struct GpuScene {
    ID3D11Buffer* vertices;
    ID3D11Buffer* indices;
    BatchRange ranges[kBatchCount];
    // The ranges are left as they are; drawScene looks at the buffers first and draws nothing
    // without them.
    void release() {
        drop(vertices);
        drop(indices);
    }
};

// A colour target and its depth buffer, of one size.
struct Target {
    ID3D11Texture2D* color;
    ID3D11RenderTargetView* colorView;
    ID3D11Texture2D* depth;
    ID3D11DepthStencilView* depthView;
    ID3D11Texture2D* staging;  // for reading the colour back, off-screen targets only
    int32_t width, height;
    void release() {
        drop(colorView);
        drop(color);
        drop(depthView);
        drop(depth);
        drop(staging);
        // A size of 0 goes with the null views, so useOffscreen builds the target anew next time.
        width = height = 0;
    }
};

struct DxWindow {
    int32_t size;
    uint32_t tag;
    HWND window;
    ID3D11Device* device;
    ID3D11DeviceContext* immediate;
    ID3D11VertexShader* vertexShader;
    ID3D11PixelShader* pixelShader[kPixelPrograms];
    ID3D11InputLayout* layout;
    ID3D11Buffer* constants;
    ID3D11BlendState* blend;
    ID3D11DepthStencilState* depthOn;
    ID3D11DepthStencilState* depthOff;
    ID3D11DepthStencilState* stencil[9];  // by StencilState
    ID3D11BlendState* noColor;            // for passes that change only the stencil
    ID3D11RasterizerState* raster;
    ID3D11SamplerState* sampler;
    ID3D11Texture2D* glyphTexture;
    ID3D11ShaderResourceView* glyphView;
    uint32_t glyphVersion;
    ID3D11Texture2D* patternTexture;  // hatch and dash masks, one texel a bit
    ID3D11ShaderResourceView* patternView;
    GpuScene drawing;  // built once at attach: the drawing is frozen meanwhile
    GpuScene points;   // the corner points of polygon mode 0, built when first needed
    bool pointsBuilt;
    Target offscreen;  // the colour and depth target every paint renders into
    // The texts and arcs of the last paint, kept while the view and the atlas stay the same.
    GpuScene overlay;
    ShaderConstants overlayView;
    VecHandle overlayHandle;
    uint32_t overlayRestarts;
    bool overlayKept;
    Scene underlayScene;
    // A drawing that holds further kinds is made whole for every paint, in segments.
    bool everyPaint;
    Scene frame;
    GpuScene frameGpu;
};

// The stencil states of segmented drawing (scene.h has the stencil's bits).
enum StencilState {
    kWithinClip,  // depth as usual, only where the clip shows
    kWithinClipNoDepth,
    kCountAlternate,    // coverage parity in the lowest bit
    kCountWinding,      // winding number in the low bits
    kCover,             // inside the clip and counted; counts cleared
    kClipWhereZero,     // the clip bit replaced where the count is 0
    kClipWhereCounted,  // ... where it is not
    kClipFlipCounted,   // the clip bit inverted where counted
    kClearCounts,
    kStencilStates
};

void releaseContext(DxContext* c) {
    drop(c->vertexCode);
    for (ID3DBlob*& code : c->pixelCode) drop(code);
    c->atlas.release();
    // The tag is cleared before the memory is given back, so the record stops passing for a live
    // context.
    c->tag = 0;
    releaseRecord(c);
}

bool compile(const char* entry, const char* profile, const D3D_SHADER_MACRO* defines,
             ID3DBlob** code) {
    ID3DBlob* errors = nullptr;
    HRESULT hr = D3DCompile(kHlsl, std::strlen(kHlsl), "kovdx11n", defines, nullptr, entry, profile,
                            D3DCOMPILE_OPTIMIZATION_LEVEL1, 0, code, &errors);
    // The compiler's messages are not passed on; the caller learns only whether there is code.
    drop(errors);
    return SUCCEEDED(hr) && *code != nullptr;
}

bool compileAll(DxContext& c) {
    // The rows follow the order of PixelProgram, and each list ends with a null pair, as
    // D3DCompile requires. The vertex shader is compiled once, with the first row. On failure, the
    // code compiled so far stays in the context for releaseContext to drop.
    const D3D_SHADER_MACRO defines[kPixelPrograms][3] = {
        {{"SHAPE", "0"}, {nullptr, nullptr}, {nullptr, nullptr}},
        {{"SHAPE", "7"}, {nullptr, nullptr}, {nullptr, nullptr}},
        {{"SHAPE", "7"}, {"FACES", "1"}, {nullptr, nullptr}},
        {{"SHAPE", "8"}, {nullptr, nullptr}, {nullptr, nullptr}},
    };
    if (!compile("vertexMain", "vs_4_0", defines[0], &c.vertexCode)) return false;
    for (int p = 0; p < kPixelPrograms; ++p) {
        if (!compile("pixelMain", "ps_4_0", defines[p], &c.pixelCode[p])) return false;
    }
    return true;
}

void releaseWindow(DxWindow* w) {
    w->drawing.release();
    w->points.release();
    w->offscreen.release();
    drop(w->glyphView);
    drop(w->glyphTexture);
    drop(w->patternView);
    drop(w->patternTexture);
    drop(w->sampler);
    drop(w->raster);
    drop(w->depthOff);
    drop(w->depthOn);
    for (ID3D11DepthStencilState*& state : w->stencil) drop(state);
    drop(w->noColor);
    drop(w->blend);
    drop(w->constants);
    drop(w->layout);
    for (ID3D11PixelShader*& shader : w->pixelShader) drop(shader);
    drop(w->vertexShader);
    if (w->immediate != nullptr) {
        w->immediate->ClearState();
        w->immediate->Flush();
    }
    drop(w->immediate);
    drop(w->device);
    w->overlay.release();
    w->underlayScene.release();
    w->frame.release();
    w->frameGpu.release();
    w->tag = 0;
    releaseRecord(w);
}

bool makeBuffer(ID3D11Device* device, UINT bind, const void* data, uint32_t bytes,
                ID3D11Buffer** buffer) {
    D3D11_BUFFER_DESC desc;
    std::memset(&desc, 0, sizeof desc);
    desc.ByteWidth = bytes;
    // Immutable buffers take their contents at creation and cannot be written later. A changed
    // overlay therefore gets new buffers instead of an update.
    desc.Usage = D3D11_USAGE_IMMUTABLE;
    desc.BindFlags = bind;
    D3D11_SUBRESOURCE_DATA initial = {data, 0, 0};
    return SUCCEEDED(device->CreateBuffer(&desc, &initial, buffer));
}

// Vertex and index buffers holding the scene; an empty scene needs none. Nothing is kept on
// this side once the device has its copy.
bool upload(DxWindow& w, const Scene& scene, GpuScene& gpu) {
    // The old buffers go first, so after a failure the scene is empty and drawScene skips it,
    // instead of showing outdated contents.
    gpu.release();
    KernelArray<uint32_t> joined;
    if (!joinIndices(scene, joined, gpu.ranges)) return false;
    // Direct3D refuses buffers of 0 bytes, so an empty scene succeeds with null buffers.
    if (scene.empty()) return true;
    bool made = makeBuffer(w.device, D3D11_BIND_VERTEX_BUFFER, scene.vertices.data(),
                           scene.vertices.size() * sizeof(SceneVertex), &gpu.vertices) &&
                makeBuffer(w.device, D3D11_BIND_INDEX_BUFFER, joined.data(),
                           joined.size() * sizeof(uint32_t), &gpu.indices);
    if (!made) gpu.release();
    return made;
}

// The corner points that polygon mode 0 shows, at the fineness of the view they are first
// needed in.
bool usePoints(DxContext& c, DxWindow& w, const VecHandle& h, const ShaderConstants& view) {
    if (w.pointsBuilt) return true;
    Scene scene;
    bool built = buildScene(h, kPoints, view, c.atlas, scene) && upload(w, scene, w.points);
    scene.release();
    // Set only on success, so a failed attempt is repeated at the next paint that needs the
    // points.
    w.pointsBuilt = built;
    return built;
}

// Rows 0 to 47: the six 8 x 8 hatches; rows 48 to 51: the four dash sequences.
bool makePatterns(const StyleMasks& masks, DxWindow& w) {
    constexpr int kColumns = 256, kRows = 52;
    KernelArray<uint8_t> texels;
    if (!texels.resize(kColumns * kRows)) return false;
    // Hatches fill only the first 8 columns of their rows; the remaining texels keep this 0.
    std::memset(texels.data(), 0, texels.size());
    for (int row = 0; row < 48; ++row) {
        // Each mask word holds four rows of 8 bits, lowest byte first. Row 13 is row 5 of the
        // second hatch: word 3, shifted right by 8. The lowest bit becomes the leftmost texel.
        uint32_t bits = (masks.hatch[row / 4] >> (8 * (row % 4))) & 0xFFu;
        for (int x = 0; x < 8; ++x) texels[row * kColumns + x] = (bits >> x & 1u) ? 255 : 0;
    }
    for (int style = 0; style < 4; ++style) {
        for (int x = 0; x < kColumns; ++x) {
            // The four sequences lie one after another, 256 bits each. Style 2 at x = 40 is bit
            // 552, which is bit 8 of word 17, and goes to row 50.
            int bit = style * kColumns + x;
            texels[(48 + style) * kColumns + x] =
                (masks.dash[bit / 32] >> (bit % 32) & 1u) ? 255 : 0;
        }
    }
    D3D11_TEXTURE2D_DESC desc;
    std::memset(&desc, 0, sizeof desc);
    desc.Width = kColumns;
    desc.Height = kRows;
    desc.MipLevels = desc.ArraySize = 1;
    // A byte of 255 reads as 1.0 in the shader and 0 as 0.0.
    desc.Format = DXGI_FORMAT_R8_UNORM;
    desc.SampleDesc.Count = 1;
    desc.Usage = D3D11_USAGE_IMMUTABLE;
    desc.BindFlags = D3D11_BIND_SHADER_RESOURCE;
    D3D11_SUBRESOURCE_DATA initial = {texels.data(), kColumns, 0};
    return SUCCEEDED(w.device->CreateTexture2D(&desc, &initial, &w.patternTexture)) &&
           SUCCEEDED(w.device->CreateShaderResourceView(w.patternTexture, nullptr, &w.patternView));
}

bool makeStencilStates(DxWindow& w) {
    struct Form {
        bool depth;
        D3D11_COMPARISON_FUNC func;
        UINT8 read, write;
        D3D11_STENCIL_OP front, back;
    };
    const UINT8 clip = kStencilClip, count = kStencilCount;
    const Form forms[kStencilStates] = {
        {true, D3D11_COMPARISON_EQUAL, clip, 0, D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_KEEP},
        {false, D3D11_COMPARISON_EQUAL, clip, 0, D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_KEEP},
        {false, D3D11_COMPARISON_ALWAYS, 0xFF, 0x01, D3D11_STENCIL_OP_INVERT,
         D3D11_STENCIL_OP_INVERT},
        {false, D3D11_COMPARISON_ALWAYS, 0xFF, count, D3D11_STENCIL_OP_INCR, D3D11_STENCIL_OP_DECR},
        {true, D3D11_COMPARISON_LESS, 0xFF, count, D3D11_STENCIL_OP_REPLACE,
         D3D11_STENCIL_OP_REPLACE},
        {false, D3D11_COMPARISON_EQUAL, count, clip, D3D11_STENCIL_OP_REPLACE,
         D3D11_STENCIL_OP_REPLACE},
        {false, D3D11_COMPARISON_NOT_EQUAL, count, clip, D3D11_STENCIL_OP_REPLACE,
         D3D11_STENCIL_OP_REPLACE},
        {false, D3D11_COMPARISON_NOT_EQUAL, count, clip, D3D11_STENCIL_OP_INVERT,
         D3D11_STENCIL_OP_INVERT},
        {false, D3D11_COMPARISON_ALWAYS, 0xFF, count, D3D11_STENCIL_OP_REPLACE,
         D3D11_STENCIL_OP_REPLACE},
    };
    for (int i = 0; i < kStencilStates; ++i) {
        const Form& f = forms[i];
        D3D11_DEPTH_STENCIL_DESC desc;
        std::memset(&desc, 0, sizeof desc);
        desc.DepthEnable = f.depth ? TRUE : FALSE;
        desc.DepthWriteMask = f.depth ? D3D11_DEPTH_WRITE_MASK_ALL : D3D11_DEPTH_WRITE_MASK_ZERO;
        desc.DepthFunc = D3D11_COMPARISON_LESS;
        desc.StencilEnable = TRUE;
        desc.StencilReadMask = f.read;
        desc.StencilWriteMask = f.write;
        // The cover clears the counts whether or not its pixel passes.
        D3D11_STENCIL_OP missed = i == kCover ? D3D11_STENCIL_OP_REPLACE : D3D11_STENCIL_OP_KEEP;
        desc.FrontFace = {missed, missed, f.front, f.func};
        desc.BackFace = {missed, missed, f.back, f.func};
        if (FAILED(w.device->CreateDepthStencilState(&desc, &w.stencil[i]))) return false;
    }
    return true;
}

bool makeStates(DxContext& c, DxWindow& w) {
    ID3D11Device* d = w.device;
    if (FAILED(d->CreateVertexShader(c.vertexCode->GetBufferPointer(),
                                     c.vertexCode->GetBufferSize(), nullptr, &w.vertexShader))) {
        return false;
    }
    for (int p = 0; p < kPixelPrograms; ++p) {
        if (FAILED(d->CreatePixelShader(c.pixelCode[p]->GetBufferPointer(),
                                        c.pixelCode[p]->GetBufferSize(), nullptr,
                                        &w.pixelShader[p]))) {
            return false;
        }
    }
    const D3D11_INPUT_ELEMENT_DESC elements[] = {
        {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, offsetof(SceneVertex, pos),
         D3D11_INPUT_PER_VERTEX_DATA, 0},
        {"AUX", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 0, offsetof(SceneVertex, aux),
         D3D11_INPUT_PER_VERTEX_DATA, 0},
        {"COLOR", 0, DXGI_FORMAT_R8G8B8A8_UNORM, 0, offsetof(SceneVertex, color),
         D3D11_INPUT_PER_VERTEX_DATA, 0},
        {"NORMAL", 0, DXGI_FORMAT_R8G8B8A8_SNORM, 0, offsetof(SceneVertex, normal),
         D3D11_INPUT_PER_VERTEX_DATA, 0},
        {"ORDER", 0, DXGI_FORMAT_R32_UINT, 0, offsetof(SceneVertex, order),
         D3D11_INPUT_PER_VERTEX_DATA, 0},
        {"STYLE", 0, DXGI_FORMAT_R32_UINT, 0, offsetof(SceneVertex, style),
         D3D11_INPUT_PER_VERTEX_DATA, 0},
        {"THIRD", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, offsetof(SceneVertex, more),
         D3D11_INPUT_PER_VERTEX_DATA, 0},
        {"FOURTH", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, offsetof(SceneVertex, more) + 12,
         D3D11_INPUT_PER_VERTEX_DATA, 0},
        {"FILL", 0, DXGI_FORMAT_R8G8B8A8_UNORM, 0, offsetof(SceneVertex, fill),
         D3D11_INPUT_PER_VERTEX_DATA, 0},
    };
    if (FAILED(d->CreateInputLayout(elements, 9, c.vertexCode->GetBufferPointer(),
                                    c.vertexCode->GetBufferSize(), &w.layout))) {
        return false;
    }
    D3D11_BUFFER_DESC constants;
    std::memset(&constants, 0, sizeof constants);
    constants.ByteWidth = sizeof(ShaderConstants);
    constants.Usage = D3D11_USAGE_DEFAULT;
    constants.BindFlags = D3D11_BIND_CONSTANT_BUFFER;
    if (FAILED(d->CreateBuffer(&constants, nullptr, &w.constants))) return false;

    D3D11_BLEND_DESC blend;
    std::memset(&blend, 0, sizeof blend);
    blend.RenderTarget[0].BlendEnable = TRUE;
    blend.RenderTarget[0].SrcBlend = D3D11_BLEND_SRC_ALPHA;
    blend.RenderTarget[0].DestBlend = D3D11_BLEND_INV_SRC_ALPHA;
    blend.RenderTarget[0].BlendOp = D3D11_BLEND_OP_ADD;
    blend.RenderTarget[0].SrcBlendAlpha = D3D11_BLEND_ONE;
    blend.RenderTarget[0].DestBlendAlpha = D3D11_BLEND_INV_SRC_ALPHA;
    blend.RenderTarget[0].BlendOpAlpha = D3D11_BLEND_OP_ADD;
    blend.RenderTarget[0].RenderTargetWriteMask = D3D11_COLOR_WRITE_ENABLE_ALL;
    if (FAILED(d->CreateBlendState(&blend, &w.blend))) return false;

    D3D11_DEPTH_STENCIL_DESC depth;
    std::memset(&depth, 0, sizeof depth);
    depth.DepthEnable = TRUE;
    depth.DepthWriteMask = D3D11_DEPTH_WRITE_MASK_ALL;
    depth.DepthFunc = D3D11_COMPARISON_LESS;
    if (FAILED(d->CreateDepthStencilState(&depth, &w.depthOn))) return false;
    depth.DepthEnable = FALSE;
    depth.DepthWriteMask = D3D11_DEPTH_WRITE_MASK_ZERO;
    if (FAILED(d->CreateDepthStencilState(&depth, &w.depthOff))) return false;
    if (!makeStencilStates(w)) return false;
    blend.RenderTarget[0].RenderTargetWriteMask = 0;
    if (FAILED(d->CreateBlendState(&blend, &w.noColor))) return false;

    D3D11_RASTERIZER_DESC raster;
    std::memset(&raster, 0, sizeof raster);
    raster.FillMode = D3D11_FILL_SOLID;
    raster.CullMode = D3D11_CULL_NONE;
    raster.DepthClipEnable = FALSE;
    raster.ScissorEnable = TRUE;
    if (FAILED(d->CreateRasterizerState(&raster, &w.raster))) return false;

    D3D11_SAMPLER_DESC sampler;
    std::memset(&sampler, 0, sizeof sampler);
    sampler.Filter = D3D11_FILTER_MIN_MAG_MIP_POINT;
    sampler.AddressU = sampler.AddressV = sampler.AddressW = D3D11_TEXTURE_ADDRESS_CLAMP;
    sampler.MaxLOD = D3D11_FLOAT32_MAX;
    if (FAILED(d->CreateSamplerState(&sampler, &w.sampler))) return false;

    D3D11_TEXTURE2D_DESC glyphs;
    std::memset(&glyphs, 0, sizeof glyphs);
    glyphs.Width = GlyphAtlas::kWidth;
    glyphs.Height = GlyphAtlas::kMaxHeight;
    glyphs.MipLevels = glyphs.ArraySize = 1;
    glyphs.Format = DXGI_FORMAT_R8_UNORM;
    glyphs.SampleDesc.Count = 1;
    glyphs.Usage = D3D11_USAGE_DEFAULT;
    glyphs.BindFlags = D3D11_BIND_SHADER_RESOURCE;
    if (FAILED(d->CreateTexture2D(&glyphs, nullptr, &w.glyphTexture)) ||
        FAILED(d->CreateShaderResourceView(w.glyphTexture, nullptr, &w.glyphView))) {
        return false;
    }
    return makePatterns(c.masks, w);
}

bool startWindow(DxContext& c, DxWindow& w, VecHandle& h) {
    const D3D_FEATURE_LEVEL level = D3D_FEATURE_LEVEL_11_0;
    if (FAILED(D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, &level, 1,
                                 D3D11_SDK_VERSION, &w.device, nullptr, &w.immediate))) {
        return false;
    }
    if (!makeStates(c, w)) return false;
    // The drawing cannot change while it is attached here, so its buffers are made now; the
    // further kinds are made in device units, so a drawing holding them is made at each paint.
    w.everyPaint = holdsFurtherKinds(h);
    if (w.everyPaint) return true;
    ShaderConstants view;
    std::memset(&view, 0, sizeof view);
    fillViewConstants(view, h, 1, 1, false);
    Scene scene;
    bool built = buildScene(h, kGeometry, view, c.atlas, scene) && upload(w, scene, w.drawing);
    scene.release();
    return built;
}

bool makeDepth(ID3D11Device* d, Target& t) {
    D3D11_TEXTURE2D_DESC desc;
    std::memset(&desc, 0, sizeof desc);
    // The depth buffer must have the size of the colour target it is bound with, so the target's
    // width and height are set before this call.
    desc.Width = static_cast<UINT>(t.width);
    desc.Height = static_cast<UINT>(t.height);
    desc.MipLevels = desc.ArraySize = 1;
    desc.Format = DXGI_FORMAT_D24_UNORM_S8_UINT;
    desc.SampleDesc.Count = 1;
    desc.Usage = D3D11_USAGE_DEFAULT;
    desc.BindFlags = D3D11_BIND_DEPTH_STENCIL;
    return SUCCEEDED(d->CreateTexture2D(&desc, nullptr, &t.depth)) &&
           SUCCEEDED(d->CreateDepthStencilView(t.depth, nullptr, &t.depthView));
}

// An off-screen colour target, its depth buffer and a staging copy for reading it back.
bool useOffscreen(DxWindow& w, int32_t width, int32_t height) {
    Target& t = w.offscreen;
    // The textures are kept from paint to paint while the size stays the same.
    if (t.colorView != nullptr && t.width == width && t.height == height) return true;
    t.release();
    // Set after release(), which puts the size back to 0.
    t.width = width;
    t.height = height;
    D3D11_TEXTURE2D_DESC desc;
    std::memset(&desc, 0, sizeof desc);
    desc.Width = static_cast<UINT>(width);
    desc.Height = static_cast<UINT>(height);
    desc.MipLevels = desc.ArraySize = 1;
    desc.Format = DXGI_FORMAT_B8G8R8A8_UNORM;
    desc.SampleDesc.Count = 1;
    desc.Usage = D3D11_USAGE_DEFAULT;
    desc.BindFlags = D3D11_BIND_RENDER_TARGET;
    if (FAILED(w.device->CreateTexture2D(&desc, nullptr, &t.color)) ||
        FAILED(w.device->CreateRenderTargetView(t.color, nullptr, &t.colorView)) ||
        !makeDepth(w.device, t)) {
        // A half-made target is dropped whole, so the test at the top cannot take it for a usable
        // one.
        t.release();
        return false;
    }
    // The description is reused because CopyResource needs the same size and format on both sides.
    // A staging texture may have no bind flags, and it is the one the processor can read.
    desc.Usage = D3D11_USAGE_STAGING;
    desc.BindFlags = 0;
    desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
    if (FAILED(w.device->CreateTexture2D(&desc, nullptr, &t.staging))) {
        t.release();
        return false;
    }
    return true;
}

// Each batch's indices from begin[b] to end[b] of its own list (all of them without a range);
// within the clip when `clipped`.
void drawBatches(DxWindow& w, const GpuScene& gpu, const uint32_t* begin, const uint32_t* end,
                 bool depth, int32_t polygonMode, bool everything, bool clipped) {
    ID3D11DeviceContext* x = w.immediate;
    for (int b = 0; b < kBatchCount; ++b) {
        uint32_t count = end != nullptr ? end[b] - begin[b] : gpu.ranges[b].count;
        if (count == 0 || (!everything && !batchShown(b, polygonMode))) continue;
        x->IASetPrimitiveTopology(batchIsTriangles(b) ? D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST
                                  : batchIsPoints(b)  ? D3D11_PRIMITIVE_TOPOLOGY_POINTLIST
                                                      : D3D11_PRIMITIVE_TOPOLOGY_LINELIST);
        // Markers of a drawing with depth stay in sight, as the built-in engine draws them last.
        PixelProgram program = b == kPolygons ? (depth ? kFacePixels : kPolygonPixels)
                               : b == kOvals  ? kOvalPixels
                                              : kPlainPixels;
        x->PSSetShader(w.pixelShader[program], nullptr, 0);
        bool markers = depth && b == kMarkerLines;
        if (clipped) {
            x->OMSetDepthStencilState(w.stencil[markers ? kWithinClipNoDepth : kWithinClip],
                                      kStencilClip);
        } else if (markers) {
            x->OMSetDepthStencilState(w.depthOff, 0);
        }
        x->DrawIndexed(count, gpu.ranges[b].first + (begin != nullptr ? begin[b] : 0), 0);
        if (markers && !clipped) x->OMSetDepthStencilState(w.depthOn, 0);
    }
}

void bindScene(DxWindow& w, const GpuScene& gpu) {
    UINT stride = sizeof(SceneVertex), offset = 0;
    w.immediate->IASetVertexBuffers(0, 1, &gpu.vertices, &stride, &offset);
    w.immediate->IASetIndexBuffer(gpu.indices, DXGI_FORMAT_R32_UINT, 0);
}

void drawScene(DxWindow& w, const GpuScene& gpu, bool depth, int32_t polygonMode, bool everything) {
    if (gpu.vertices == nullptr || gpu.indices == nullptr) return;
    bindScene(w, gpu);
    drawBatches(w, gpu, nullptr, nullptr, depth, polygonMode, everything, false);
}

// One pass of triangles that changes only the stencil.
void stencilOnly(DxWindow& w, StencilState state, UINT ref, uint32_t first, uint32_t count) {
    ID3D11DeviceContext* x = w.immediate;
    const float factor[4] = {0, 0, 0, 0};
    x->OMSetBlendState(w.noColor, factor, 0xFFFFFFFFu);
    x->OMSetDepthStencilState(w.stencil[state], ref);
    x->DrawIndexed(count, first, 0);
    x->OMSetBlendState(w.blend, factor, 0xFFFFFFFFu);
}

// The image object's pixels as a texture and its view; false when it has none or the device
// refused them.
bool imageTexture(DxWindow& w, const VecHandle& h, uint32_t index, ID3D11Texture2D** texture,
                  ID3D11ShaderResourceView** view) {
    const auto* image =
        static_cast<const VecImageObject*>(Ko_VecArrayGet(&h.objects, static_cast<int32_t>(index)));
    if (image == nullptr || image->type != VEC_IMAGE || image->pixels == nullptr) return false;
    const VecImagePixels& px = *image->pixels;
    D3D11_TEXTURE2D_DESC desc;
    std::memset(&desc, 0, sizeof desc);
    desc.Width = static_cast<UINT>(px.width);
    desc.Height = static_cast<UINT>(px.height);
    desc.MipLevels = desc.ArraySize = 1;
    desc.Format = DXGI_FORMAT_B8G8R8A8_UNORM;
    desc.SampleDesc.Count = 1;
    desc.Usage = D3D11_USAGE_IMMUTABLE;
    desc.BindFlags = D3D11_BIND_SHADER_RESOURCE;
    D3D11_SUBRESOURCE_DATA bits = {VEC_IMAGE_BITS(image->pixels), desc.Width * 4, 0};
    return SUCCEEDED(w.device->CreateTexture2D(&desc, &bits, texture)) &&
           SUCCEEDED(w.device->CreateShaderResourceView(*texture, nullptr, view));
}

// The segments in order: fills counted then covered, clips combined into the stencil's top bit,
// images with their texture, and every other batch where the clip shows. Raster operations
// beyond blending need logic operations, which feature level 11_0 lacks: they draw as the copy.
void drawSegments(DxWindow& w, const VecHandle& h, const Scene& scene, const GpuScene& gpu,
                  bool depth, int32_t polygonMode) {
    if (gpu.vertices == nullptr || gpu.indices == nullptr) return;
    ID3D11DeviceContext* x = w.immediate;
    bindScene(w, gpu);
    const uint32_t base = gpu.ranges[kTriangles].first;
    for (uint32_t i = 0; i < scene.segments.size(); ++i) {
        const Segment& seg = scene.segments[i];
        if (seg.kind == kSegmentBatches) {
            drawBatches(w, gpu, seg.begin, seg.end, depth, polygonMode, false, true);
            continue;
        }
        x->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
        x->PSSetShader(w.pixelShader[kPlainPixels], nullptr, 0);
        StencilState count = seg.fillRule == VEC_FILL_WINDING ? kCountWinding : kCountAlternate;
        const UINT clip = kStencilClip;
        if (seg.kind == kSegmentFill) {
            stencilOnly(w, count, 0, base + seg.first, seg.count);
            x->OMSetDepthStencilState(w.stencil[kCover], clip);
            x->DrawIndexed(seg.count, base + seg.first, 0);
        } else if (seg.kind == kSegmentClip) {
            uint32_t quad = base + seg.quad;
            // Counts are 0 between segments, so "where zero" is everywhere for a reset.
            switch (seg.operation) {
                case VEC_CLIP_RESET:
                    stencilOnly(w, kClipWhereZero, clip, quad, 6);
                    break;
                case VEC_CLIP_INTERSECT:
                case VEC_CLIP_UNION:
                case VEC_CLIP_XOR:
                case VEC_CLIP_EXCLUDE:
                case VEC_CLIP_SET:
                    stencilOnly(w, count, 0, base + seg.first, seg.count);
                    if (seg.operation == VEC_CLIP_INTERSECT || seg.operation == VEC_CLIP_SET)
                        stencilOnly(w, kClipWhereZero, 0, quad, 6);
                    if (seg.operation == VEC_CLIP_UNION || seg.operation == VEC_CLIP_SET)
                        stencilOnly(w, kClipWhereCounted, clip, quad, 6);
                    if (seg.operation == VEC_CLIP_XOR)
                        stencilOnly(w, kClipFlipCounted, clip, quad, 6);
                    if (seg.operation == VEC_CLIP_EXCLUDE)
                        stencilOnly(w, kClipWhereCounted, 0, quad, 6);
                    stencilOnly(w, kClearCounts, 0, quad, 6);
                    break;
                default:
                    break;
            }
        } else if (seg.kind == kSegmentImage) {
            ID3D11Texture2D* texture = nullptr;
            ID3D11ShaderResourceView* view = nullptr;
            if (imageTexture(w, h, seg.image, &texture, &view))
                x->PSSetShaderResources(3, 1, &view);
            x->OMSetDepthStencilState(w.stencil[kWithinClip], clip);
            x->DrawIndexed(seg.count, base + seg.first, 0);
            ID3D11ShaderResourceView* none = nullptr;
            x->PSSetShaderResources(3, 1, &none);
            drop(view);
            drop(texture);
        }
    }
    x->OMSetDepthStencilState(w.depthOn, 0);
}

// The texts and arcs for this view. They are made again only when something of the view (or
// anything else in the handle) changed since the last paint, or when the glyphs moved.
bool useOverlay(DxContext& c, DxWindow& w, const VecHandle& h, const ShaderConstants& view) {
    // Comparing raw bytes errs towards building again: a difference of any byte costs one rebuild.
    // Pointers in the handle are compared, not what they point to, which suffices while the
    // drawing is frozen. The atlas belongs to the context and is shared by its windows, so
    // painting another window can change the restart count.
    if (w.overlayKept && w.overlayRestarts == c.atlas.restartCount() &&
        std::memcmp(&w.overlayView, &view, sizeof view) == 0 &&
        std::memcmp(&w.overlayHandle, &h, sizeof h) == 0) {
        return true;
    }
    // Cleared before the attempt, so a failed build cannot be taken for a valid overlay at the
    // next paint.
    w.overlayKept = false;
    Scene scene;
    bool built = buildScene(h, kOverlay, view, c.atlas, scene) && upload(w, scene, w.overlay);
    scene.release();
    if (!built) return false;
    std::memcpy(&w.overlayView, &view, sizeof view);
    std::memcpy(&w.overlayHandle, &h, sizeof h);
    // Read after the build, since building the texts uses the atlas and may itself raise the
    // count.
    w.overlayRestarts = c.atlas.restartCount();
    w.overlayKept = true;
    return true;
}

// Draws the drawing into target t. The underlay, when given, is what lay under the viewport.
int32_t render(DxContext& c, DxWindow& w, VecHandle& h, Target& t,
               const KernelArray<uint32_t>* underlay) {
    ID3D11DeviceContext* x = w.immediate;
    ShaderConstants constants;
    std::memcpy(constants.hatch, c.masks.hatch, sizeof constants.hatch);
    std::memcpy(constants.dash, c.masks.dash, sizeof constants.dash);
    fillViewConstants(constants, h, t.width, t.height, false);
    if (w.everyPaint) {
        // The whole drawing for this view, in segments.
        w.frame.clear();
        unsigned parts = kGeometry | kOverlay | (h.polygonMode == 0 ? kPoints : 0u);
        if (!buildScene(h, parts, constants, c.atlas, w.frame) || !upload(w, w.frame, w.frameGpu))
            return VEC_ERR_FAILURE;
    } else if (!useOverlay(c, w, h, constants)) {
        return VEC_ERR_FAILURE;
    }
    x->UpdateSubresource(w.constants, 0, nullptr, &constants, 0, 0);
    if (w.glyphVersion != c.atlas.version() && c.atlas.height() > 0) {
        D3D11_BOX rows = {0, 0, 0, GlyphAtlas::kWidth, static_cast<UINT>(c.atlas.height()), 1};
        x->UpdateSubresource(w.glyphTexture, 0, &rows, c.atlas.pixels(), GlyphAtlas::kWidth, 0);
        w.glyphVersion = c.atlas.version();
    }
    const RECT& v = h.viewport;
    D3D11_VIEWPORT port = {0, 0, static_cast<float>(t.width), static_cast<float>(t.height), 0, 1};
    D3D11_RECT scissor = {v.left, v.top, v.right, v.bottom};
    x->OMSetRenderTargets(1, &t.colorView, t.depthView);
    x->RSSetViewports(1, &port);
    x->RSSetScissorRects(1, &scissor);
    x->RSSetState(w.raster);
    const float factor[4] = {0, 0, 0, 0};
    x->OMSetBlendState(w.blend, factor, 0xFFFFFFFFu);
    x->IASetInputLayout(w.layout);
    x->VSSetShader(w.vertexShader, nullptr, 0);
    x->VSSetConstantBuffers(0, 1, &w.constants);
    x->PSSetConstantBuffers(0, 1, &w.constants);
    x->PSSetSamplers(0, 1, &w.sampler);
    x->PSSetShaderResources(0, 1, &w.glyphView);
    x->PSSetShaderResources(2, 1, &w.patternView);
    x->ClearDepthStencilView(t.depthView, D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL, 1.0f,
                             kStencilClip);  // unclipped

    int32_t status = VEC_OK;
    if (underlay != nullptr) {
        D3D11_TEXTURE2D_DESC desc;
        std::memset(&desc, 0, sizeof desc);
        desc.Width = static_cast<UINT>(areaWidth(v));
        desc.Height = static_cast<UINT>(areaHeight(v));
        desc.MipLevels = desc.ArraySize = 1;
        desc.Format = DXGI_FORMAT_B8G8R8A8_UNORM;
        desc.SampleDesc.Count = 1;
        desc.Usage = D3D11_USAGE_IMMUTABLE;
        desc.BindFlags = D3D11_BIND_SHADER_RESOURCE;
        D3D11_SUBRESOURCE_DATA pixels = {underlay->data(), desc.Width * 4, 0};
        ID3D11Texture2D* texture = nullptr;
        ID3D11ShaderResourceView* view = nullptr;
        GpuScene quad = {};
        w.underlayScene.clear();
        if (SUCCEEDED(w.device->CreateTexture2D(&desc, &pixels, &texture)) &&
            SUCCEEDED(w.device->CreateShaderResourceView(texture, nullptr, &view)) &&
            addUnderlay(w.underlayScene, v) && upload(w, w.underlayScene, quad)) {
            x->PSSetShaderResources(1, 1, &view);
            x->OMSetDepthStencilState(w.depthOff, 0);
            drawScene(w, quad, false, 1, true);
            ID3D11ShaderResourceView* none = nullptr;
            x->PSSetShaderResources(1, 1, &none);
        } else {
            status = VEC_ERR_FAILURE;
        }
        quad.release();
        drop(view);
        drop(texture);
    } else {
        COLORREF back = backgroundOf(h);
        const float color[4] = {GetRValue(back) / 255.0f, GetGValue(back) / 255.0f,
                                GetBValue(back) / 255.0f, 1};
        x->ClearRenderTargetView(t.colorView, color);
    }
    if (status == VEC_OK && w.everyPaint) {
        x->OMSetDepthStencilState(w.depthOn, 0);
        if (w.frame.segments.empty()) {
            drawScene(w, w.frameGpu, h.is3D != 0, h.polygonMode, false);
        } else {
            drawSegments(w, h, w.frame, w.frameGpu, h.is3D != 0, h.polygonMode);
        }
        return status;
    }
    if (status == VEC_OK && h.polygonMode == 0 && !usePoints(c, w, h, constants))
        status = VEC_ERR_FAILURE;
    if (status == VEC_OK) {
        x->OMSetDepthStencilState(w.depthOn, 0);
        drawScene(w, w.drawing, h.is3D != 0, h.polygonMode, false);
        drawScene(w, w.points, h.is3D != 0, h.polygonMode, false);
        drawScene(w, w.overlay, h.is3D != 0, h.polygonMode, false);
    }
    return status;
}

// Renders off-screen and copies the viewport into `dc` through GDI, at the context's depth.
int32_t renderInto(DxContext& c, DxWindow& w, HDC dc, VecHandle& h, int32_t fillBackground) {
    const RECT& v = h.viewport;
    // An empty viewport counts as painted; capturePixels would report it as a failure.
    if (areaWidth(v) == 0 || areaHeight(v) == 0) return VEC_OK;
    KernelArray<uint32_t> underlay;
    // Taken from the device context before anything is shown, as the drawing is blended over these
    // pixels.
    if (!fillBackground && !capturePixels(dc, v, underlay)) return VEC_ERR_FAILURE;
    // The target reaches from the origin to the viewport's lower right corner, so the viewport
    // keeps its own coordinates inside it.
    if (!useOffscreen(w, v.right, v.bottom)) return VEC_ERR_FAILURE;
    int32_t status = render(c, w, h, w.offscreen, fillBackground ? nullptr : &underlay);
    if (status != VEC_OK) return status;
    w.immediate->CopyResource(w.offscreen.staging, w.offscreen.color);
    D3D11_MAPPED_SUBRESOURCE mapped;
    // Without flags, Map waits until the copy has finished on the device.
    if (FAILED(w.immediate->Map(w.offscreen.staging, 0, D3D11_MAP_READ, 0, &mapped)))
        return VEC_ERR_FAILURE;
    // The driver may pad rows, so the step comes from RowPitch and not from the width: a pitch of
    // 2048 bytes is 512 pixels, even if the target is 500 wide.
    int32_t stride = static_cast<int32_t>(mapped.RowPitch / 4);
    // Points at the viewport's top left pixel. With a top of 50, a left of 100 and a stride of
    // 512, that is pixel 25700.
    const uint32_t* first = static_cast<const uint32_t*>(mapped.pData) + v.top * stride + v.left;
    // The mapped memory is valid only until Unmap, so the pixels are shown first and the result is
    // kept, to unmap on failure too.
    bool shown = showPixels(dc, v, first, stride);
    w.immediate->Unmap(w.offscreen.staging, 0);
    return shown ? VEC_OK : VEC_ERR_FAILURE;
}

// Paints into the window through its device context, so that exactly the viewport changes.
int32_t renderToWindow(DxContext& c, DxWindow& w, VecHandle& h, int32_t fillBackground) {
    HDC dc = GetDC(w.window);
    if (dc == nullptr) return VEC_ERR_FAILURE;
    int32_t status = renderInto(c, w, dc, h, fillBackground);
    // Released on success and failure alike, since every GetDC needs its ReleaseDC.
    ReleaseDC(w.window, dc);
    return status;
}

// What the exports need of this engine (engine_exports.h).
struct DxEngine {
    using Context = DxContext;
    using Window = DxWindow;
    static constexpr uint32_t kTag = eng::kTag;
    static bool startContext(Context& c) { return compileAll(c) && readStyleMasks(c.masks); }
    static void releaseContext(Context* c) { eng::releaseContext(c); }
    static bool startWindow(Context& c, Window& w, VecHandle& h) {
        return eng::startWindow(c, w, h);
    }
    // A window is released without its context.
    static void releaseWindow(Context*, Window* w) { eng::releaseWindow(w); }
    static int32_t renderToWindow(Context& c, Window& w, VecHandle& h, int32_t fillBackground) {
        return eng::renderToWindow(c, w, h, fillBackground);
    }
    static int32_t renderInto(Context& c, Window& w, HDC dc, VecHandle& h, int32_t fillBackground) {
        return eng::renderInto(c, w, dc, h, fillBackground);
    }
};

}  // namespace
}  // namespace eng

KOVEC_ENGINE_EXPORTS(eng::DxEngine)
