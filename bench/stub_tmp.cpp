/*
 * Adds one "n/a" row for each of three scenarios without measuring anything.
 */
#include "scenarios.h"
namespace bench {
void replayScenario(Report& r) { r.unavailable("replay", "-", "not written yet"); }
void importScenario(Report& r) { r.unavailable("import", "-", "not written yet"); }
void exportScenario(Report& r) { r.unavailable("export", "-", "not written yet"); }
}
