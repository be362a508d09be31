// summary.h: what kovec-render prints about a drawing.
#ifndef KOVEC_TOOLS_RENDER_SUMMARY_H
#define KOVEC_TOOLS_RENDER_SUMMARY_H

#include <cstdio>

#include "kovec.h"

// Objects by type, vertices, resources, the box, depth and the selection.
void printSummary(std::FILE* out, VecHandle* handle);

// One line per object: index, type, tag, selection and the device rectangle.
void printObjects(std::FILE* out, VecHandle* handle);

// The name of a status code, such as VEC_ERR_READ.
const char* statusName(int32_t status);

#endif
