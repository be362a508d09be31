#include "scenarios.h"
namespace bench {
void replayScenario(Report& r) { r.unavailable("replay", "-", "not written yet"); }
void hittestScenario(Report& r) { r.unavailable("hittest", "-", "not written yet"); }
void parseScenario(Report& r) { r.unavailable("parse", "-", "not written yet"); }
void importScenario(Report& r) { r.unavailable("import", "-", "not written yet"); }
void exportScenario(Report& r) { r.unavailable("export", "-", "not written yet"); }
}
