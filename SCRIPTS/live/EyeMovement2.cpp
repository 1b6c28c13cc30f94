/*
 * Both engine callbacks are empty, so the behaviour changes nothing while it runs.
 */
#include "SCRIPTS/live/EyeMovement2.h"

void EyeMovement2::start() {}
void EyeMovement2::update() {}
