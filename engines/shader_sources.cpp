// shader_sources.cpp: placing a vertex repeats the library's projection: the transform about the
// centre, the camera's turn and tilt, each device coordinate's product truncated before the
// offsets are added; then the kind's own offset in device units. The pixel program applies
// hatches and dash patterns by device pixel, and samples glyphs and the underlay.
#include "shader_sources.h"

namespace eng {

// Holds the drawing programs as source text: a GLSL vertex and pixel pair, and one HLSL text with
// both stages. The vertex stage branches on the kind in style's low four bits: polygons and
// ellipses become covering boxes whose device corners or radii travel flat, and the pixel stage
// works out outline and inside from them; other kinds are placed as they stand. Both GLSL stages
// paste this member list, while the HLSL text repeats it by hand, so a change of member or order
// must be made in both. The masks hold 3 * 16 / 8 = 6 hatches and 8 * 128 / 256 = 4 dash patterns.
#define KOVEC_SHADER_CONSTANTS                                                        \
    "    vec4 row0; vec4 row1; vec4 row2; vec4 origin; vec4 turnTilt; vec4 scales;\n" \
    "    vec4 device; vec4 shading; vec4 target; vec4 modes; uvec4 hatch[3]; uvec4 dash[8];\n"

// The shifts sign-extend style's bytes, so 0xFF in a or b reads as -1. Without view depth each
// object owns four depth steps: object 2's outline lies at 1 - 10 * shading.y and object 3's fill
// at 1 - 13 * shading.y, so the later object is nearer. A polygon's box grows by half the pen plus
// one pixel, or its outer outline would get no fragments. A wide line's corner moves a / 2
// sideways, its sign choosing the side, and as far back past its end; the direction flips at the
// other end, so equal signs there mean opposite sides. Hidden vertices go outside the clip volume.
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
    "layout(location = 6) in vec3 inThird;\n"
    "layout(location = 7) in vec3 inFourth;\n"
    "layout(location = 8) in vec4 inFill;\n"
    "out vec4 vColor;\n"
    "out vec2 vUv;\n"
    "flat out uint vStyle;\n"
    "flat out vec2 vDashStart;\n"
    "flat out float vDashStep;\n"
    "flat out float vTexture;\n"
    "flat out vec4 vFill;\n"
    "flat out vec4 vCorners01;\n"
    "flat out vec4 vCorners23;\n"
    "flat out vec4 vDepths;\n"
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
    "float viewDepth(vec3 d) { return 0.5 - toward(d) * shading.x; }\n"
    "float orderDepth(uint layer) {\n"
    "    return 1.0 - (float(inOrder) * 4.0 + float(layer) + 1.0) * shading.y;\n"
    "}\n"
    "float lit(vec3 normal) {\n"
    "    vec3 n = vec3(dot(row0.xyz, normal), dot(row1.xyz, normal), dot(row2.xyz, normal));\n"
    "    float len = length(n);\n"
    "    float light = len > 0.0 ? abs(toward(n)) / len : 1.0;\n"
    "    return shading.w != 0.0 ? shading.z + (1.0 - shading.z) * light : 1.0;\n"
    "}\n"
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
    "    vDashStep = kind == 6u ? inAux.w : 0.0;\n"
    "    vTexture = kind == 6u ? inAux.z : 0.0;\n"
    "    vFill = inFill;\n"
    "    vCorners01 = vec4(0.0);\n"
    "    vCorners23 = vec4(0.0);\n"
    "    vDepths = vec4(orderDepth(0u), orderDepth(1u), 0.0, 0.0);\n"
    "    bool hidden = false;\n"
    "    if (kind == 7u) {\n"
    "        vec3 dA = place(inPos), dB = place(inAux.xyz), dD = place(inThird), dE = "
    "place(inFourth);\n"
    "        vec2 A = onDevice(dA), B = onDevice(dB), D = onDevice(dD), E = onDevice(dE);\n"
    "        vCorners01 = vec4(A, B);\n"
    "        vCorners23 = vec4(D, E);\n"
    "        if (origin.w != 0.0) vDepths = vec4(viewDepth(dA), viewDepth(dB), viewDepth(dD), "
    "viewDepth(dE));\n"
    "        float margin = a * 0.5 + 1.0;\n"
    "        vec2 lo = min(min(A, B), min(D, E)) - margin, hi = max(max(A, B), max(D, E)) + "
    "margin;\n"
    "        dev = vec2(b == 1.0 || b == 2.0 ? hi.x : lo.x, b >= 2.0 ? hi.y : lo.y);\n"
    "        z = vDepths.x;\n"
    "        vFill.rgb *= lit(inNormal.xyz);\n"
    "    } else if (kind == 8u) {\n"
    "        vec3 d = place(inPos);\n"
    "        vec2 centre = onDevice(d) - 0.5;\n"
    "        vec2 r = trunc(vec2(inAux.z * scales.x * scales.z, inAux.w * scales.w * scales.y));\n"
    "        r = max(r - 0.5, vec2(0.0));\n"
    "        vCorners01 = vec4(centre, r);\n"
    "        if (origin.w != 0.0) vDepths = vec4(viewDepth(d) + 1.0 / 4096.0, viewDepth(d), 0.0, "
    "0.0);\n"
    "        dev = centre + vec2(inAux.x, -inAux.y) * (r + a * 0.5 + 2.0);\n"
    "        z = vDepths.y;\n"
    "        hidden = target.w == 0.0;\n"
    "    } else if (kind != 6u) {\n"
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
    "    }\n"
    "    vStyle = inStyle;\n"
    "    gl_Position = hidden ? vec4(2.0, 2.0, 2.0, 1.0)\n"
    "                         : vec4((dev.x + 0.5) * device.z - 1.0, 1.0 - (dev.y + 0.5) * "
    "device.w,\n"
    "                                clamp(z, 0.0, 1.0), 1.0);\n"
    "}\n";

// Pixel rows count from the top: with target.z set and a height of 600, GL's row 0 becomes 599,
// matching the device units of the flat corners. Dash style 2 at walk 300 wraps to 44 and reads
// bit 256 + 44 = 300: dash[2], component 1, bit 12. The thin pen's range, open at -0.5 and closed
// at 0.5, takes one pixel per step along the longer axis, so a tie never lights two. A polygon's
// sides are tested from its corners, so the diagonal between its two triangles draws no outline.
// Since one path writes gl_FragDepth, every path that keeps its pixel must write it.
const char kGlslFragment[] =
    "#version 450 core\n"
    "layout(std140, binding = 0) uniform View {\n" KOVEC_SHADER_CONSTANTS
    "};\n"
    "layout(binding = 0) uniform sampler2D glyphs;\n"
    "layout(binding = 1) uniform sampler2D underlay;\n"
    "layout(binding = 2) uniform sampler2D image;\n"
    "in vec4 vColor;\n"
    "in vec2 vUv;\n"
    "flat in uint vStyle;\n"
    "flat in vec2 vDashStart;\n"
    "flat in float vDashStep;\n"
    "flat in float vTexture;\n"
    "flat in vec4 vFill;\n"
    "flat in vec4 vCorners01;\n"
    "flat in vec4 vCorners23;\n"
    "flat in vec4 vDepths;\n"
    "layout(location = 0) out vec4 outColor;\n"
    "vec2 pixel;\n"
    "bool hatchShows(uint hatchStyle) {\n"
    "    if (hatchStyle == 0u) return true;\n"
    "    uint row = (hatchStyle - 1u) * 8u + (uint(pixel.y) & 7u);\n"
    "    uint bits = (hatch[row >> 4][(row >> 2) & 3u] >> ((row & 3u) * 8u)) & 255u;\n"
    "    return ((bits >> (uint(pixel.x) & 7u)) & 1u) != 0u;\n"
    "}\n"
    "bool dashShows(uint dashStyle, float walk) {\n"
    "    if (dashStyle == 0u) return true;\n"
    "    uint bit = (dashStyle - 1u) * 256u + (uint(walk) & 255u);\n"
    "    return ((dash[bit >> 7][(bit >> 5) & 3u] >> (bit & 31u)) & 1u) != 0u;\n"
    "}\n"
    "float cross2(vec2 u, vec2 v) { return u.x * v.y - u.y * v.x; }\n"
    "bool inTriangle(vec2 A, vec2 B, vec2 C) {\n"
    "    float c1 = cross2(B - A, pixel - A), c2 = cross2(C - B, pixel - B), c3 = cross2(A - C, "
    "pixel - C);\n"
    "    return cross2(B - A, C - A) != 0.0 &&\n"
    "           ((c1 >= 0.0 && c2 >= 0.0 && c3 >= 0.0) || (c1 <= 0.0 && c2 <= 0.0 && c3 <= 0.0));\n"
    "}\n"
    "// Whether a pen of width w (0: one pixel) drawn from P to Q covers the pixel; a dashed\n"
    "// pen's pattern starts at P.\n"
    "bool onEdge(vec2 P, vec2 Q, float w, uint dashStyle) {\n"
    "    vec2 d = Q - P, r = pixel - P;\n"
    "    if (d == vec2(0.0)) return false;\n"
    "    if (w == 0.0) {\n"
    "        bool xMajor = abs(d.x) >= abs(d.y);\n"
    "        float t = xMajor ? r.x / d.x : r.y / d.y;\n"
    "        float off = xMajor ? r.y - t * d.y : r.x - t * d.x;\n"
    "        return t >= 0.0 && t <= 1.0 && off > -0.5 && off <= 0.5 &&\n"
    "               dashShows(dashStyle, max(abs(r.x), abs(r.y)));\n"
    "    }\n"
    "    float len = length(d);\n"
    "    vec2 u = d / len;\n"
    "    float along = dot(r, u), across = cross2(u, r);\n"
    "    return along >= -0.5 * w && along < len + 0.5 * w && across >= -0.5 * w && across < 0.5 * "
    "w;\n"
    "}\n"
    "float planeDepth(vec2 A, vec2 B, vec2 C, float zA, float zB, float zC) {\n"
    "    float area = cross2(B - A, C - A);\n"
    "    if (abs(area) < 1e-6) return (zA + zB + zC) / 3.0;\n"
    "    return zA + cross2(pixel - A, C - A) / area * (zB - zA) + cross2(B - A, pixel - A) / area "
    "* (zC - zA);\n"
    "}\n"
    "void main() {\n"
    "    pixel = floor(gl_FragCoord.xy);\n"
    "    if (target.z != 0.0) pixel.y = target.y - 1.0 - pixel.y;\n"
    "    uint kind = vStyle & 15u;\n"
    "    uint hatchStyle = (vStyle >> 4) & 7u;\n"
    "    uint dashStyle = (vStyle >> 8) & 7u;\n"
    "    if (kind >= 7u) {\n"
    "        // A shape: the outline's pixels in the pen's colour, the others inside in the "
    "brush's.\n"
    "        float w = float((vStyle >> 16) & 255u);\n"
    "        bool outline = false, inside = false;\n"
    "        float depth = vDepths.y;\n"
    "        if (kind == 7u) {\n"
    "            vec2 A = vCorners01.xy, B = vCorners01.zw, D = vCorners23.xy, E = vCorners23.zw;\n"
    "            inside = inTriangle(A, B, D) || inTriangle(A, D, E);\n"
    "            outline = onEdge(A, B, w, dashStyle) || onEdge(B, D, w, dashStyle) ||\n"
    "                      onEdge(D, E, w, dashStyle) || onEdge(E, A, w, dashStyle);\n"
    "            if (origin.w != 0.0) {\n"
    "                // The face's own plane: the half of the fan on this side of the diagonal.\n"
    "                bool first = cross2(D - A, pixel - A) * cross2(D - A, B - A) >= 0.0;\n"
    "                depth = first ? planeDepth(A, B, D, vDepths.x, vDepths.y, vDepths.z)\n"
    "                              : planeDepth(A, D, E, vDepths.x, vDepths.z, vDepths.w);\n"
    "            }\n"
    "        } else {\n"
    "            vec2 q = pixel - vCorners01.xy, e = max(vCorners01.zw, vec2(0.25));\n"
    "            float f = dot(q / e, q / e) - 1.0;\n"
    "            vec2 g = 2.0 * q / (e * e);\n"
    "            float len = max(length(g), 1e-6);\n"
    "            float away = f / len, reach = 0.5 * max(abs(g.x), abs(g.y)) / len;\n"
    "            inside = f <= 0.0;\n"
    "            outline = w == 0.0 ? away > -reach && away <= reach &&\n"
    "                                     dashShows(dashStyle, pixel.x + pixel.y)\n"
    "                               : abs(away) <= 0.5 * w;\n"
    "        }\n"
    "        if (outline && vColor.a > 0.0) {\n"
    "            outColor = vColor;\n"
    "        } else if (inside && vFill.a > 0.0 && modes.x != 2.0 && hatchShows(hatchStyle)) {\n"
    "            outColor = vFill;\n"
    "            // Fills lie behind outlines, their own and those of faces that meet them.\n"
    "            depth = kind == 7u && origin.w != 0.0 ? depth + 1.0 / 4096.0 : vDepths.x;\n"
    "        } else {\n"
    "            discard;\n"
    "        }\n"
    "        gl_FragDepth = clamp(depth, 0.0, 1.0);\n"
    "        return;\n"
    "    }\n"
    "    if (!hatchShows(hatchStyle)) discard;\n"
    "    if (dashStyle != 0u) {\n"
    "        vec2 run = abs(pixel - vDashStart);\n"
    "        float walk = kind == 3u ? pixel.x + pixel.y : max(run.x, run.y) + vDashStep;\n"
    "        if (!dashShows(dashStyle, walk)) discard;\n"
    "    }\n"
    "    vec4 color = vColor;\n"
    "    if (vTexture == 1.0) {\n"
    "        float cover = texture(glyphs, vUv).r;\n"
    "        if (cover == 0.0) discard;\n"
    "        color.a *= cover;\n"
    "    } else if (vTexture == 2.0) {\n"
    "        color = vec4(texture(underlay, vUv).rgb, 1.0);\n"
    "    } else if (vTexture == 3.0) {\n"
    "        // An image's texel: a key colour left out, premultiplied alpha taken back.\n"
    "        vec4 texel = texture(image, vUv);\n"
    "        if (vFill.a > 0.0 && texel.rgb == vFill.rgb) discard;\n"
    "        bool own = ((vStyle >> 16) & 1u) != 0u;\n"
    "        float a = own ? texel.a : 1.0;\n"
    "        vec3 rgb = own && a > 0.0 ? min(texel.rgb / a, vec3(1.0)) : texel.rgb;\n"
    "        color = vec4(rgb, a * vColor.a);\n"
    "    }\n"
    "    outColor = color;\n"
    "    gl_FragDepth = gl_FragCoord.z;\n"
    "}\n";

// The same program for Direct3D. It keeps to what every HLSL compiler of the platform takes: no
// conditional expressions, no calls of functions of its own, no discard and no indexing of
// arrays by a computed value. So the helpers are macros, a pixel left out gets depth 1 (which
// never passes the depth test) and no colour, and the hatch and dash masks come from a texture.
const char kHlsl[] = R"(cbuffer View : register(b0) {
    float4 row0; float4 row1; float4 row2; float4 origin; float4 turnTilt; float4 scales;
    float4 device; float4 shading; float4 target; float4 modes; uint4 hatch[3]; uint4 dash[8];
};
Texture2D glyphs : register(t0);
Texture2D underlay : register(t1);
Texture2D patterns : register(t2);
Texture2D image : register(t3);
SamplerState pointSampler : register(s0);
struct VertexIn {
    float3 pos : POSITION; float4 aux : AUX; float4 color : COLOR; float4 normal : NORMAL;
    uint order : ORDER; uint style : STYLE; float3 third : THIRD; float3 fourth : FOURTH;
    float4 fill : FILL;
};
struct PixelIn {
    float4 position : SV_Position; float4 color : COLOR; float2 uv : TEXCOORD0;
    nointerpolation uint style : STYLE; nointerpolation float2 dashStart : DASH;
    nointerpolation float dashStep : DASHSTEP;
    nointerpolation float texsel : TEXSEL; nointerpolation float4 fill : FILL;
    nointerpolation float4 corners01 : CORNERSA; nointerpolation float4 corners23 : CORNERSB;
    nointerpolation float4 depths : DEPTHS;
};
#define CUT(v) (floor(abs(v)) * ((float)((v) >= 0.0) * 2.0 - 1.0))
#define PLACE(p) float3(dot(row0.xyz, (p) - origin.xyz) + row0.w, dot(row1.xyz, (p) - origin.xyz) + row1.w, dot(row2.xyz, (p) - origin.xyz) + row2.w)
#define ON_DEVICE(d) float2(CUT(scales.x * ((d).x * turnTilt.x - (d).y * turnTilt.y)) + device.x, device.y - CUT(scales.y * (-(d).z * turnTilt.w + turnTilt.z * ((d).y * turnTilt.x + (d).x * turnTilt.y))))
#define TOWARD(d) (turnTilt.w * ((d).x * turnTilt.y + (d).y * turnTilt.x) + (d).z * turnTilt.z)
#define VIEW_DEPTH (0.5 - TOWARD(d) * shading.x)
#define CROSS(u, v) ((u).x * (v).y - (u).y * (v).x)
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
    o.dashStep = 0.0;
    o.texsel = 0.0;
    if (kind == 6) o.texsel = i.aux.z;
    if (kind == 6) o.dashStep = i.aux.w;
    o.fill = i.fill;
    o.corners01 = float4(0.0, 0.0, 0.0, 0.0);
    o.corners23 = float4(0.0, 0.0, 0.0, 0.0);
    o.depths = float4(1.0 - ((float)i.order * 4.0 + 1.0) * shading.y, 1.0 - ((float)i.order * 4.0 + 2.0) * shading.y, 0.0, 0.0);
    float hidden = 0.0;
    if (kind == 7) {
        // Macros given a macro's argument are not expanded by every compiler: each corner goes
        // through the variable d.
        float3 d = PLACE(i.pos);
        float2 A = ON_DEVICE(d);
        float4 corner = float4(0.0, 0.0, 0.0, 0.0);
        corner.x = VIEW_DEPTH;
        d = PLACE(i.aux.xyz);
        float2 B = ON_DEVICE(d);
        corner.y = VIEW_DEPTH;
        d = PLACE(i.third);
        float2 D = ON_DEVICE(d);
        corner.z = VIEW_DEPTH;
        d = PLACE(i.fourth);
        float2 E = ON_DEVICE(d);
        corner.w = VIEW_DEPTH;
        o.corners01 = float4(A, B);
        o.corners23 = float4(D, E);
        if (origin.w != 0.0) o.depths = corner;
        float margin = a * 0.5 + 1.0;
        float2 lo = min(min(A, B), min(D, E)) - margin;
        float2 hi = max(max(A, B), max(D, E)) + margin;
        dev = lo;
        if (b == 1.0 || b == 2.0) dev.x = hi.x;
        if (b >= 2.0) dev.y = hi.y;
        z = o.depths.x;
        if (shading.w != 0.0) {
            float3 n = float3(dot(row0.xyz, i.normal.xyz), dot(row1.xyz, i.normal.xyz), dot(row2.xyz, i.normal.xyz));
            float nlen = length(n);
            float light = 1.0;
            if (nlen > 0.0) light = abs(TOWARD(n)) / nlen;
            o.fill.rgb = o.fill.rgb * (shading.z + (1.0 - shading.z) * light);
        }
    }
    if (kind == 8) {
        float3 d = PLACE(i.pos);
        float2 centre = ON_DEVICE(d) - 0.5;
        float erx = max(CUT(i.aux.z * scales.x * scales.z) - 0.5, 0.0);
        float ery = max(CUT(i.aux.w * scales.w * scales.y) - 0.5, 0.0);
        o.corners01 = float4(centre, erx, ery);
        if (origin.w != 0.0) o.depths = float4(VIEW_DEPTH + 1.0 / 4096.0, VIEW_DEPTH, 0.0, 0.0);
        dev = centre + float2(i.aux.x * (erx + a * 0.5 + 2.0), -i.aux.y * (ery + a * 0.5 + 2.0));
        z = o.depths.y;
        if (target.w == 0.0) hidden = 1.0;
    }
    if (kind < 6) {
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
// Whether a pen of width w (0: one pixel) from P to Q covers the pixel; a dashed pen's pattern
// starts at P. Sets `outline`.
#define EDGE(P, Q) { \
    float2 ed = (Q) - (P); \
    float2 er = pixel - (P); \
    if (abs(ed.x) + abs(ed.y) > 0.0) { \
        if (w == 0.0) { \
            float t = er.y / ed.y; \
            float off = er.x - t * ed.x; \
            if (abs(ed.x) >= abs(ed.y)) { t = er.x / ed.x; off = er.y - t * ed.y; } \
            if (t >= 0.0 && t <= 1.0 && off > -0.5 && off <= 0.5) { \
                float walk = max(abs(er.x), abs(er.y)); \
                DASH_SHOWS(walk) \
                if (shows != 0.0) outline = 1.0; \
            } \
        } else { \
            float elen = length(ed); \
            float2 u = ed / elen; \
            float along = dot(er, u); \
            float across = CROSS(u, er); \
            if (along >= -0.5 * w && along < elen + 0.5 * w && across >= -0.5 * w && across < 0.5 * w) outline = 1.0; \
        } \
    } }
