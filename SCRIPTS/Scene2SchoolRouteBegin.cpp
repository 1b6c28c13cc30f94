/*
 * Holds just the MARISOT_BEHAVIOUR line for Scene2SchoolRouteBegin, registered under the same
 * name.
 */
#include "SCRIPTS/Scene2SchoolRouteBegin.h"

MARISOT_BEHAVIOUR(Scene2SchoolRouteBegin)
