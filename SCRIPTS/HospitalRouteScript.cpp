#include "SCRIPTS/HospitalRouteScript.h"

plat::Routine HospitalRouteScript::AnimateText(std::string strComplete) {
  if (whichChoice == 0 && scene1Progress == kFirstLineAfterTransition) classWide().disabled = false;
  return ScenePlayer::AnimateText(std::move(strComplete));
}

MARISOT_BEHAVIOUR(HospitalRouteScript)
