#include "SCRIPTS/story/arc2-sad/HospitalRouteScript.h"

MARISOT_BEHAVIOUR(HospitalRouteScript)
