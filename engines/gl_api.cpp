// gl_api.cpp: an entry that WGL does not know makes the whole engine unusable, so the look-up
// answers for all of them at once.
#include "gl_api.h"

namespace eng {

template <class Entry>
static bool lookUp(Entry& entry, const char* name) {
    entry = reinterpret_cast<Entry>(reinterpret_cast<void*>(wglGetProcAddress(name)));
    return entry != nullptr;
}

bool GlApi::load() {
    bool all = lookUp(wglCreateContextAttribsARB, "wglCreateContextAttribsARB");
#define KOVEC_GL_LOOKUP(type, name) all = lookUp(name, #name) && all;
    KOVEC_GL_FUNCTIONS(KOVEC_GL_LOOKUP)
#undef KOVEC_GL_LOOKUP
    return all;
}

}  // namespace eng
