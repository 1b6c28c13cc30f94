/*
 * Makes the main camera its object's parent at start; without a camera nothing changes.
 */
#include "SCRIPTS/stage/ParentToCamera.h"

void ParentToCamera::start() {
  if (plat::Object* camera = engine().mainCamera()) object().setParent(camera, true);
}
