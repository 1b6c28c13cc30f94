#include "SCRIPTS/story/arc2-sad/HospitalRouteScript.h"
