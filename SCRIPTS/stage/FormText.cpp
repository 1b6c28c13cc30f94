/*
 * Fetches its object's text label at start, or null when there is none.
 */
#include "SCRIPTS/stage/FormText.h"

void FormText::start() { tm = object().text ? &*object().text : nullptr; }
void FormText::update() {}