// Sets `shows` to whether the dash pattern shows at step `walk` (always without a pattern).
#define DASH_SHOWS(walk) float shows = 1.0; \
    if (dashStyle != 0) { \
        float dw = (walk) - 256.0 * floor((walk) / 256.0); \
        float drow = 48.0 + (float)(dashStyle - 1); \
        if (patterns.Sample(pointSampler, float2((dw + 0.5) / 256.0, (drow + 0.5) / 52.0)).r == 0.0) shows = 0.0; \
    }
// Whether the pixel lies in triangle (A, B, C); sets `inside`.
#define IN_TRIANGLE(A, B, C) { \
    float2 ta = (A); \
    float2 tb = (B); \
    float2 tc = (C); \
    float c1 = CROSS(tb - ta, pixel - ta); \
    float c2 = CROSS(tc - tb, pixel - tb); \
    float c3 = CROSS(ta - tc, pixel - tc); \
    if (CROSS(tb - ta, tc - ta) != 0.0) { \
        if ((c1 >= 0.0 && c2 >= 0.0 && c3 >= 0.0) || (c1 <= 0.0 && c2 <= 0.0 && c3 <= 0.0)) inside = 1.0; \
    } }
// The depth of the plane through A, B, C at the pixel; sets `depth`.
#define PLANE_DEPTH(A, B, C, zA, zB, zC) { \
    float2 ta = (A); \
    float2 tb = (B); \
    float2 tc = (C); \
    float3 tz = float3(zA, zB, zC); \
    float area = CROSS(tb - ta, tc - ta); \
    depth = (tz.x + tz.y + tz.z) / 3.0; \
    if (abs(area) >= 0.000001) depth = tz.x + CROSS(pixel - ta, tc - ta) / area * (tz.y - tz.x) + CROSS(tb - ta, pixel - ta) / area * (tz.z - tz.x); \
    }
