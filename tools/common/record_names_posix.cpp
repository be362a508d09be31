// record_names_posix.cpp: records by their numbers, where the platform's header that names them
// is not there.
#include <cstdio>

#include "common/record_names.h"

std::string recordName(bool enhanced, int32_t type) {
    char text[32];
    std::snprintf(text, sizeof text, enhanced ? "record type %d" : "record 0x%04X",
                  static_cast<int>(type));
    return text;
}
