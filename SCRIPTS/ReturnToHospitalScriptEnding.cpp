/*
 * Holds just the MARISOT_BEHAVIOUR line for ReturnToHospitalScriptEnding, registered under the
 * same name.
 */
#include "SCRIPTS/ReturnToHospitalScriptEnding.h"

MARISOT_BEHAVIOUR(ReturnToHospitalScriptEnding)
