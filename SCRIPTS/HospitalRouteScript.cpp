/*
 * Holds just the MARISOT_BEHAVIOUR line for HospitalRouteScript, which scenes name by that string.
 */
#include "SCRIPTS/HospitalRouteScript.h"

MARISOT_BEHAVIOUR(HospitalRouteScript)
