/*
 * Both engine callbacks are empty, so the behaviour changes nothing while it runs.
 */
#include "SCRIPTS/live/Insane.h"

void Insane::start() {}
void Insane::update() {}
