#pragma once
// Ending 2, "Scene - Normal Guy Ending": two weeks after he left her, an ordinary man again, he is
// found by her and asked out for a coffee.
#include "SCRIPTS/story/ScenePlayer.h"

MARISOT_SCENE_CLASS(normalguyEnding)
