/*
 * Fills a registry with the game's own classes first and then the fixtures' behaviours, either in
 * a registry passed in or in a new one returned.
 */
#include "test_classes.h"

#include "SCRIPTS/classes.h"
#include "platform_probe.h"

void registerTestClasses(plat::ClassRegistry& registry) {
  registerGameClasses(registry);
  registry.add<probe::Probe>("Probe")
      .add<FixtureScene>("FixtureScene")
      .add<FixtureEnding>("FixtureEnding")
      .add<FixtureUnscripted>("FixtureUnscripted")
      .add<FixtureTransition>("FixtureTransition");
}

plat::ClassRegistry testClasses() {
  plat::ClassRegistry r;
  registerTestClasses(r);
  return r;
}
