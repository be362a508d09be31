// engine_log.h: the call log shared by the recording engine double and the tests. The test
// owns it and passes its address as engineData.
#ifndef KOVEC_TESTS_ENGINE_LOG_H
#define KOVEC_TESTS_ENGINE_LOG_H

#include <cstdio>
#include <cstring>

struct EngineLog {
    static constexpr int kMaxEntries = 64;
    char entries[kMaxEntries][48];
    int count = 0;

    void add(const char* engine, const char* call, int value) {
        if (count < kMaxEntries)
            std::snprintf(entries[count++], sizeof entries[0], "%s %s %d", engine, call, value);
    }
};

#endif
