#include "SCRIPTS/story/arc2-sad/normalguyEnding.h"
