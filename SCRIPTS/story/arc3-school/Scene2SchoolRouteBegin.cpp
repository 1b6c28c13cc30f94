/*
 * Applies the behaviour macro to the class that the header declares.
 */
#include "SCRIPTS/story/arc3-school/Scene2SchoolRouteBegin.h"

MARISOT_BEHAVIOUR(Scene2SchoolRouteBegin)