// One program for each kind of batch (SHAPE 7 polygons, with FACES in a drawing with depth; 8
// ellipses; 0 the rest), so that no pixel runs the others' sums.
PixelOut pixelMain(PixelIn i) {
    float keep = 1.0;
    float2 pixel = floor(i.position.xy);
    uint kind = i.style & 15;
    uint hatchStyle = (i.style / 16) & 7;
    uint dashStyle = (i.style / 256) & 7;
    float4 color = i.color;
    float depth = i.position.z;
    float hatchShows = 1.0;
    if (hatchStyle != 0) {
        float row = (float)(hatchStyle - 1) * 8.0 + (pixel.y - 8.0 * floor(pixel.y / 8.0));
        float column = pixel.x - 8.0 * floor(pixel.x / 8.0);
        if (patterns.Sample(pointSampler, float2((column + 0.5) / 256.0, (row + 0.5) / 52.0)).r == 0.0) { hatchShows = 0.0; }
    }
#if SHAPE != 0
    {
        // A shape: the outline's pixels in the pen's colour, the others inside in the brush's.
        float w = (float)((i.style / 65536) & 255);
        float outline = 0.0;
        float inside = 0.0;
        depth = i.depths.y;
#if SHAPE == 7
        {
            float2 A = i.corners01.xy;
            float2 B = i.corners01.zw;
            float2 D = i.corners23.xy;
            float2 E = i.corners23.zw;
            IN_TRIANGLE(A, B, D)
            IN_TRIANGLE(A, D, E)
            EDGE(A, B)
            EDGE(B, D)
            EDGE(D, E)
            EDGE(E, A)
#ifdef FACES
            {
                // The face's own plane: the half of the fan on this side of the diagonal.
                if (CROSS(D - A, pixel - A) * CROSS(D - A, B - A) >= 0.0) {
                    PLANE_DEPTH(A, B, D, i.depths.x, i.depths.y, i.depths.z)
                } else {
                    PLANE_DEPTH(A, D, E, i.depths.x, i.depths.z, i.depths.w)
                }
            }
#endif
        }
#else
        {
            float2 q = pixel - i.corners01.xy;
            float2 e = max(i.corners01.zw, float2(0.25, 0.25));
            float2 qe = q / e;
            float f = dot(qe, qe) - 1.0;
            float2 g = 2.0 * q / (e * e);
            float glen = max(length(g), 0.000001);
            float away = f / glen;
            float reach = 0.5 * max(abs(g.x), abs(g.y)) / glen;
            if (f <= 0.0) inside = 1.0;
            if (w == 0.0) {
                if (away > -reach && away <= reach) {
                    DASH_SHOWS(pixel.x + pixel.y)
                    if (shows != 0.0) outline = 1.0;
                }
            } else {
                if (abs(away) <= 0.5 * w) outline = 1.0;
            }
        }
#endif
        keep = 0.0;
        if (outline != 0.0 && i.color.a > 0.0) {
            keep = 1.0;
        } else {
            if (inside != 0.0 && i.fill.a > 0.0 && modes.x != 2.0 && hatchShows != 0.0) {
                keep = 1.0;
                color = i.fill;
                // Fills lie behind outlines, their own and those of faces that meet them.
#ifdef FACES
                depth = depth + 1.0 / 4096.0;
#else
                depth = i.depths.x;
#endif
            }
        }
    }
#else
    {
        if (hatchShows == 0.0) keep = 0.0;
        if (dashStyle != 0) {
            float2 run = abs(pixel - i.dashStart);
            float walk = max(run.x, run.y) + i.dashStep;
            if (kind == 3) walk = pixel.x + pixel.y;
            DASH_SHOWS(walk)
            if (shows == 0.0) keep = 0.0;
        }
        if (i.texsel == 1.0) {
            float cover = glyphs.Sample(pointSampler, i.uv).r;
            if (cover == 0.0) { keep = 0.0; }
            color.a = color.a * cover;
        }
        if (i.texsel == 2.0) {
            color = float4(underlay.Sample(pointSampler, i.uv).rgb, 1.0);
        }
        if (i.texsel == 3.0) {
            // An image's texel: a key colour left out, premultiplied alpha taken back.
            float4 texel = image.Sample(pointSampler, i.uv);
            if (i.fill.a > 0.0 && texel.r == i.fill.r && texel.g == i.fill.g && texel.b == i.fill.b) keep = 0.0;
            float own = (float)((i.style / 65536) & 1);
            float ta = 1.0;
            if (own != 0.0) ta = texel.a;
            float3 rgb = texel.rgb;
            if (own != 0.0 && ta > 0.0) rgb = min(texel.rgb / ta, float3(1.0, 1.0, 1.0));
            color = float4(rgb, ta * i.color.a);
        }
    }
#endif
    PixelOut o;
    o.color = color;
    o.depth = saturate(depth);
    if (keep == 0.0) {
        o.depth = 1.0;
        o.color.a = 0.0;
    }
    return o;
}
)";

#undef KOVEC_SHADER_CONSTANTS

}  // namespace eng
