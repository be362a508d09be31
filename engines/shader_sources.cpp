// shader_sources.cpp: placing a vertex repeats the library's projection: the transform about the
// centre, the camera's turn and tilt, each device coordinate's product truncated before the
// offsets are added; then the kind's own offset in device units. The pixel program applies
// hatches and dash patterns by device pixel, and samples glyphs and the underlay.
#include "shader_sources.h"

namespace eng {

#define KOVEC_SHADER_CONSTANTS                                                        \
    "    vec4 row0; vec4 row1; vec4 row2; vec4 origin; vec4 turnTilt; vec4 scales;\n" \
    "    vec4 device; vec4 shading; vec4 target; uvec4 hatch[3]; uvec4 dash[8];\n"

const char kGlslVertex[] =
    "#version 450 core\n"
    "layout(std140, binding = 0) uniform View {\n" KOVEC_SHADER_CONSTANTS
    "};\n"
    "layout(location = 0) in vec3 inPos;\n"
    "layout(location = 1) in vec4 inAux;\n"
    "layout(location = 2) in vec4 inColor;\n"
    "layout(location = 3) in vec4 inNormal;\n"
    "layout(location = 4) in uint inOrder;\n"
    "layout(location = 5) in uint inStyle;\n"
    "out vec4 vColor;\n"
    "out vec2 vUv;\n"
    "flat out uint vStyle;\n"
    "flat out vec2 vDashStart;\n"
    "flat out float vTexture;\n"
    "vec3 place(vec3 p) {\n"
    "    vec3 q = p - origin.xyz;\n"
    "    return vec3(dot(row0.xyz, q) + row0.w, dot(row1.xyz, q) + row1.w, dot(row2.xyz, q) + "
    "row2.w);\n"
    "}\n"
    "vec2 onDevice(vec3 d) {\n"
    "    float u = d.x * turnTilt.x - d.y * turnTilt.y;\n"
    "    float v = -d.z * turnTilt.w + turnTilt.z * (d.y * turnTilt.x + d.x * turnTilt.y);\n"
    "    return vec2(trunc(scales.x * u) + device.x, device.y - trunc(scales.y * v));\n"
    "}\n"
    "float toward(vec3 d) { return turnTilt.w * (d.x * turnTilt.y + d.y * turnTilt.x) + d.z * "
    "turnTilt.z; }\n"
    "void main() {\n"
    "    uint kind = inStyle & 15u;\n"
    "    uint layer = (inStyle >> 12) & 3u;\n"
    "    float a = float(int(inStyle << 8) >> 24);\n"
    "    float b = float(int(inStyle) >> 24);\n"
    "    vec2 dev = inPos.xy;\n"
    "    float z = inPos.z;\n"
    "    vColor = inColor;\n"
    "    vUv = inAux.xy;\n"
    "    vDashStart = inAux.xy;\n"
    "    vTexture = kind == 6u ? inAux.z : 0.0;\n"
    "    bool hidden = false;\n"
    "    if (kind != 6u) {\n"
    "        vec3 d = place(inPos);\n"
    "        dev = onDevice(d);\n"
    "        z = origin.w != 0.0 ? 0.5 - toward(d) * shading.x\n"
    "                            : 1.0 - (float(inOrder) * 4.0 + float(layer) + 1.0) * shading.y;\n"
    "        if (kind == 1u) vDashStart = onDevice(place(inAux.xyz));\n"
    "        if (kind == 2u) {\n"
    "            vec2 along = onDevice(place(inAux.xyz)) - dev;\n"
    "            float len = length(along);\n"
    "            along = len > 0.0 ? along / len : vec2(1.0, 0.0);\n"
    "            float w = a * 0.5;\n"
    "            dev += vec2(-along.y, along.x) * w - along * abs(w);\n"
    "        } else if (kind == 3u || kind == 4u) {\n"
    "            vec2 r = trunc(vec2(inAux.z * scales.x * scales.z, inAux.w * scales.w * "
    "scales.y));\n"
    "            if (kind == 3u) {\n"
    "                r = max(r - 0.5, vec2(0.0)) + a * 0.5;\n"
    "                dev -= 0.5;\n"
    "            }\n"
    "            dev += vec2(inAux.x * r.x, -inAux.y * r.y);\n"
    "            hidden = target.w == 0.0;\n"
    "        }\n"
    "        if (kind == 4u || kind == 5u) dev += vec2(a, b);\n"
    "        if (kind == 0u && origin.w != 0.0) z += 1.0 / 4096.0;\n"
    "        if (kind == 0u && shading.w != 0.0) {\n"
    "            vec3 n = vec3(dot(row0.xyz, inNormal.xyz), dot(row1.xyz, inNormal.xyz), "
    "dot(row2.xyz, inNormal.xyz));\n"
    "            float len = length(n);\n"
    "            float light = len > 0.0 ? abs(toward(n)) / len : 1.0;\n"
    "            vColor.rgb *= shading.z + (1.0 - shading.z) * light;\n"
    "        }\n"
    "    }\n"
    "    vStyle = inStyle;\n"
    "    gl_Position = hidden ? vec4(2.0, 2.0, 2.0, 1.0)\n"
    "                         : vec4((dev.x + 0.5) * device.z - 1.0, 1.0 - (dev.y + 0.5) * "
    "device.w,\n"
    "                                clamp(z, 0.0, 1.0), 1.0);\n"
    "}\n";

const char kGlslFragment[] =
    "#version 450 core\n"
    "layout(std140, binding = 0) uniform View {\n" KOVEC_SHADER_CONSTANTS
    "};\n"
    "layout(binding = 0) uniform sampler2D glyphs;\n"
    "layout(binding = 1) uniform sampler2D underlay;\n"
    "in vec4 vColor;\n"
    "in vec2 vUv;\n"
    "flat in uint vStyle;\n"
    "flat in vec2 vDashStart;\n"
    "flat in float vTexture;\n"
    "layout(location = 0) out vec4 outColor;\n"
    "void main() {\n"
    "    vec2 pixel = floor(gl_FragCoord.xy);\n"
    "    if (target.z != 0.0) pixel.y = target.y - 1.0 - pixel.y;\n"
    "    uint kind = vStyle & 15u;\n"
    "    uint hatchStyle = (vStyle >> 4) & 7u;\n"
    "    uint dashStyle = (vStyle >> 8) & 7u;\n"
    "    if (hatchStyle != 0u) {\n"
    "        uint row = (hatchStyle - 1u) * 8u + (uint(pixel.y) & 7u);\n"
    "        uint bits = (hatch[row >> 4][(row >> 2) & 3u] >> ((row & 3u) * 8u)) & 255u;\n"
    "        if (((bits >> (uint(pixel.x) & 7u)) & 1u) == 0u) discard;\n"
    "    }\n"
    "    if (dashStyle != 0u) {\n"
    "        vec2 run = abs(pixel - vDashStart);\n"
    "        uint walk = kind == 3u ? uint(pixel.x + pixel.y) : uint(max(run.x, run.y));\n"
    "        uint bit = (dashStyle - 1u) * 256u + (walk & 255u);\n"
    "        if (((dash[bit >> 7][(bit >> 5) & 3u] >> (bit & 31u)) & 1u) == 0u) discard;\n"
    "    }\n"
    "    vec4 color = vColor;\n"
    "    if (vTexture == 1.0) {\n"
    "        float cover = texture(glyphs, vUv).r;\n"
    "        if (cover == 0.0) discard;\n"
    "        color.a *= cover;\n"
    "    } else if (vTexture == 2.0) {\n"
    "        color = vec4(texture(underlay, vUv).rgb, 1.0);\n"
    "    }\n"
    "    outColor = color;\n"
    "}\n";

// The same program for Direct3D. It keeps to what every HLSL compiler of the platform takes: no
// conditional expressions, no calls of functions of its own, no discard and no indexing of
// arrays by a computed value. So the helpers are macros, a pixel left out gets depth 1 (which
// never passes the depth test) and no colour, and the hatch and dash masks come from a texture.
const char kHlsl[] = R"(cbuffer View : register(b0) {
    float4 row0; float4 row1; float4 row2; float4 origin; float4 turnTilt; float4 scales;
    float4 device; float4 shading; float4 target; uint4 hatch[3]; uint4 dash[8];
};
Texture2D glyphs : register(t0);
Texture2D underlay : register(t1);
Texture2D patterns : register(t2);
SamplerState pointSampler : register(s0);
struct VertexIn {
    float3 pos : POSITION; float4 aux : AUX; float4 color : COLOR; float4 normal : NORMAL;
    uint order : ORDER; uint style : STYLE;
};
struct PixelIn {
    float4 position : SV_Position; float4 color : COLOR; float2 uv : TEXCOORD0;
    nointerpolation uint style : STYLE; nointerpolation float2 dashStart : DASH;
    nointerpolation float texsel : TEXSEL;
};
#define CUT(v) (floor(abs(v)) * ((float)((v) >= 0.0) * 2.0 - 1.0))
#define PLACE(p) float3(dot(row0.xyz, (p) - origin.xyz) + row0.w, dot(row1.xyz, (p) - origin.xyz) + row1.w, dot(row2.xyz, (p) - origin.xyz) + row2.w)
#define ON_DEVICE(d) float2(CUT(scales.x * ((d).x * turnTilt.x - (d).y * turnTilt.y)) + device.x, device.y - CUT(scales.y * (-(d).z * turnTilt.w + turnTilt.z * ((d).y * turnTilt.x + (d).x * turnTilt.y))))
#define TOWARD(d) (turnTilt.w * ((d).x * turnTilt.y + (d).y * turnTilt.x) + (d).z * turnTilt.z)
PixelIn vertexMain(VertexIn i) {
    PixelIn o;
    uint kind = i.style & 15;
    uint layer = (i.style / 4096) & 3;
    float a = (float)((i.style / 65536) & 255);
    if (a >= 128.0) a = a - 256.0;
    float b = (float)((i.style / 16777216) & 255);
    if (b >= 128.0) b = b - 256.0;
    float2 dev = i.pos.xy;
    float z = i.pos.z;
    o.color = i.color;
    o.uv = i.aux.xy;
    o.dashStart = i.aux.xy;
    o.texsel = 0.0;
    if (kind == 6) o.texsel = i.aux.z;
    float hidden = 0.0;
    if (kind != 6) {
        float3 d = PLACE(i.pos);
        dev = ON_DEVICE(d);
        if (origin.w != 0.0) {
            z = 0.5 - TOWARD(d) * shading.x;
        } else {
            z = 1.0 - ((float)i.order * 4.0 + (float)layer + 1.0) * shading.y;
        }
        float3 q2 = i.aux.xyz - origin.xyz;
        float3 d2 = float3(dot(row0.xyz, q2) + row0.w, dot(row1.xyz, q2) + row1.w, dot(row2.xyz, q2) + row2.w);
        float u2 = scales.x * (d2.x * turnTilt.x - d2.y * turnTilt.y);
        float v2 = scales.y * (-d2.z * turnTilt.w + turnTilt.z * (d2.y * turnTilt.x + d2.x * turnTilt.y));
        float2 other = float2(CUT(u2) + device.x, device.y - CUT(v2));
        if (kind == 1) {
            o.dashStart = other;
        }
        float2 along = other - dev;
        float len = max(length(along), 0.0001);
        along = along / len;
        float w = a * 0.5;
        if (kind == 2) {
            dev = dev + float2(-along.y, along.x) * w - along * abs(w);
        }
        if (kind == 3 || kind == 4) {
            float rx = CUT(i.aux.z * scales.x * scales.z);
            float ry = CUT(i.aux.w * scales.w * scales.y);
            if (kind == 3) {
                rx = max(rx - 0.5, 0.0) + a * 0.5;
                ry = max(ry - 0.5, 0.0) + a * 0.5;
                dev = dev - 0.5;
            }
            dev = dev + float2(i.aux.x * rx, -i.aux.y * ry);
            if (target.w == 0.0) hidden = 1.0;
        }
        if (kind == 4 || kind == 5) dev = dev + float2(a, b);
        if (kind == 0 && origin.w != 0.0) z = z + 1.0 / 4096.0;
        if (kind == 0 && shading.w != 0.0) {
            float3 n = float3(dot(row0.xyz, i.normal.xyz), dot(row1.xyz, i.normal.xyz), dot(row2.xyz, i.normal.xyz));
            float len = length(n);
            float light = 1.0;
            if (len > 0.0) light = abs(TOWARD(n)) / len;
            o.color.rgb = o.color.rgb * (shading.z + (1.0 - shading.z) * light);
        }
    }
    o.style = i.style;
    o.position = float4((dev.x + 0.5) * device.z - 1.0, 1.0 - (dev.y + 0.5) * device.w, saturate(z), 1.0);
    if (hidden != 0.0) o.position = float4(2.0, 2.0, 2.0, 1.0);
    return o;
}
struct PixelOut {
    float4 color : SV_Target;
    float depth : SV_Depth;
};
PixelOut pixelMain(PixelIn i) {
    float keep = 1.0;
    float2 pixel = floor(i.position.xy);
    uint kind = i.style & 15;
    uint hatchStyle = (i.style / 16) & 7;
    uint dashStyle = (i.style / 256) & 7;
    if (hatchStyle != 0) {
        float row = (float)(hatchStyle - 1) * 8.0 + (pixel.y - 8.0 * floor(pixel.y / 8.0));
        float column = pixel.x - 8.0 * floor(pixel.x / 8.0);
        if (patterns.Sample(pointSampler, float2((column + 0.5) / 256.0, (row + 0.5) / 52.0)).r == 0.0) { keep = 0.0; }
    }
    if (dashStyle != 0) {
        float2 run = abs(pixel - i.dashStart);
        float walk = max(run.x, run.y);
        if (kind == 3) walk = pixel.x + pixel.y;
        walk = walk - 256.0 * floor(walk / 256.0);
        float row = 48.0 + (float)(dashStyle - 1);
        if (patterns.Sample(pointSampler, float2((walk + 0.5) / 256.0, (row + 0.5) / 52.0)).r == 0.0) { keep = 0.0; }
    }
    float4 color = i.color;
    if (i.texsel == 1.0) {
        float cover = glyphs.Sample(pointSampler, i.uv).r;
        if (cover == 0.0) { keep = 0.0; }
        color.a = color.a * cover;
    }
    if (i.texsel == 2.0) {
        color = float4(underlay.Sample(pointSampler, i.uv).rgb, 1.0);
    }
    PixelOut o;
    o.color = color;
    o.depth = i.position.z;
    if (keep == 0.0) {
        o.depth = 1.0;
        o.color.a = 0.0;
    }
    return o;
}
)";

#undef KOVEC_SHADER_CONSTANTS

}  // namespace eng
