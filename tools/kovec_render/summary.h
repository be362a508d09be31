// summary.h: what kovec-render prints about a drawing.
#ifndef KOVEC_TOOLS_RENDER_SUMMARY_H
#define KOVEC_TOOLS_RENDER_SUMMARY_H

#include <cstdio>
#include <string>

#include "kovec.h"

struct ObjectCounts {
    int32_t byType[5] = {};  // by VEC_LINE ... VEC_SPLINE
    int32_t other = 0;       // of a type outside those
    int32_t selected = 0;
    int32_t total() const;
};

// The drawing's objects counted through enumeration, as any caller would count them.
ObjectCounts countObjects(VecHandle* handle);

// The name of an object type, such as "polygon", or "unknown".
const char* typeName(int32_t type);

// Objects by type, vertices, resources, the box, depth and the selection.
void printSummary(std::FILE* out, VecHandle* handle);

// One line per object: index, type, tag, selection and the device rectangle.
void printObjects(std::FILE* out, VecHandle* handle);

// The name of a status code, such as VEC_ERR_READ.
const char* statusName(int32_t status);

// Why an import of a file that was read whole failed, as its status says.
std::string importFailure(int32_t status);

#endif
