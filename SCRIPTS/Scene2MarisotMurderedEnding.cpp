/*
 * Holds just the MARISOT_BEHAVIOUR line for Scene2MarisotMurderedEnding, registered under the same
 * name.
 */
#include "SCRIPTS/Scene2MarisotMurderedEnding.h"

MARISOT_BEHAVIOUR(Scene2MarisotMurderedEnding)
