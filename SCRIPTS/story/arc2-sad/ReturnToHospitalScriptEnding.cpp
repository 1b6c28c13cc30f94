#include "SCRIPTS/story/arc2-sad/ReturnToHospitalScriptEnding.h"
