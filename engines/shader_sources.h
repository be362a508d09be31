// shader_sources.h: the one vertex and pixel program of each engine, in GLSL 4.50 for the
// OpenGL engine and HLSL shader model 4 for the Direct3D engine; both do the same sums.
#ifndef KOVEC_ENGINES_SHADER_SOURCES_H
#define KOVEC_ENGINES_SHADER_SOURCES_H

namespace eng {

extern const char kGlslVertex[];
extern const char kGlslFragment[];
extern const char kHlsl[];  // entry points vertexMain and pixelMain

}  // namespace eng

#endif
