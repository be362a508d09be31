// scenarios.h: each scenario measures one of our functions against its comparison on the same
// data in the same run, checks that both did the same work and adds its rows to the report.
#ifndef KOVEC_BENCH_SCENARIOS_H
#define KOVEC_BENCH_SCENARIOS_H

#include "report.h"

namespace bench {

void renderScenario(Report& report);
void furtherKindsScenario(Report& report);
void replayScenario(Report& report);
void buildScenario(Report& report);
void hittestScenario(Report& report);
void pickScenario(Report& report);
void parseScenario(Report& report);
void importScenario(Report& report);
void exportScenario(Report& report);
void enginesScenario(Report& report);
void openScenario(Report& report);
void openAdversarialScenario(Report& report);

}  // namespace bench

#endif
